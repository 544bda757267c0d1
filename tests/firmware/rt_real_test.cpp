// Real arithmetic: + - * / and SQRT bit for bit against the exactly
// rounded results, the rest against the host's arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "real_reference.h"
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

// Operands of every kind that matters for the rounding: full mantissas,
// short ones (exact results and ties), the ends of the mantissa range;
// exponents close together, far apart and at the ends of the range.
TargetReal operand(std::mt19937& g, int expLow, int expHigh) {
  uint32_t m = g() & 0x3FFFFF;
  switch (g() % 7) {
    case 0:
      m &= 0x3F0000;
      break;  // a few leading bits
    case 1:
      m = (m & 0x380000) | 1;
      break;  // leading bits and the last
    case 2:
      m = g() % 2 ? 0x3FFFFF : 0;
      break;
    case 3:
      m = 0x3FFF80 | (m & 0x7F);
      break;  // the top word of the doubled mantissa all ones
    default:
      break;
  }
  m |= 0x400000;
  int e = expLow + static_cast<int>(g() % (expHigh - expLow + 1));
  return {static_cast<uint8_t>((g() % 2 ? 0x80 : 0) | m >> 16),
          static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m),
          static_cast<uint8_t>(e)};
}

std::vector<uint8_t> bytes(const TargetReal& r) {
  return {r[0], r[1], r[2], r[3]};
}

// Every result bit for bit the correctly rounded value of the exact one.
TEST(RtReal, FourOperationsAndSquareRootRoundCorrectly) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  std::mt19937 g(19);
  struct Range {
    int low, high;
  } ranges[] = {{-2, 2}, {-30, 30}, {-128, 127}};
  using Op = TargetReal (*)(const TargetReal&, const TargetReal&);
  const Op ops[] = {realref::add, realref::sub, realref::mul, realref::div};
  for (const Range& range : ranges)
    for (int i = 0; i < 1200; ++i) {
      TargetReal a = operand(g, range.low, range.high);
      TargetReal b = operand(g, range.low, range.high);
      if (i % 7 == 0) {  // b half a unit of a's last place, or near it
        b = a;
        b[3] = static_cast<uint8_t>(a[3] - 23 - static_cast<int>(g() % 3));
        if (g() % 2) b[0] ^= 0x80;
      }
      if (i % 11 == 0) b[3] = a[3];  // cancellation
      for (int op = 0; op < 4; ++op) {
        RtRun r = callEntry(rb, 27 + op, cat({bytes(b), bytes(a)}));
        ASSERT_TRUE(r.returned);
        EXPECT_EQ(r.result, bytes(ops[op](a, b)))
            << targetToReal(a) << " op" << op << " " << targetToReal(b);
      }
      RtRun r = callEntry(rb, 34, bytes(a));
      EXPECT_EQ(r.result, bytes(realref::sqrt(a)))
          << "sqrt " << targetToReal(a);
    }
}

// Products whose exact value lies close to a rounding boundary (half a
// unit of the last place) or to the next unit, with the leading bit at
// either place, so that the bits far below the last place decide; their
// exponents sometimes sum to the ends of the range or just beyond.
TEST(RtReal, ProductsNextToARoundingBoundaryRoundCorrectly) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  std::mt19937 g(29);
  const int edges[] = {127, 128, 129, -128, -129, -130};
  for (int found = 0; found < 3000;) {
    uint32_t ma = (g() & 0x3FFFFF) | 0x400000;
    uint32_t mb = (g() & 0x3FFFFF) | 0x400000;
    uint64_t p = uint64_t{ma} * mb;  // from 2^44 to below 2^46
    int below = p >> 45 ? 23 : 22;   // the bits below the last place
    uint64_t rest = p & ((uint64_t{1} << below) - 1);
    uint64_t half = uint64_t{1} << (below - 1);
    uint64_t near = std::min(
        {rest, (half << 1) - rest, rest > half ? rest - half : half - rest});
    if (near >= uint64_t{1} << (8 + g() % 10)) continue;
    ++found;
    int ea = static_cast<int>(g() % 121) - 60,
        eb = static_cast<int>(g() % 121) - 60;
    if (found % 4 == 0) {
      int sum = edges[g() % 6];
      ea = sum > 0 ? 127 - static_cast<int>(g() % 20)
                   : -128 + static_cast<int>(g() % 20);
      eb = sum - ea;
    }
    TargetReal a = {static_cast<uint8_t>((g() % 2 ? 0x80 : 0) | ma >> 16),
                    static_cast<uint8_t>(ma >> 8), static_cast<uint8_t>(ma),
                    static_cast<uint8_t>(ea)};
    TargetReal b = {static_cast<uint8_t>((g() % 2 ? 0x80 : 0) | mb >> 16),
                    static_cast<uint8_t>(mb >> 8), static_cast<uint8_t>(mb),
                    static_cast<uint8_t>(eb)};
    RtRun r = callEntry(rb, 29, cat({bytes(b), bytes(a)}));
    ASSERT_TRUE(r.returned);
    ASSERT_EQ(r.result, bytes(realref::mul(a, b)))
        << targetToReal(a) << " * " << targetToReal(b);
  }
}

