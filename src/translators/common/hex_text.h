// Hexadecimal text for listings and other outputs.
#pragma once
#include <cstdint>
#include <string>

constexpr size_t kByteTextLength = 131;

// "0" to "9", "A" to "F" for 0 to 15.
inline char hexDigit(unsigned value) { return "0123456789ABCDEF"[value & 15]; }
// Exactly four upper-case digits: 0x1A2 gives "01A2".
std::string hexWord(uint16_t value);
// Appends the two digits of the low byte and a blank, as long as the text
// stays within 131 characters.
void appendHexByte(std::string& text, unsigned value);
