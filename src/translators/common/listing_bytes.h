// The byte column of a listing line: the code bytes of the line as hex
// digits, each followed by a blank.
#pragma once
#include <cstddef>
#include <string>

#include "platform/hex_text.h"

constexpr size_t kByteTextLength = 131;

// Appends the two digits of the low byte and a blank, as long as the text
// stays within 131 characters.
inline void appendHexByte(std::string& text, unsigned value) {
  if (text.size() + 3 > kByteTextLength) return;
  appendHex(text, value, 2);
  text += ' ';
}