// Square roots just beside the boundary below a mantissa whose low 15
// bits are zero: the boundary's low word then borrows from its top byte.
TEST(RtReal, SquareRootsBesideABoundaryWithAZeroLowWord) {
  RtBoard rb = makeRtBoard();
  int near = 0;
  for (int top = 128; top < 256; ++top)
    for (int odd = 0; odd < 2; ++odd)
      for (int k = -4; k <= 4; ++k) {
        // the root m - 1/2 units (m = top * 2^15) lies in [0.5, 1)
        long double root =
            std::ldexp(static_cast<long double>(top << 15) - 0.5L, -23);
        TargetReal x =
            realToTarget(static_cast<double>(root * root * (odd ? 2 : 1)));
        uint32_t mant = (x[0] & 0x7F) << 16 | x[1] << 8 | x[2];
        mant += k;  // neighbours, so that some roots come closer still
        x = {static_cast<uint8_t>(mant >> 16), static_cast<uint8_t>(mant >> 8),
             static_cast<uint8_t>(mant), x[3]};
        long double exact =
            std::sqrt(static_cast<long double>(targetToReal(x)));
        int e;
        std::frexp(static_cast<double>(exact), &e);
        long double units = std::ldexp(exact, 23 - e);
        if (std::fabs(units - (std::floor(units) + 0.5L)) < 0.05L) ++near;
        RtRun r = callEntry(rb, 34, bytes(x));
        EXPECT_EQ(r.result, bytes(realref::sqrt(x))) << targetToReal(x);
      }
  EXPECT_GT(near, 50);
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
  // just below the range: zero, unless rounding reaches the smallest real
  const std::vector<uint8_t> half64 = {0x40, 0x00, 0x00, 0xC0};  // 2^-65
  r = callEntry(rb, 29, cat({half64, half64}));
  EXPECT_EQ(r.result, (std::vector<uint8_t>{0, 0, 0, 0}));
  r = callEntry(rb, 29, {0x5D, 0xDF, 0xE8, 0xC0, 0x57, 0x43, 0xEC, 0xC0});
  EXPECT_EQ(r.result, (std::vector<uint8_t>{0x40, 0x00, 0x00, 0x80}));
  for (double x : {0.0, 5.0, -1e-30}) {  // zero times anything
    for (auto args : {cat({real(x), real(0)}), cat({real(0), real(x)})}) {
      r = callEntry(rb, 29, args);
      EXPECT_EQ(r.result, (std::vector<uint8_t>{0, 0, 0, 0})) << x;
    }
  }
  r = callEntry(rb, 30, cat({real(0), real(-5)}));  // by zero
  EXPECT_LT(realAt(r.result, 0), -1.7e38);
  // bytes that are no real of the runtime (an unset variable) end soon
  for (int entry : {27, 28, 29, 30, 34}) {
    r = callEntry(rb, entry, {0x01, 0x23, 0x45, 0x80, 0x3F, 0xFF, 0xFF, 0x7F},
                  0, 200000);
    EXPECT_TRUE(r.returned) << entry;
  }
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
