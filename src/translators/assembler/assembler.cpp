// The standalone run of the Assembler (menu key A, `workbench asm FILE`).
#include "translators/assembler/assembler.h"

#include <algorithm>

#include "shell/current_files.h"
#include "shell/workbench.h"
#include "translators/assembler/standalone.h"
#include "translators/common/fixups.h"
#include "translators/common/menu_translation.h"

bool assembleProgram(SourceReader& r, CodeImage& img, std::string& message,
                     const AsmOutput& out) {
  NameTable labels;
  FixupList fixups;
  uint16_t loc = 0, vars = 0;
  bool listingOn = false, stop = false;
  newImage(img);
  img.start = 0;
  assembleBlock(AsmMode::standalone, stop, listingOn, r, labels, fixups, img,
                loc, vars, out);
  if (!r.noError) return false;
  bool ok = true;
  resolveFixups(labels, fixups, img, message, ok);
  if (ok && listingOn && out.printer) printSymbolListing(labels, *out.printer);
  return ok;
}

namespace {

Translation translateAssembly(Workbench& wb) {
  Translation t;
  t.dropCode = true;  // every failure gives the current code file up
  SourceReader r;
  r.screen = &wb.console.screen;
  r.progress = progressOf(wb);
  if (!openMainFile(r, wb.files.textName)) {
    setMessage(t.messages, 5,
               "Datei " + wb.files.textName + " existiert nicht");
    t.editLine = 1;
    return t;
  }
  std::string message;
  bool ok =
      assembleProgram(r, t.image, message, AsmOutput{&wb.printer, &wb.console});
  closeSourceFiles(r);
  if (!r.noError) {
    t.messages = r.errorBlock;
    t.editLine = static_cast<int16_t>(std::min(r.errorLine, 32767));
    return t;
  }
  if (!ok) {
    setMessage(t.messages, 5, message);
    return t;
  }
  t.translated = true;
  setMessage(t.unwritten, 2,
             "Codedatei " + codeNameForText(wb.files.textName) +
                 " konnte nicht geschrieben werden");
  setMessage(t.messages, 2,
             "0 Fehler   Codedatei mit " + std::to_string(t.image.count) +
                 " Bytes erzeugt");
  if (t.image.reachedFE00)
    setMessage(t.messages, 4,
               "Warnung: Code im Bereich $FE00..$FFFF erzeugt\x07");
  if (t.image.wrapped)
    setMessage(t.messages, 5,
               "Warnung: Code-\x9A"
               "berlauf $FFFF..$0000\x07");
  return t;
}

}  // namespace

void runAssembler(Workbench& wb) {
  runTranslation(wb, "Assembler", translateAssembly);
}
