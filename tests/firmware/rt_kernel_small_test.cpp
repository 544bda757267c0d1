// ARCTAN (entry 43), TAN (entry 40), ARCSIN and ARCCOS (entries 41 and 42)
// on the kernels for the smallest arguments: every
// binade from the smallest real up to 2^-8, where 1 - x^2 is 1 in any
// fixed-point format the kernels use and the exponents are at the end of their
// byte.
#include <gtest/gtest.h>

#include <cmath>

#include "rt_harness.h"
#include "translators/common/real_format.h"

namespace {

// The real m * 2^(e - 23) with the 23-bit mantissa m (from 2^22 on).
TargetReal realOf(bool negative, int m, int e) {
  return {static_cast<uint8_t>((negative ? 0x80 : 0) | m >> 16),
          static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m),
          static_cast<uint8_t>(e)};
}

// Distance of got from want in units of the last place of the real
// nearest want.
double unitsOff(double got, double want) {
  int e;
  std::frexp(want, &e);
  return std::fabs(got - want) / std::ldexp(1.0, e - 23);
}

TEST(RtKernelsSmall, EveryBinadeUpFromTheSmallestReal) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  const struct {
    int entry;
    const char* name;
    double (*f)(double);
  } fns[] = {
      {43, "ARCTAN", [](double x) { return std::atan(x); }},
      {40, "TAN", [](double x) { return std::tan(x); }},
      {41, "ARCSIN", [](double x) { return std::asin(x); }},
      {42, "ARCCOS", [](double x) { return std::acos(x); }},
  };
  for (const auto& fn : fns)
    for (int e = -128; e <= -8; ++e)
      for (int m : {0x400000, 0x5A8279, 0x7FFFFF})
        for (bool negative : {false, true}) {
          TargetReal t = realOf(negative, m, e);
          double x = targetToReal(t);
          RtRun run = callEntry(rb, fn.entry, {t[0], t[1], t[2], t[3]});
          ASSERT_TRUE(run.returned) << fn.name << "(" << x << ")";
          double got = realAt(run.result, 0);
          EXPECT_LE(unitsOff(got, fn.f(x)), 1)
              << fn.name << "(" << x << ") = " << got;
        }
}

}  // namespace
