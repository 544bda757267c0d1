// FAK and the transcendental functions against the host's libm.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "rt_harness.h"
#include "translators/common/real_format.h"

namespace {

double exact(double v) { return targetToReal(realToTarget(v)); }

// Error bound of the functions: 8 units of the last mantissa place of the
// result, or 2^-23 absolute near zero crossings (results below 1).
double errorOf(double got, double want) {
  int e;
  std::frexp(want, &e);
  double ulp = std::ldexp(1.0, std::max(e, 1) - 23);
  return std::fabs(got - want) / ulp;
}

// Distance of got from the exact value in units of the last place of the
// real nearest to it.
double unitsOff(double got, double want) {
  int e;
  std::frexp(want, &e);
  return std::fabs(got - want) / std::ldexp(1.0, e - 23);
}

// The real step units of the last place from the real nearest v; below a
// power of two the units of the binade below.
TargetReal stepped(double v, int step) {
  TargetReal t = realToTarget(v);
  int m = (t[0] & 0x7F) << 16 | t[1] << 8 | t[2];
  m += step;
  if (m < 0x400000) {
    m += 0x400000;
    t[3] = static_cast<uint8_t>(t[3] - 1);
  }
  t[0] = static_cast<uint8_t>((t[0] & 0x80) | m >> 16);
  t[1] = static_cast<uint8_t>(m >> 8);
  t[2] = static_cast<uint8_t>(m);
  return t;
}

// The entry's result for the real t.
double resultOf(RtBoard& rb, int entry, const TargetReal& t) {
  return realAt(callEntry(rb, entry, {t[0], t[1], t[2], t[3]}).result, 0);
}

struct Fn {
  int entry;
  const char* name;
  std::function<double(double)> f;
  std::vector<double> args;
};

TEST(RtMath, FunctionsAgainstLibm) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  const std::vector<double> angles = {
      0,   0.1, -0.5, 1,     1.5707963, 2,    3.14159, -3,
      4.5, 6.3, 10,   -25.7, 100,       1e-5, 0.785,   1000.5};
  const Fn fns[] = {
      {38, "SIN", [](double x) { return std::sin(x); }, angles},
      {39, "COS", [](double x) { return std::cos(x); }, angles},
      {40,
       "TAN",
       [](double x) { return std::tan(x); },
       {0, 0.1, -0.5, 1, 1.2, -1.4, 3, 10}},
      {43,
       "ARCTAN",
       [](double x) { return std::atan(x); },
       {0, 0.1, -0.2, 0.3, 0.5, -1, 1.5, 10, -1000, 1e10, 1e-6}},
      {41,
       "ARCSIN",
       [](double x) { return std::asin(x); },
       {0, 0.1, -0.5, 0.7071, 0.9, -0.99, 1, -1}},
      {42,
       "ARCCOS",
       [](double x) { return std::acos(x); },
       {0, 0.1, -0.5, 0.7071, 0.9, -0.99, 1, -1}},
      {44,
       "EXP",
       [](double x) { return std::exp(x); },
       {0, 1, -1, 0.5, 2.302585, 10, -10, 50, -50, 87, -87}},
      {45,
       "LN",
       [](double x) { return std::log(x); },
       {1, 2, 0.5, 10, 0.1, 2.718281828, 1e10, 1e-10, 1.0000001, 0.7, 1.4,
        1e38}},
  };
  for (const Fn& fn : fns)
    for (double x : fn.args) {
      double a = exact(x);
      RtRun r = callEntry(rb, fn.entry, real(a));
      ASSERT_TRUE(r.returned) << fn.name << " " << a;
      ASSERT_EQ(r.result.size(), 4u) << fn.name << " " << a;
      double got = realAt(r.result, 0), want = fn.f(a);
      EXPECT_LE(errorOf(got, want), 8)
          << fn.name << "(" << a << ") = " << got << " want " << want;
    }
}

