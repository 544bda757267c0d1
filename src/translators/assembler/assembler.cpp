// The standalone run of the Assembler (menu key A, `workbench asm FILE`).
#include "translators/assembler/assembler.h"

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "shell/current_files.h"
#include "shell/workbench.h"
#include "translators/assembler/standalone.h"
#include "translators/common/fixups.h"
#include "translators/common/menu_translation.h"

namespace {

// A name record for each label and EQU name, in the order they were
// defined, each as the table keeps it (upper case, at most 9 characters).
void addNameRecords(const NameTable& labels, DebugInfo& debug) {
  debug.names.reserve(debug.names.size() + labels.entries.size());
  for (const NameEntry& e : labels.entries)
    debug.names.push_back({e.value, nameOf(e)});
}

}  // namespace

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
  if (ok && out.debug) addNameRecords(labels, *out.debug);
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
  t.debug.files.push_back({1, wb.files.textName});
  // Room for the line records of the main file at once (a line of code
  // takes at least five characters), up to a million, so that a long
  // text's records are not copied as they grow; room not used is never
  // touched.
  std::error_code noSize;
  uintmax_t size =
      std::filesystem::file_size(resolveExisting(wb.files.textName), noSize);
  if (!noSize)
    t.debug.lines.reserve(std::min<uintmax_t>(size / 5 + 16, 1u << 20));
  bool ok = assembleProgram(r, t.image, message,
                            AsmOutput{&wb.printer, &wb.console, &t.debug});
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
