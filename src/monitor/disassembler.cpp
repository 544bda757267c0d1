// Placeholder until the disassembler lands.
#include "monitor/disassembler.h"

int disassembleFile(const std::string& path, FILE* out) {
  (void)out;
  std::fprintf(stderr, "disasm %s: not available yet\n", path.c_str());
  return 1;
}