// Near the zeros of SIN and COS (multiples of pi/2 up to 10) the result
// keeps its own last places: the reduction by k * pi/2 must not leave an
// error of the size of the argument's last place.
TEST(RtMath, SineAndCosineNearTheirZeros) {
  RtBoard rb = makeRtBoard();
  for (int k = -6; k <= 6; ++k) {
    if (k == 0) continue;
    for (int step = -3; step <= 3; ++step) {
      TargetReal t = stepped(k * M_PI / 2, step);
      double a = targetToReal(t);
      int entry = k % 2 ? 39 : 38;  // COS at odd, SIN at even multiples
      double want = k % 2 ? std::cos(a) : std::sin(a);
      double got = resultOf(rb, entry, t);
      EXPECT_LE(unitsOff(got, want), 1) << (entry == 38 ? "SIN(" : "COS(") << a
                                        << ") = " << got << " want " << want;
    }
  }
}

// The functions with kernels of their own stay within one unit of the
// last place of the exact value, over a few hundred arguments spread over
// their usual ranges (the golden ratio steps through each range): SIN,
// COS, TAN, EXP, LN, ARCTAN, ARCSIN and ARCCOS.
TEST(RtMath, WithinOneUnitOverTheirRanges) {
  RtBoard rb = makeRtBoard();
  struct Range {
    int entry;
    const char* name;
    double (*f)(double);
    double low, high;
  } ranges[] = {
      {38, "SIN", [](double x) { return std::sin(x); }, -10, 10},
      {39, "COS", [](double x) { return std::cos(x); }, -10, 10},
      {38, "SIN", [](double x) { return std::sin(x); }, -0.01, 0.01},
      {39, "COS", [](double x) { return std::cos(x); }, 200, 255},
      {38, "SIN", [](double x) { return std::sin(x); }, 250, 1000},
      {39, "COS", [](double x) { return std::cos(x); }, -32000, -1000},
      {44, "EXP", [](double x) { return std::exp(x); }, -10, 10},
      {44, "EXP", [](double x) { return std::exp(x); }, -89.4, 88},
      {44, "EXP", [](double x) { return std::exp(x); }, -1e-4, 1e-4},
      {45, "LN", [](double x) { return std::log(x); }, 0.001, 10},
      {45, "LN", [](double x) { return std::log(x); }, 0.5, 2},
      {45, "LN", [](double x) { return std::log(x); }, 0.999, 1.001},
      {45, "LN", [](double x) { return std::log(x); }, 1e30, 1.7e38},
      {45, "LN", [](double x) { return std::log(x); }, 1e-38, 1e-30},
      {40, "TAN", [](double x) { return std::tan(x); }, -10, 10},
      {40, "TAN", [](double x) { return std::tan(x); }, -0.01, 0.01},
      {40, "TAN", [](double x) { return std::tan(x); }, 1000, 32000},
      {41, "ARCSIN", [](double x) { return std::asin(x); }, -1, 1},
      {41, "ARCSIN", [](double x) { return std::asin(x); }, 0.99, 1},
      {41, "ARCSIN", [](double x) { return std::asin(x); }, 0, 1e-3},
      {42, "ARCCOS", [](double x) { return std::acos(x); }, -1, 1},
      {42, "ARCCOS", [](double x) { return std::acos(x); }, 0.999, 1},
      {42, "ARCCOS", [](double x) { return std::acos(x); }, -1, -0.99},
      {43, "ARCTAN", [](double x) { return std::atan(x); }, -10, 10},
      {43, "ARCTAN", [](double x) { return std::atan(x); }, -1, 1},
      {43, "ARCTAN", [](double x) { return std::atan(x); }, 0, 0.01},
      {43, "ARCTAN", [](double x) { return std::atan(x); }, 10, 1e6},
      {43, "ARCTAN", [](double x) { return std::atan(x); }, -1.7e38, -1e30},
  };
  for (const Range& r : ranges)
    for (int i = 0; i < 300; ++i) {
      double u = std::fmod(i * 0.6180339887498949, 1.0);
      double a = exact(r.low + (r.high - r.low) * u);
      double got = realAt(callEntry(rb, r.entry, real(a)).result, 0);
      double want = r.f(a);
      ASSERT_LE(unitsOff(got, want), 1)
          << r.name << "(" << a << ") = " << got << " want " << want;
    }
}

