// libFuzzer target: the Assembler on arbitrary source text. The first
// byte chooses the standalone run (with the listing printed to
// /dev/null) or one of the compilers' inline block modes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/printer.h"
#include "translators/assembler/assembler.h"
#include "translators/assembler/standalone.h"
#include "translators/common/fixups.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t selector = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  SourceReader r;
  startReading(r, prepareSourceText(text));
  static Printer printer = [] {
    Printer p;
    p.target = "/dev/null";
    return p;
  }();
  CodeImage img;
  if (selector % 3 == 0) {
    std::string message;
    AsmOutput out{selector & 0x80 ? &printer : nullptr, nullptr};
    if (assembleProgram(r, img, message, out)) (void)imageBytes(img);
    return 0;
  }
  // A block as a compiler runs it: its own table with a few names entered,
  // then the fixups resolved against it.
  NameTable names;
  enterName(names, "VAR", kKindLabel, 0x0040);
  enterName(names, "PROC", kKindLabel, 0xA010);
  FixupList fixups;
  newImage(img);
  uint16_t loc = 0xA000, vars = 0x0044;
  bool stop = false, listing = false;
  AsmMode mode = selector % 3 == 1 ? AsmMode::pascalBlock : AsmMode::basicBlock;
  assembleBlock(mode, stop, listing, r, names, fixups, img, loc, vars,
                AsmOutput{&printer, nullptr});
  std::string message;
  bool ok = r.noError;
  if (ok) resolveFixups(names, fixups, img, message, ok);
  return 0;
}
