// Reals to text (STR, WRITEREAL) and text to reals (VAL).
#include <gtest/gtest.h>

#include <cmath>

#include "rt_harness.h"
#include "translators/common/real_format.h"

namespace {

double exact(double v) { return targetToReal(realToTarget(v)); }

std::vector<uint8_t> strArgs(double x, int mode, int w, int d) {
  return cat({word(d), word(w), word(mode), real(x)});
}

TEST(RtConv, FreeAndFixedForms) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  struct {
    double x;
    int mode, w, d;
    std::string want;
  } cases[] = {
      {0, 1, 1, 1, "0"},
      {1, 1, 1, 1, "1"},
      {-1, 1, 1, 1, "-1"},
      {100, 1, 1, 1, "100"},
      {0.5, 1, 1, 1, "0.5"},
      {0.1, 1, 1, 1, "0.1"},
      {2.5, 1, 1, 1, "2.5"},
      {-0.25, 1, 1, 1, "-0.25"},
      {12345.678, 1, 1, 1, "12345.68"},
      {1234567, 1, 1, 1, "1234567"},
      {12345678, 1, 1, 1, "1.234568E+07"},
      {1e10, 1, 1, 1, "1E+10"},
      {1.5e-7, 1, 1, 1, "1.5E-07"},
      {0.001, 1, 1, 1, "0.001"},
      {0.0001, 1, 1, 1, "0.0001"},
      {3.14159265, 1, 1, 1, "3.141593"},
      {-2e20, 1, 1, 1, "-2E+20"},
      {1e38, 1, 1, 1, "1E+38"},
      {1e-38, 1, 1, 1, "1E-38"},
      {2.5, 1, 6, 0, "   2.5"},
      {3.14159, 2, 8, 2, "    3.14"},
      {2.5, 2, 0, 0, "3"},
      {0.6, 2, 0, 0, "1"},
      {0.4, 2, 0, 0, "0"},
      {-2.5, 2, 7, 3, " -2.500"},
      {999.999, 2, 0, 2, "1000.00"},
      {0.001234, 2, 0, 4, "0.0012"},
      {123456789, 2, 0, 1, "123456800.0"},
      {0, 2, 5, 2, " 0.00"},
      {7, 2, 3, 6, "7.000000"},
      {1.5, 2, 0, -3, "2"},
  };
  for (const auto& c : cases) {
    RtRun r = callEntry(rb, 25, strArgs(exact(c.x), c.mode, c.w, c.d));
    ASSERT_TRUE(r.returned) << c.x;
    EXPECT_EQ(strAt(r.result, 0), c.want)
        << c.x << " mode " << c.mode << " " << c.w << ":" << c.d;
    EXPECT_EQ(r.result.size(), c.want.size() + 1);
    r = callEntry(rb, 13, strArgs(exact(c.x), c.mode, c.w, c.d));
    EXPECT_TRUE(r.result.empty());
    EXPECT_EQ(r.output, c.want);
  }
}

TEST(RtConv, FreeFormReadsBackWithinTheDigitsShown) {
  RtBoard rb = makeRtBoard();
  // below 0.0001 the exponent form
  std::string small =
      strAt(callEntry(rb, 25, strArgs(exact(5e-5), 1, 1, 1)).result, 0);
  EXPECT_EQ(small.substr(small.size() - 4), "E-05") << small;
  for (double x : {1.0 / 3, 2.0 / 3, 1e-20, 7.7e30, 123.456, -98765.43, 4.2e-3,
                   65535.0, 1.17549e-38, 1.7e38, -6.02e23}) {
    double a = exact(x);
    RtRun r = callEntry(rb, 25, strArgs(a, 1, 1, 1));
    double back = 0;
    ASSERT_TRUE(parseDecimalReal(strAt(r.result, 0), back))
        << strAt(r.result, 0);
    // within one unit of the seventh significant digit
    double unit = std::pow(10.0, std::floor(std::log10(std::fabs(a))) - 6);
    EXPECT_LE(std::fabs(back - a), unit) << strAt(r.result, 0);
  }
}

TEST(RtConv, ValReadsDecimalNumbers) {
  RtBoard rb = makeRtBoard();
  struct {
    std::string text;
    double want;
  } cases[] = {{"0", 0},
               {"1", 1},
               {"-1", -1},
               {"  42", 42},
               {"+7", 7},
               {"3.25", 3.25},
               {"0.1", 0.1},
               {".5", 0.5},
               {"1E3", 1000},
               {"1e-3", 0.001},
               {"-2.5E+2", -250},
               {"12AB", 12},
               {"ABC", 0},
               {"", 0},
               {"-", 0},
               {"123456789", 123456789},
               {"0.000001234", 1.234e-6},
               {"1E99", 1.7e38},
               {"1E-99", 0},
               {"3.14159265", 3.14159265},
               {"65535", 65535},
               {"6.02E23", 6.02e23},
               {"1.5E-30", 1.5e-30}};
  for (const auto& c : cases) {
    RtRun r = callEntry(rb, 26, str(c.text));
    ASSERT_TRUE(r.returned) << c.text;
    ASSERT_EQ(r.result.size(), 4u) << c.text;
    double got = realAt(r.result, 0);
    if (c.want == 0) {
      EXPECT_EQ(got, 0) << c.text;
    } else if (c.want >= 1.7e38) {
      EXPECT_GE(got, 1.7e38) << c.text;
    } else {
      int e;
      std::frexp(c.want, &e);
      EXPECT_LE(std::fabs(got - c.want) / std::ldexp(1.0, e - 23), 2.0)
          << c.text << " gives " << got;
    }
  }
}

}  // namespace
