// libFuzzer target: the Pascal compiler on arbitrary source text. Include
// directives find no file, so the run reads nothing but the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "translators/pascal/pascal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  PascalOptions o;
  o.includeFiles = false;
  PascalResult r = compilePascalText(text, o);
  if (r.noError) (void)imageBytes(r.image);
  return 0;
}