// LN near 1, where the result is as small as the distance
// of x from 1 (some units of 2^-23 on either side), at the powers of two,
// where ln m is 0, at the ends of the range of reals, and outside its
// domain.
TEST(RtMath, LnNearOneAndAtTheEnds) {
  RtBoard rb = makeRtBoard();
  std::vector<TargetReal> args;
  for (int step : {-9, -5, -3, -2, -1, 1, 2, 3, 5, 9, 1000, -1000}) {
    // 1 + step units of the last place (half as large below 1)
    int m = step < 0 ? 0x800000 + step : 0x400000 + step;
    int e = step < 0 ? 0 : 1;
    args.push_back({static_cast<uint8_t>(m >> 16), static_cast<uint8_t>(m >> 8),
                    static_cast<uint8_t>(m), static_cast<uint8_t>(e)});
  }
  for (int e : {-128, -127, -1, 0, 2, 3, 64, 127})
    args.push_back({0x40, 0, 0, static_cast<uint8_t>(e)});  // 2^(e-1)
  args.push_back({0x7F, 0xFF, 0xFF, 0x7F});                 // the largest real
  args.push_back({0x5A, 0x82, 0x79, 0x01});  // sqrt 2 and its neighbours
  args.push_back({0x5A, 0x82, 0x7A, 0x01});
  args.push_back({0x5A, 0x82, 0x7A, 0x00});
  for (const TargetReal& t : args) {
    double a = targetToReal(t);
    double got = resultOf(rb, 45, t), want = std::log(a);
    EXPECT_LE(unitsOff(got, want), 1)
        << "LN(" << a << ") = " << got << " want " << want;
  }
  EXPECT_EQ(realAt(callEntry(rb, 45, real(1)).result, 0), 0);
  for (double x : {0.0, -5.0, -1e-38})
    EXPECT_EQ(realAt(callEntry(rb, 45, real(x)).result, 0),
              -exact(1.7014117e38))
        << "LN(" << x << ")";
}

// TAN on the kernels near its zeros and poles (the multiples of pi/2 up
// to 10, where r is small) and near the odd multiples of pi/4 (where the
// quadrant changes and tan r gives way to cot r).
TEST(RtMath, TanKernelNearItsZerosAndPoles) {
  RtBoard rb = makeRtBoard();
  for (int k = -12; k <= 12; ++k) {
    if (k == 0) continue;
    for (int step = -3; step <= 3; ++step) {
      TargetReal t = stepped(k * M_PI / 4, step);
      double a = targetToReal(t);
      double got = resultOf(rb, 40, t), want = std::tan(a);
      EXPECT_LE(unitsOff(got, want), 1)
          << "TAN(" << a << ") = " << got << " want " << want;
    }
  }
  for (double x : {0.0, 1e-20, -0x1p-13})
    EXPECT_LE(unitsOff(realAt(callEntry(rb, 40, real(exact(x))).result, 0),
                       std::tan(exact(x))),
              1)
        << "TAN(" << x << ")";
}

// From 2^15 on TAN takes x modulo 2 pi in reals as SIN and COS do: its
// result is their quotient to a few units (the board's SIN and COS of
// the same x, each rounded once).
TEST(RtMath, TanFromTwoToTheFifteenLikeSinOverCos) {
  RtBoard rb = makeRtBoard();
  for (double x :
       {32768.0, 40000.0, -40000.0, 123456.7, -3e6, 1e9, 7e20, 1e38, -1.7e38}) {
    auto on = [&](int entry) {
      RtRun run = callEntry(rb, entry, real(exact(x)));
      EXPECT_TRUE(run.returned) << "entry " << entry << "(" << x << ")";
      return realAt(run.result, 0);
    };
    double s = on(38), c = on(39), t = on(40);
    ASSERT_GT(std::fabs(c), 0.01) << "COS(" << x << ")";
    EXPECT_NEAR(t, s / c, std::fabs(s / c) * 0x1p-20) << "TAN(" << x << ")";
  }
}

