#include "translators/common/hex_text.h"

std::string hexWord(uint16_t value) {
  return {hexDigit(value >> 12), hexDigit(value >> 8), hexDigit(value >> 4),
          hexDigit(value)};
}

void appendHexByte(std::string& text, unsigned value) {
  if (text.size() + 3 > kByteTextLength) return;
  text.push_back(hexDigit(value >> 4));
  text.push_back(hexDigit(value));
  text.push_back(' ');
}
