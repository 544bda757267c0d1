#include "translators/common/real_format.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

TargetReal realToTarget(double x) {
  TargetReal r{0, 0, 0, 0};
  if (x == 0 || std::isnan(x)) return r;
  double a = std::fabs(x);
  double y = std::log2(a) + 1.00000006;
  if (y < 0) y -= 1;
  double e = std::trunc(y);
  if (e > 127 || std::isinf(a)) {
    r = {0x7F, 0xFF, 0xFF, 0x7F};
  } else if (e < -128) {
    return r;
  } else {
    double m = a / std::ldexp(1.0, static_cast<int>(e)) + 0.00000006;
    if (m >= 1.0) {  // just below a power of two: one step up
      if (e == 127) {
        m = 0.99999994;
      } else {
        e += 1;
        m /= 2;
      }
    }
    double t = m * 128;
    int b0 = static_cast<int>(std::floor(t));
    t = (t - b0) * 256;
    int b1 = static_cast<int>(std::floor(t));
    t = (t - b1) * 256;
    int b2 = static_cast<int>(std::floor(t));
    r = {static_cast<uint8_t>(b0 & 0x7F), static_cast<uint8_t>(b1),
         static_cast<uint8_t>(b2),
         static_cast<uint8_t>(static_cast<int8_t>(static_cast<int>(e)))};
  }
  if (x < 0) r[0] |= 0x80;
  return r;
}

double targetToReal(const TargetReal& r) {
  if (r[0] == 0 && r[1] == 0 && r[2] == 0) return 0;
  uint32_t m = (static_cast<uint32_t>(r[0] & 0x7F) << 16) |
               (static_cast<uint32_t>(r[1]) << 8) | r[2];
  double v = std::ldexp(static_cast<double>(m), static_cast<int8_t>(r[3]) - 23);
  return (r[0] & 0x80) ? -v : v;
}

bool parseDecimalReal(std::string_view text, double& value) {
  size_t i = 0, n = text.size();
  auto digits = [&] {
    size_t s = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - s;
  };
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  if (digits() == 0) return false;
  if (i < n && text[i] == '.') {
    ++i;
    digits();
  }
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != n) return false;
  std::string s(text);
  value = std::strtod(s.c_str(), nullptr);
  return true;
}

bool decimalToTarget(std::string_view text, TargetReal& out) {
  double v;
  if (!parseDecimalReal(text, v)) return false;
  out = realToTarget(v);
  return true;
}
