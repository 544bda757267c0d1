// LN (entry 45) on its kernel where its sum E * ln 2 + ln m is put together:
// around the reals whose |ln x| / 2 is a whole number (the fraction carries
// into the whole part or borrows from it, with ln m of either sign against E),
// and at the smallest exponents (|E| up to 129).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rt_harness.h"
#include "translators/common/real_format.h"

namespace {

// |got - want| in units of the last place of the real nearest want.
double lastPlaces(double got, double want) {
  int exponent = static_cast<int8_t>(realToTarget(want)[3]);
  return std::fabs(got - want) / std::ldexp(1.0, exponent - 23);
}

// The reals from steps below to steps above the one nearest v (inside its
// binade).
std::vector<TargetReal> around(double v, int steps) {
  TargetReal t = realToTarget(v);
  int m = t[0] << 16 | t[1] << 8 | t[2];
  std::vector<TargetReal> out;
  for (int d = -steps; d <= steps; ++d) {
    int n = m + d;
    if (n < 0x400000 || n > 0x7FFFFF) continue;
    out.push_back({static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                   static_cast<uint8_t>(n), t[3]});
  }
  return out;
}

TEST(RtLnKernel, WholeHalvesOfTheLogarithmAndTheSmallestExponents) {
  RtBoard rb = makeRtBoard();
  std::vector<TargetReal> args;
  for (int n = -40; n <= 40; ++n)
    if (n != 0)
      for (const TargetReal& t : around(std::exp(2.0 * n), 3))
        args.push_back(t);
  // 2^-129 up to 2^-128: E = -129 below sqrt(1/2), -128 from there on
  for (uint8_t m0 : {0x40, 0x5A, 0x5B, 0x7F})
    args.push_back({m0, 0x82, 0x79, 0x80});
  args.push_back({0x7F, 0xFF, 0xFF, 0x80});
  for (const TargetReal& t : args) {
    double x = targetToReal(t);
    double got = realAt(callEntry(rb, 45, {t[0], t[1], t[2], t[3]}).result, 0);
    EXPECT_LE(lastPlaces(got, std::log(x)), 0.6)
        << "LN(" << x << ") = " << got << " want " << std::log(x);
  }
}

}  // namespace
