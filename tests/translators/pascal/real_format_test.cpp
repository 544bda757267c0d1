// The board's real format against the host's double arithmetic.
#include "translators/common/real_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {
std::string hex(const TargetReal& r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X %02X %02X %02X", r[0], r[1], r[2], r[3]);
  return buf;
}
}  // namespace

TEST(RealFormat, KnownValues) {
  struct Case {
    double x;
    const char* bytes;
  } cases[] = {
      {0.0, "00 00 00 00"},  {0.5, "40 00 00 00"},   {1.0, "40 00 00 01"},
      {-1.0, "C0 00 00 01"}, {3.0, "60 00 00 02"},   {0.25, "40 00 00 FF"},
      {10.0, "50 00 00 04"}, {-0.75, "E0 00 00 00"}, {1e-3, "41 89 37 F7"},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(realToTarget(c.x)), c.bytes) << c.x;
}

TEST(RealFormat, AgreesWithHostWithinTheMantissa) {
  std::mt19937 gen(42);
  std::uniform_real_distribution<double> mant(-1.0, 1.0);
  std::uniform_int_distribution<int> ex(-120, 120);
  for (int i = 0; i < 20000; ++i) {
    double x = std::ldexp(mant(gen), ex(gen));
    if (x == 0) continue;
    TargetReal r = realToTarget(x);
    EXPECT_TRUE(r[0] & 0x40) << x;  // normalised
    double back = targetToReal(r);
    // truncated to 23 bits after the small addend: below 2^-22 relative
    EXPECT_LE(std::fabs(back - x), std::fabs(x) * std::ldexp(1.0, -22)) << x;
    EXPECT_EQ(std::signbit(back), std::signbit(x));
  }
}

TEST(RealFormat, JustBelowAPowerOfTwoStaysNormalised) {
  double x = 1.0 - 5e-8;  // the addend would lift the mantissa to 1
  TargetReal r = realToTarget(x);
  EXPECT_EQ(hex(r), "40 00 00 01");
  EXPECT_EQ(hex(realToTarget(-x)), "C0 00 00 01");
}

TEST(RealFormat, OutOfRangeExponents) {
  EXPECT_EQ(hex(realToTarget(1e300)), "7F FF FF 7F");
  EXPECT_EQ(hex(realToTarget(-1e300)), "FF FF FF 7F");
  EXPECT_EQ(hex(realToTarget(1e-300)), "00 00 00 00");
}

TEST(RealFormat, DecimalText) {
  TargetReal r;
  ASSERT_TRUE(decimalToTarget("1.5E-3", r));
  EXPECT_NEAR(targetToReal(r), 1.5e-3, 1e-9);
  ASSERT_TRUE(decimalToTarget("2.", r));
  EXPECT_EQ(targetToReal(r), 2.0);
  ASSERT_TRUE(decimalToTarget("-12.25e+1", r));
  EXPECT_EQ(targetToReal(r), -122.5);
  for (const char* bad :
       {"", ".5", "1.5E", "1.5E+", "1..2", "1.5x", "$10", "E5"})
    EXPECT_FALSE(decimalToTarget(bad, r)) << bad;
}
