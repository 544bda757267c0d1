// libFuzzer target: the Basic compiler on arbitrary source text. INCLUDE
// finds no file, so the run reads nothing but the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "translators/basic/basic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  BasicOptions o;
  o.includeFiles = false;
  BasicResult r = compileBasicText(text, o);
  if (r.noError) (void)imageBytes(r.image);
  return 0;
}
