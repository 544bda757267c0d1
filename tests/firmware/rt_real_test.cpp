// Real arithmetic against the host's arithmetic: results within 2 units of
// the mantissa's last place.
#include <gtest/gtest.h>

#include <cmath>

#include "rt_harness.h"
#include "translators/common/real_format.h"

namespace {

// The distance of got from want in units of the last mantissa place of
// want (values of the format are m * 2^e with m in [0.5, 1)).
double ulps(double got, double want) {
  if (want == 0) return got == 0 ? 0 : 1e9;
  int e;
  std::frexp(want, &e);
  return std::fabs(got - want) / std::ldexp(1.0, e - 23);
}

// The value of the board's format nearest to v (operands are exact).
double exact(double v) { return targetToReal(realToTarget(v)); }

const double kOperands[] = {1.0,    -1.0,  0.5,       3.0,       -2.5,
                            0.1,    100.0, 12345.678, -0.001,    1e10,
                            -3e-10, 7.0,   1.0 / 3,   65535.0,   1e-30,
                            2.5e30, -1e20, 0.75,      1.0000001, 6.02e23};

TEST(RtReal, AddSubtractMultiplyDivide) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  for (double x : kOperands)
    for (double y : kOperands) {
      double a = exact(x), b = exact(y);
      const double want[] = {a + b, a - b, a * b, a / b};
      for (int op = 0; op < 4; ++op) {
        RtRun r = callEntry(rb, 27 + op, cat({real(b), real(a)}));
        ASSERT_TRUE(r.returned);
        ASSERT_EQ(r.result.size(), 4u);
        double got = realAt(r.result, 0);
        if (std::fabs(want[op]) > 1.7e38) {  // the largest real of the sign
          EXPECT_EQ(std::fabs(got), targetToReal({0x7F, 0xFF, 0xFF, 0x7F}));
          continue;
        }
        if (std::fabs(want[op]) < 1.5e-39) {  // below the smallest: zero
          EXPECT_EQ(got, 0) << a << " op" << op << " " << b;
          continue;
        }
        // sums that cancel are exact to the last place of the operands
        double tol = 2;
        if (op < 2 &&
            std::fabs(want[op]) < std::max(std::fabs(a), std::fabs(b)) / 4)
          tol = 2 * std::max(std::fabs(a), std::fabs(b)) / std::fabs(want[op]);
        EXPECT_LE(ulps(got, want[op]), tol)
            << a << " op" << op << " " << b << " = " << got << " want "
            << want[op];
      }
    }
}

TEST(RtReal, EdgesOfTheRange) {
  RtBoard rb = makeRtBoard();
  double big = exact(1.5e38), tiny = exact(1e-38);
  RtRun r = callEntry(rb, 29, cat({real(big), real(big)}));  // overflow
  EXPECT_GT(realAt(r.result, 0), 1.7e38);
  r = callEntry(rb, 29, cat({real(big), real(-big)}));
  EXPECT_LT(realAt(r.result, 0), -1.7e38);
  r = callEntry(rb, 29, cat({real(tiny), real(tiny)}));  // underflow
  EXPECT_EQ(r.result, (std::vector<uint8_t>{0, 0, 0, 0}));
  r = callEntry(rb, 30, cat({real(0), real(-5)}));  // by zero
  EXPECT_LT(realAt(r.result, 0), -1.7e38);
  r = callEntry(rb, 30, cat({real(0), real(0)}));
  EXPECT_EQ(r.result, (std::vector<uint8_t>{0, 0, 0, 0}));
  r = callEntry(rb, 28, cat({real(3), real(3)}));  // exact zero
  EXPECT_EQ(r.result, (std::vector<uint8_t>{0, 0, 0, 0}));
  r = callEntry(rb, 27, cat({real(0), real(0)}));
  EXPECT_EQ(r.result, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(RtReal, CompareSetsTheConditionCodes) {
  RtBoard rb = makeRtBoard();
  const double vals[] = {0, 1, -1, 0.5, 2, -2, 1e-20, -1e-20, 3e30, 1.0000001};
  for (double x : vals)
    for (double y : vals) {
      double a = exact(x), b = exact(y);
      RtRun r = callEntry(rb, 46, cat({real(b), real(a)}));
      EXPECT_TRUE(r.result.empty());
      bool z = r.ccr & 0x04, n = r.ccr & 0x08, v = r.ccr & 0x02;
      EXPECT_EQ(z, a == b) << a << " " << b;
      EXPECT_EQ(n != v, a < b) << a << " " << b;
    }
}

TEST(RtReal, ConversionsAndParts) {
  RtBoard rb = makeRtBoard();
  const int ints[] = {0, 1, -1, 7, 100, -32768, 32767, 12345, -2};
  for (int i : ints) {
    RtRun r = callEntry(rb, 32, word(i));
    ASSERT_EQ(r.result.size(), 4u);
    EXPECT_EQ(realAt(r.result, 0), i);
  }
  struct {
    double x;
    int trunc;
  } tr[] = {{3.7, 3},
            {-3.7, -3},
            {0.99, 0},
            {0, 0},
            {32767, 32767},
            {-32768, -32768},
            {40000, 40000 - 65536},
            {1e6, 32767},
            {-1e6, -32768},
            {65535, -1},
            {1.5e-5, 0}};
  for (const auto& c : tr) {
    RtRun r = callEntry(rb, 31, real(c.x));
    ASSERT_EQ(r.result.size(), 2u);
    EXPECT_EQ(wordAt(r.result, 0), c.trunc) << c.x;
  }
  const double parts[] = {3.75,     -3.75, 0.25, 1e10,
                          123456.5, -0.5,  0,    8388607.5};
  for (double x : parts) {
    double a = exact(x);
    RtRun r = callEntry(rb, 35, real(a));
    EXPECT_EQ(realAt(r.result, 0), std::trunc(a)) << a;
    r = callEntry(rb, 36, real(a));
    EXPECT_EQ(realAt(r.result, 0), a - std::trunc(a)) << a;
    r = callEntry(rb, 9, real(a));
    EXPECT_EQ(wordAt(r.result, 0), a != 0 ? 1 : 0);
  }
  for (double x : {0.0, 2.0, 0.5, 1e10, 1e-10, 12345.0, 2.0 / 3, 1e37, -4.0}) {
    double a = exact(x);
    RtRun r = callEntry(rb, 34, real(a));
    double want = a < 0 ? 0 : std::sqrt(a);
    EXPECT_LE(ulps(realAt(r.result, 0), want), 2) << a;
    if (std::fabs(a) > 1e19) continue;
    r = callEntry(rb, 33, real(a));
    EXPECT_LE(ulps(realAt(r.result, 0), a * a), 2) << a;
  }
}

}  // namespace