// ARCTAN where its ways change: at the quarters 1/4, 1/2 and 3/4 that
// pick ARCTAN c, at 1 (1 / |x| from there on), at 2^-12 (x itself below),
// and at the ends of the range of reals.
TEST(RtMath, AtanAtItsSeams) {
  RtBoard rb = makeRtBoard();
  for (double seam : {0.25, 0.5, 0.75, 1.0, 4.0 / 3, 2.0, 4.0, 0x1p-12})
    for (int step = -2; step <= 2; ++step)
      for (double sign : {1.0, -1.0}) {
        TargetReal t = stepped(seam * sign, step);
        double a = targetToReal(t);
        double got = resultOf(rb, 43, t), want = std::atan(a);
        EXPECT_LE(unitsOff(got, want), 1)
            << "ARCTAN(" << a << ") = " << got << " want " << want;
      }
  for (double x : {0.0, 1e-30, -3e-38, 1.7e38, -1.7e38}) {
    double a = exact(x);
    EXPECT_NEAR(realAt(callEntry(rb, 43, real(a)).result, 0), std::atan(a),
                std::fabs(std::atan(a)) * 0x1p-23)
        << "ARCTAN(" << a << ")";
  }
}

// ARCSIN and ARCCOS on the kernels around sqrt(1/2), where q turns into
// its inverse, just below 1 in magnitude, where 1 - x^2 is as small as the
// last place, at 0, and from 1 on, where x counts as 1.
TEST(RtMath, ArcsinArccosKernelsAtTheirSeams) {
  RtBoard rb = makeRtBoard();
  for (double seam : {std::sqrt(0.5), 0.5, 1.0, 1e-4})
    for (int step = -4; step <= 2; ++step)
      for (double sign : {1.0, -1.0}) {
        if (seam == 1.0 && step >= 0) continue;
        TargetReal t = stepped(seam * sign, step);
        double a = targetToReal(t);
        double s = resultOf(rb, 41, t), c = resultOf(rb, 42, t);
        EXPECT_LE(unitsOff(s, std::asin(a)), 1)
            << "ARCSIN(" << a << ") = " << s;
        EXPECT_LE(unitsOff(c, std::acos(a)), 1)
            << "ARCCOS(" << a << ") = " << c;
      }
  const struct {
    double x, asin, acos;
  } outside[] = {{0, 0, M_PI / 2}, {1, M_PI / 2, 0},      {-1, -M_PI / 2, M_PI},
                 {2, M_PI / 2, 0}, {-7, -M_PI / 2, M_PI}, {1e38, M_PI / 2, 0}};
  for (const auto& o : outside) {
    EXPECT_EQ(realAt(callEntry(rb, 41, real(o.x)).result, 0), exact(o.asin))
        << "ARCSIN(" << o.x << ")";
    EXPECT_EQ(realAt(callEntry(rb, 42, real(o.x)).result, 0), exact(o.acos))
        << "ARCCOS(" << o.x << ")";
  }
}

