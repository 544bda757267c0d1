// Menu key B and `workbench basic FILE`.
#include "translators/basic/basic.h"

#include <algorithm>

#include "shell/current_files.h"
#include "shell/workbench.h"
#include "translators/common/menu_translation.h"

namespace {

Translation translateBasic(Workbench& wb) {
  BasicOptions o;
  o.code = wb.settings.code;
  o.runtime = wb.settings.runtime;
  o.screen = &wb.console.screen;
  o.progress = progressOf(wb);
  o.printer = &wb.printer;
  // Without a console a batch run does not poll for keys at listed assembler lines.
  o.console = wb.batch ? nullptr : &wb.console;
  BasicResult r = compileBasicFile(wb.files.textName, o);
  gotoXY(wb.console.screen, 1, 20);
  Translation t;
  if (!r.opened) {
    setMessage(t.messages, 5,
               "Das File " + wb.files.textName + " existiert nicht");
    return t;
  }
  t.translated = r.noError;
  // The image and debug records are moved out of r, so from here on only its other fields may be
  // read.
  t.image = std::move(r.image);
  t.debug = std::move(r.debug);
  t.messages = r.messages;
  setMessage(t.unwritten, 1,
             "Codedatei " + codeNameForText(wb.files.textName) +
                 " konnte nicht geschrieben werden");
  if (!r.noError && r.errorLine > 0) {
    t.editLine = static_cast<int16_t>(std::clamp(r.errorLine, 1, 32767));
    t.dropCode = true;
  }
  return t;
}

}  // namespace

void runBasic(Workbench& wb) {
  runTranslation(wb, "Basic-Compiler", translateBasic);
}
