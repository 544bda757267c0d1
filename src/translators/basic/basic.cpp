// Menu key B and `workbench basic FILE`.
#include "translators/basic/basic.h"

#include <algorithm>

#include "shell/current_files.h"
#include "shell/workbench.h"

void runBasic(Workbench& wb) {
  setMessage(wb.messages, 3, "          Basic-Compiler: " + wb.files.textName);
  showMessages(wb.console.screen, wb.messages);
  BasicOptions o;
  o.code = wb.settings.code;
  o.runtime = wb.settings.runtime;
  o.screen = &wb.console.screen;
  o.progress = progressOf(wb);
  o.printer = &wb.printer;
  o.console = wb.batch ? nullptr : &wb.console;
  BasicResult r = compileBasicFile(wb.files.textName, o);
  gotoXY(wb.console.screen, 1, 20);
  if (!r.opened) {
    setMessage(wb.messages, 5,
               "Das File " + wb.files.textName + " existiert nicht");
    return;
  }
  if (r.noError) {
    if (!storeCodeForText(wb.files, r.image, wb.console.screen)) {
      setMessage(wb.messages, 1,
                 "Codedatei " + codeNameForText(wb.files.textName) +
                     " konnte nicht geschrieben werden");
      return;
    }
    wb.messages = r.messages;
    return;
  }
  wb.messages = r.messages;
  if (r.errorLine > 0) {
    wb.files.codeValid = false;
    wb.files.editLine = static_cast<int16_t>(std::clamp(r.errorLine, 1, 32767));
  }
}
