// Scans of the text that the line and operand code share: sixteen
// characters compared at once, and a word packed as the name table's key.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "translators/assembler/asm_run.h"

// Sixteen characters of the text at once, so that a word or a comment
// is measured without a branch per character.
using Chars16 = uint8_t __attribute__((vector_size(16)));

inline Chars16 sixteenChars(const uint8_t* s) {
  Chars16 c;
  std::memcpy(&c, s, 16);
  return c;
}

// A bit for each character whose byte in `found` is $FF, the first
// character in the lowest bit.
inline unsigned bitsOf(Chars16 found) {
  unsigned bits = 0;
#if defined(__SSE2__)
  bits = static_cast<unsigned>(__builtin_ia32_pmovmskb128(
      reinterpret_cast<__attribute__((vector_size(16))) char>(found)));
#else
  for (int i = 0; i < 16; ++i) bits |= (found[i] & 1u) << i;
#endif
  return bits;
}

// Eight characters with the ASCII lower-case letters made upper case, all
// at once (as asciiUpper() does one by one).
inline uint64_t upperEight(uint64_t x) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  uint64_t low7 = x & (0x7F * kOnes);
  uint64_t fromA = low7 + (0x80 - 'a') * kOnes;      // $80 set from 'a' on
  uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;  // and from '{' on
  uint64_t lower = fromA & ~pastZ & ~x & (0x80 * kOnes);
  return x - (lower >> 2);
}

// The name table's key of the n characters at s (cut to 9), upper case.
inline NameKey wordKey(const uint8_t* s, size_t n, bool eightReadable) {
  NameKey k;
  size_t m = n < 8 ? n : 8;
  if (eightReadable) {
    uint64_t x;
    std::memcpy(&x, s, 8);
    if constexpr (std::endian::native == std::endian::big)
      x = __builtin_bswap64(x);
    x = upperEight(x);
    k.low = m == 8 ? x : x & ((uint64_t{1} << (8 * m)) - 1);
  } else {
    for (size_t i = 0; i < m; ++i)
      k.low |= uint64_t{asciiUpper(s[i])} << (8 * i);
  }
  k.high = static_cast<uint16_t>((n > 8 ? asciiUpper(s[8]) : 0) |
                                 (n < kNameLength ? n : kNameLength) << 8);
  return k;
}
