// Helpers of the Pascal compiler tests: compile a text from memory and
// look at the code bytes as hexadecimal text.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "support/hex_bytes.h"
#include "translators/pascal/pascal.h"

inline PascalResult compileText(const std::string& text) {
  PascalOptions o;  // CODE $A000, RUNTIME $8000
  return compilePascalText(text, o);
}

// The code of an error-free compilation as hex text, or the error
// message prefixed with "ERROR: ".
inline std::string codeOf(const std::string& text) {
  PascalResult r = compileText(text);
  if (!r.noError) return "ERROR: " + r.errorBlock.line[5];
  return hexBytes(imageBytes(r.image));
}
