#include "monitor/real_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDigits = 7;
// Every digit of a board real in the exponent form: its value is a
// 24-bit integer times a power of two from 2^-151 on, whose decimal
// expansion ends within 151 places.
constexpr int kExactPlaces = 200;

}  // namespace

std::string realFreeForm(const TargetReal& r) {
  if ((r[0] & 0x7F) == 0) return "0";  // zero, whatever the other bytes
  double v = std::fabs(targetToReal(r));
  char buf[kExactPlaces + 16];
  std::snprintf(buf, sizeof buf, "%.*e", kExactPlaces, v);
  // buf: d.ddd...e±xx, exactly
  std::string digits(1, buf[0]);
  const char* p = buf + 2;
  while (*p != 'e') digits += *p++;
  int exponent = std::atoi(p + 1);  // value = d.ddd * 10^exponent
  std::string shown = digits.substr(0, kDigits);
  if (digits[kDigits] >= '5') {  // half up
    int i = kDigits - 1;
    for (; i >= 0 && shown[i] == '9'; --i) shown[i] = '0';
    if (i < 0) {
      shown.insert(0, "1");
      shown.pop_back();
      ++exponent;
    } else {
      ++shown[i];
    }
  }
  while (shown.size() > 1 && shown.back() == '0') shown.pop_back();
  std::string t = (r[0] & 0x80) ? "-" : "";
  const int before = exponent + 1;  // digits before the point
  if (before > kDigits || before < -3) {
    t += shown[0];
    if (shown.size() > 1) t += "." + shown.substr(1);
    const int e = std::abs(exponent);  // at most 39
    t += exponent < 0 ? "E-" : "E+";
    t += static_cast<char>('0' + e / 10);
    t += static_cast<char>('0' + e % 10);
    return t;
  }
  if (before <= 0) return t + "0." + std::string(-before, '0') + shown;
  if (static_cast<int>(shown.size()) <= before)
    return t + shown + std::string(before - shown.size(), '0');
  return t + shown.substr(0, before) + "." + shown.substr(before);
}
