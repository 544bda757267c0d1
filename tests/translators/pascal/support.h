// Helpers of the Pascal compiler tests: compile a text from memory and
// look at the code bytes as hexadecimal text.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "translators/pascal/pascal.h"

inline std::string hexBytes(const std::vector<uint8_t>& b, size_t from = 0,
                            size_t count = std::string::npos) {
  std::string out;
  char buf[4];
  for (size_t i = from; i < b.size() && i - from < count; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", b[i]);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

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
