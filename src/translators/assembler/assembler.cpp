// The standalone run of the Assembler (menu key A, `workbench asm FILE`).
#include "translators/assembler/assembler.h"

#include <algorithm>

#include "shell/workbench.h"
#include "translators/assembler/standalone.h"
#include "translators/common/fixups.h"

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

void runAssembler(Workbench& wb) {
  setMessage(wb.messages, 3, "          Assembler: " + wb.files.textName);
  showMessages(wb.console.screen, wb.messages);
  SourceReader r;
  r.screen = &wb.console.screen;
  r.progress = progressOf(wb);
  if (!openMainFile(r, wb.files.textName)) {
    setMessage(wb.messages, 5,
               "Datei " + wb.files.textName + " existiert nicht");
    wb.files.codeValid = false;
    wb.files.editLine = 1;
    return;
  }
  CodeImage img;
  std::string message;
  bool ok =
      assembleProgram(r, img, message, AsmOutput{&wb.printer, &wb.console});
  closeSourceFiles(r);
  if (!r.noError) {
    wb.messages = r.errorBlock;
    wb.files.editLine = static_cast<int16_t>(std::min(r.errorLine, 32767));
    wb.files.codeValid = false;
    return;
  }
  if (!ok) {
    setMessage(wb.messages, 5, message);
    wb.files.codeValid = false;
    return;
  }
  if (!storeCodeForText(wb.files, img, wb.console.screen)) {
    setMessage(
        wb.messages, 2,
        "Codedatei " + wb.files.codeName + " konnte nicht geschrieben werden");
    return;
  }
  setMessage(wb.messages, 2,
             "0 Fehler   Codedatei mit " + std::to_string(img.count) +
                 " Bytes erzeugt");
  if (img.reachedFE00)
    setMessage(wb.messages, 4,
               "Warnung: Code im Bereich $FE00..$FFFF erzeugt\x07");
  if (img.wrapped)
    setMessage(wb.messages, 5,
               "Warnung: Code-\x9A"
               "berlauf $FFFF..$0000\x07");
}
