// Hexadecimal text as every listing, screen, message and S-record shows
// it: upper-case digits, a fixed number of them, no "$" or "0x".
#pragma once
#include <cstdint>
#include <string>

// "0" to "9", "A" to "F" for the low four bits of the value.
constexpr char hexDigit(unsigned value) {
  return "0123456789ABCDEF"[value & 15];
}

// Appends the low digits of the value, most significant first: 0x1A2
// with three digits gives "1A2", with four "01A2".
inline void appendHex(std::string& text, unsigned value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    text += hexDigit(value >> shift);
}

// Exactly two digits: 0xAB gives "AB".
inline std::string hexByte(uint8_t value) {
  return {hexDigit(value >> 4), hexDigit(value)};
}

// Exactly four digits: 0x1A2 gives "01A2".
inline std::string hexWord(uint16_t value) {
  return {hexDigit(value >> 12), hexDigit(value >> 8), hexDigit(value >> 4),
          hexDigit(value)};
}
