// The correctly rounded results of the board's real arithmetic, computed
// exactly with integers on the host: the exact value of a + b, a - b,
// a * b, a / b or sqrt(a) rounded to the nearest value of the 4-byte
// format (ties to even), the largest real of the sign above the range and
// zero below it, as the runtime documents.
#pragma once
#include <cstdint>

#include "translators/common/real_format.h"

namespace realref {

struct Parts {
  bool negative = false;
  int exponent = 0;       // value = mantissa * 2^(exponent - 23)
  uint32_t mantissa = 0;  // 0 for zero, else 2^22 <= mantissa < 2^23
};

inline Parts split(const TargetReal& r) {
  Parts p;
  if (r[0] == 0) return p;
  p.negative = r[0] & 0x80;
  p.mantissa = static_cast<uint32_t>(r[0] & 0x7F) << 16 | r[1] << 8 | r[2];
  p.exponent = static_cast<int8_t>(r[3]);
  return p;
}

inline TargetReal largest(bool negative) {
  return {static_cast<uint8_t>(negative ? 0xFF : 0x7F), 0xFF, 0xFF, 0x7F};
}

// The real nearest to (n + a little if sticky) * 2^scale.
inline TargetReal round(bool negative, unsigned __int128 n, int scale,
                        bool sticky) {
  if (n == 0) return {0, 0, 0, 0};
  int bits = 0;
  for (unsigned __int128 t = n; t; t >>= 1) ++bits;
  uint64_t m;
  if (bits > 23) {
    int shift = bits - 23;
    unsigned __int128 rest =
        n & ((static_cast<unsigned __int128>(1) << shift) - 1);
    unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    m = static_cast<uint64_t>(n >> shift);
    if (rest > half || (rest == half && (sticky || (m & 1)))) ++m;
  } else {
    m = static_cast<uint64_t>(n) << (23 - bits);
  }
  int e = scale + bits;  // value = m / 2^23 * 2^e
  if (m == (1u << 23)) {
    m >>= 1;
    ++e;
  }
  if (e > 127) return largest(negative);
  if (e < -128) return {0, 0, 0, 0};
  return {static_cast<uint8_t>((negative ? 0x80 : 0) | m >> 16),
          static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m),
          static_cast<uint8_t>(e)};
}

inline TargetReal add(const TargetReal& x, const TargetReal& y) {
  Parts a = split(x), b = split(y);
  if (b.mantissa == 0) return x;
  if (a.mantissa == 0) return y;
  if (a.exponent < b.exponent) std::swap(a, b);
  int d = a.exponent - b.exponent;
  if (d > 40) return round(a.negative, a.mantissa, a.exponent - 23, false);
  __int128 sa = static_cast<__int128>(a.mantissa) << d, sb = b.mantissa;
  __int128 s = (a.negative ? -sa : sa) + (b.negative ? -sb : sb);
  bool negative = s < 0;
  return round(negative, static_cast<unsigned __int128>(negative ? -s : s),
               b.exponent - 23, false);
}

inline TargetReal negate(TargetReal y) {
  if (y[0]) y[0] ^= 0x80;
  return y;
}

inline TargetReal sub(const TargetReal& x, const TargetReal& y) {
  return add(x, negate(y));
}

inline TargetReal mul(const TargetReal& x, const TargetReal& y) {
  Parts a = split(x), b = split(y);
  if (a.mantissa == 0 || b.mantissa == 0) return {0, 0, 0, 0};
  return round(a.negative != b.negative,
               static_cast<unsigned __int128>(a.mantissa) * b.mantissa,
               a.exponent + b.exponent - 46, false);
}

inline TargetReal div(const TargetReal& x, const TargetReal& y) {
  Parts a = split(x), b = split(y);
  if (a.mantissa == 0) return {0, 0, 0, 0};
  if (b.mantissa == 0) return largest(a.negative);
  unsigned __int128 n = static_cast<unsigned __int128>(a.mantissa) << 64;
  return round(a.negative != b.negative, n / b.mantissa,
               a.exponent - b.exponent - 64, n % b.mantissa != 0);
}

inline TargetReal sqrt(const TargetReal& x) {
  Parts a = split(x);
  if (a.mantissa == 0 || a.negative) return {0, 0, 0, 0};
  // x = m * 2^t with t even, m < 2^25; sqrt(m * 2^60) has 42 or 43 bits
  int t = a.exponent - 23;
  unsigned __int128 m = a.mantissa;
  if (t & 1) {
    m <<= 1;
    --t;
  }
  unsigned __int128 n = m << 60, r = 0;
  for (int bit = 50; bit >= 0; --bit) {
    unsigned __int128 c = r | static_cast<unsigned __int128>(1) << bit;
    if (c * c <= n) r = c;
  }
  return round(false, r, (t - 60) / 2, r * r != n);
}

}  // namespace realref
