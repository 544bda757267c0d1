// Helpers of the Basic compiler tests: compile a text from memory and
// look at the code bytes as hexadecimal text.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "support/hex_bytes.h"
#include "translators/basic/basic.h"

inline BasicResult compileText(const std::string& text,
                               uint16_t code = 0xA000) {
  BasicOptions o;  // RUNTIME $8000
  o.code = code;
  o.includeFiles = false;
  return compileBasicText(text, o);
}

// The message of a failed compilation: the error window's last line, or
// the resolving message in line 5.
inline std::string errorOf(const BasicResult& r) {
  return r.messages.line[5].empty() ? r.messages.line[4] : r.messages.line[5];
}

// The program's bytes between the start code (19 bytes) and the end code
// (5 bytes) as hex text, or the error message prefixed with "ERROR: ".
inline std::string bodyOf(const std::string& text) {
  BasicResult r = compileText(text);
  if (!r.noError) return "ERROR: " + errorOf(r);
  std::vector<uint8_t> b = imageBytes(r.image);
  return hexBytes(b, 19, b.size() - 24);
}

inline uint16_t addressOf(const BasicResult& r, const std::string& name) {
  const NameEntry* e = findName(r.names, name);
  return e ? e->value : 0xFFFF;
}
