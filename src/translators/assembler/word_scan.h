// Word-at-a-time reading of the text ahead: eight characters taken as one
// number, so that a word's end is found and its name key packed without a
// step for each character (words and labels have eight characters or
// fewer nearly always).
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "translators/assembler/asm_run.h"

constexpr uint64_t kOnes = 0x0101010101010101ull;

// The eight characters at s, the first in the low byte.
inline uint64_t eightAt(const uint8_t* s) {
  uint64_t x;
  std::memcpy(&x, s, 8);
  if constexpr (std::endian::native == std::endian::big)
    x = __builtin_bswap64(x);
  return x;
}

// $80 in the byte of the first character of x that is c; the bytes
// above it may have $80 as well, the ones below do not.
inline uint64_t firstEqual(uint64_t x, uint8_t c) {
  uint64_t y = x ^ (kOnes * c);
  return (y - kOnes) & ~y & (0x80 * kOnes);
}

// The eight characters with the ASCII lower-case letters made upper case,
// as upper() does one by one.
inline uint64_t upperEight(uint64_t x) {
  uint64_t low7 = x & (0x7F * kOnes);
  uint64_t fromA = low7 + (0x80 - 'a') * kOnes;      // $80 set from 'a' on
  uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;  // and from '{' on
  uint64_t lower = fromA & ~pastZ & ~x & (0x80 * kOnes);
  return x - (lower >> 2);
}

// Whether eight characters can be read at s, the current character's
// place or one after it: the text ahead and the 0 behind it reach so far.
inline bool eightReadable(const Ahead& t, const uint8_t* s) {
  return s + 8 <= t.end + 1;
}

// The name table's key of the n characters at s (cut to 9), upper case.
inline NameKey wordKey(const uint8_t* s, size_t n, bool eight) {
  NameKey k;
  size_t m = n < 8 ? n : 8;
  if (eight) {
    uint64_t x = upperEight(eightAt(s));
    k.low = m == 8 ? x : x & ((uint64_t{1} << (8 * m)) - 1);
  } else {
    for (size_t i = 0; i < m; ++i) k.low |= uint64_t{upper(s[i])} << (8 * i);
  }
  k.high = static_cast<uint16_t>((n > 8 ? upper(s[8]) : 0) |
                                 (n < kNameLength ? n : kNameLength) << 8);
  return k;
}
