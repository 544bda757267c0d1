// The two ASCII rules every reader of typed text and keys shares: a small
// letter folded to its capital, and the value of a hexadecimal digit.
// Bytes outside ASCII (the umlauts of CP437) are no letters here.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The capital of an ASCII small letter; every other byte as it is.
constexpr uint8_t asciiUpper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - ('a' - 'A')) : c;
}
constexpr char asciiUpper(char c) {
  return static_cast<char>(asciiUpper(static_cast<uint8_t>(c)));
}
// The text with its ASCII small letters folded to capitals.
inline std::string asciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiUpper(c);
  return out;
}

// The value of a hexadecimal digit (0-9, A-F, a-f), or -1 for any other
// byte.
constexpr int hexDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  uint8_t u = asciiUpper(c);
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}