TEST(RtMath, DefinedResultsOutsideTheDomains) {
  RtBoard rb = makeRtBoard();
  EXPECT_LT(realAt(callEntry(rb, 45, real(0)).result, 0), -1.7e38);
  EXPECT_LT(realAt(callEntry(rb, 45, real(-5)).result, 0), -1.7e38);
  // EXP saturates all the way out, the kernels give 0 and 1 exactly
  const struct {
    int entry;
    double x, want;
  } exactly[] = {
      {44, 100, 1.7014117e38},
      {44, 128, 1.7014117e38},
      {44, 255.5, 1.7014117e38},
      {44, 1e30, 1.7014117e38},
      {44, 1.7e38, 1.7014117e38},
      {44, -100, 0},
      {44, -128, 0},
      {44, -1e30, 0},
      {44, 0, 1},
      {44, 1e-12, 1},
      {38, 0, 0},
      {39, 0, 1},
  };
  for (const auto& c : exactly)
    EXPECT_EQ(realAt(callEntry(rb, c.entry, real(exact(c.x))).result, 0),
              exact(c.want))
        << c.entry << " at " << c.x;
  // up to the ends of the range of reals, not to +-88
  for (double x : {88.02, -88.5, -89.3}) {
    double got = realAt(callEntry(rb, 44, real(exact(x))).result, 0);
    EXPECT_NEAR(got / std::exp(exact(x)), 1, 1e-6) << "EXP " << x;
  }
  EXPECT_NEAR(realAt(callEntry(rb, 41, real(2)).result, 0), M_PI / 2, 1e-6);
  EXPECT_NEAR(realAt(callEntry(rb, 41, real(-7)).result, 0), -M_PI / 2, 1e-6);
  EXPECT_NEAR(realAt(callEntry(rb, 42, real(3)).result, 0), 0, 1e-6);
}

TEST(RtMath, Factorial) {
  RtBoard rb = makeRtBoard();
  for (int n : {0, 1, 2, 5, 10, 12, 20, 33}) {
    RtRun r = callEntry(rb, 37, word(n));
    ASSERT_EQ(r.result.size(), 4u);
    double want = std::tgamma(n + 1.0);
    EXPECT_LE(errorOf(realAt(r.result, 0), want), 8) << n;
  }
  // 34! lies beyond the largest real already; below 0 the result is 0
  const std::vector<uint8_t> largest = {0x7F, 0xFF, 0xFF, 0x7F};
  const std::vector<uint8_t> zero = {0, 0, 0, 0};
  const struct {
    int n;
    const std::vector<uint8_t>& want;
  } ends[] = {{34, largest}, {35, largest}, {40, largest}, {32767, largest},
              {-1, zero},    {-3, zero},    {-32768, zero}};
  for (const auto& c : ends) {
    RtRun r = callEntry(rb, 37, word(c.n));
    EXPECT_TRUE(r.returned) << c.n;
    EXPECT_EQ(r.result, c.want) << c.n;
  }
}

}  // namespace

// Near +-1 ARCSIN takes 1 - x * x as (1 - x) * (1 + x), one factor of
// which is exact: the rounded square would lose the last places there.
TEST(RtMath, ArcsinNearOne) {
  RtBoard rb = makeRtBoard();
  for (double x : {0.9996088, -0.9996088, 0.99951, -0.999, 0.9999948,
                   -0.9999948, 1 - 0x3p-24, -1 + 0x7p-24, 0.97, -0.93}) {
    double a = exact(x);
    double got = realAt(callEntry(rb, 41, real(a)).result, 0);
    double want = std::asin(a);
    int e;
    std::frexp(want, &e);
    EXPECT_LE(std::fabs(got - want) / std::ldexp(1.0, e - 23), 2.7)
        << "ARCSIN(" << a << ") = " << got << " want " << want;
  }
}

// From 0.5 to 1 ARCCOS is small and must keep its own last places: pi/2 -
// ARCSIN(x) would cancel and leave errors of the size of pi/2's last place.
TEST(RtMath, ArccosNearOne) {
  RtBoard rb = makeRtBoard();
  for (double x : {1 - 0x1p-24, 1 - 0x2p-24, 1 - 0x5p-24, 1 - 0x11p-24,
                   0.9999948, 0.99951, 0.99, 0.9, 0.75, 0.5000001, 0.5}) {
    double a = exact(x);
    double got = realAt(callEntry(rb, 42, real(a)).result, 0);
    double want = std::acos(a);
    int e;
    std::frexp(want, &e);
    if (a >= 0.9) {
      EXPECT_LE(std::fabs(got - want), 1e-7) << "ARCCOS(" << a << ")";
    }
    EXPECT_LE(std::fabs(got - want) / std::ldexp(1.0, e - 23), 4)
        << "ARCCOS(" << a << ") = " << got << " want " << want;
  }
}
