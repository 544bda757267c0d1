// The texts the runtime's real-to-text conversion must give, computed from
// the exact value of a board real: M * 2^(e-23) is expanded in decimal
// with digit arithmetic (no host floating point), then rounded half up
// at the last place shown. Free form: 7 significant digits without
// trailing zeros, the exponent form outside 0.0001 to 9999999; fixed
// form: d decimals. Texts longer than 63 characters are cut.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

// value = (negative ? -1 : 1) * 0.digits * 10^exponent; digits has no
// leading or trailing zeros and is empty for zero.
struct ExactDecimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

inline ExactDecimal exactDecimal(const std::array<uint8_t, 4>& r) {
  ExactDecimal x;
  uint32_t m = (static_cast<uint32_t>(r[0] & 0x7F) << 16) |
               (static_cast<uint32_t>(r[1]) << 8) | r[2];
  if ((r[0] & 0x7F) == 0) return x;  // zero, whatever the other bytes
  x.negative = (r[0] & 0x80) != 0;
  int e2 = static_cast<int8_t>(r[3]) - 23;
  // n: little-endian decimal digits of m * 2^e2 (e2 >= 0) or of
  // m * 5^-e2 (e2 < 0, the value being that over 10^-e2)
  std::string n;
  for (; m; m /= 10) n += static_cast<char>(m % 10);
  int factor = e2 >= 0 ? 2 : 5;
  for (int k = 0; k < (e2 >= 0 ? e2 : -e2); ++k) {
    int carry = 0;
    for (char& d : n) {
      int v = d * factor + carry;
      d = static_cast<char>(v % 10);
      carry = v / 10;
    }
    for (; carry; carry /= 10) n += static_cast<char>(carry % 10);
  }
  std::reverse(n.begin(), n.end());
  x.exponent = static_cast<int>(n.size()) + (e2 >= 0 ? 0 : e2);
  while (!n.empty() && n.back() == 0) n.pop_back();
  for (char& d : n) d = static_cast<char>('0' + d);
  x.digits = n;
  return x;
}

// Keeps the digits down to the place 10^(exponent - keep), rounded half
// up; keep may be 0 or less. The result may have trailing zeros.
inline ExactDecimal roundedDecimal(const ExactDecimal& x, int keep) {
  ExactDecimal r = x;
  if (keep < 0 || x.digits.empty()) {
    r.digits.clear();
    return r;
  }
  if (keep >= static_cast<int>(x.digits.size())) return r;
  bool up = x.digits[keep] >= '5';
  r.digits = x.digits.substr(0, keep);
  if (up) {
    int i = keep - 1;
    for (; i >= 0 && r.digits[i] == '9'; --i) r.digits[i] = '0';
    if (i >= 0) {
      ++r.digits[i];
    } else {
      r.digits.insert(r.digits.begin(), '1');
      ++r.exponent;
    }
  }
  return r;
}

// The digit at the place 10^(exponent - 1 - i) ('0' where there is none).
inline char decimalDigitAt(const ExactDecimal& x, int i) {
  return i >= 0 && i < static_cast<int>(x.digits.size()) ? x.digits[i] : '0';
}

inline std::string paddedRealText(std::string t, int width) {
  if (t.size() > 63) t.resize(63);
  if (width > static_cast<int>(t.size()))
    t.insert(0, std::min(width, 255) - t.size(), ' ');
  return t;
}

inline std::string fixedRealText(const std::array<uint8_t, 4>& r, int decimals,
                                 int width = 0) {
  ExactDecimal x = exactDecimal(r);
  int d = std::clamp(decimals, 0, 30);
  std::string t = x.negative && !x.digits.empty() ? "-" : "";
  ExactDecimal y = roundedDecimal(x, x.exponent + d);
  if (y.digits.empty()) y.exponent = 0;
  if (y.exponent <= 0) t += '0';
  for (int i = 0; i < y.exponent; ++i) t += decimalDigitAt(y, i);
  if (d > 0) t += '.';
  for (int i = 0; i < d; ++i) t += decimalDigitAt(y, y.exponent + i);
  return paddedRealText(t, width);
}

inline std::string freeRealText(const std::array<uint8_t, 4>& r,
                                int width = 0) {
  ExactDecimal x = exactDecimal(r);
  if (x.digits.empty()) return paddedRealText("0", width);
  ExactDecimal y = roundedDecimal(x, 7);
  while (y.digits.back() == '0') y.digits.pop_back();
  std::string t = x.negative ? "-" : "";
  const std::string& g = y.digits;
  int e = y.exponent;
  if (e > 7 || e < -3) {
    t += g[0];
    if (g.size() > 1) t += "." + g.substr(1);
    int p = e - 1;
    t += p < 0 ? "E-" : "E+";
    p = p < 0 ? -p : p;
    t += static_cast<char>('0' + p / 10);
    t += static_cast<char>('0' + p % 10);
  } else if (e <= 0) {
    t += "0." + std::string(-e, '0') + g;
  } else {
    for (int i = 0; i < e; ++i) t += decimalDigitAt(y, i);
    if (static_cast<int>(g.size()) > e) t += "." + g.substr(e);
  }
  return paddedRealText(t, width);
}
