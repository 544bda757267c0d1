// Reals to text (STR, WRITEREAL) and text to reals (VAL).
#include <gtest/gtest.h>

#include <cmath>

#include "rt_harness.h"
#include "support/hex_bytes.h"
#include "support/real_text_oracle.h"
#include "translators/common/real_format.h"

namespace {

double exact(double v) { return targetToReal(realToTarget(v)); }

std::vector<uint8_t> strArgs(double x, int mode, int w, int d) {
  return cat({word(d), word(w), word(mode), real(x)});
}

// The texts are those of the reals the compilers' conversion gives: 0.1 is
// held as 0.0999999940395, 123456789 as 123456784.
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
      {0.1, 1, 1, 1, "0.09999999"},
      {2.5, 1, 1, 1, "2.5"},
      {-0.25, 1, 1, 1, "-0.25"},
      {12345.678, 1, 1, 1, "12345.68"},
      {1234567, 1, 1, 1, "1234567"},
      {12345678, 1, 1, 1, "1.234568E+07"},
      {1e10, 1, 1, 1, "1E+10"},
      {1.5e-7, 1, 1, 1, "1.5E-07"},
      {0.001, 1, 1, 1, "0.0009999999"},
      {0.0001, 1, 1, 1, "0.0001"},
      {3.14159265, 1, 1, 1, "3.141593"},
      {-2e20, 1, 1, 1, "-2E+20"},
      {1e38, 1, 1, 1, "1E+38"},
      {1e-38, 1, 1, 1, "9.999999E-39"},
      {2.5, 1, 6, 0, "   2.5"},
      {3.14159, 2, 8, 2, "    3.14"},
      {2.5, 2, 0, 0, "3"},
      {0.6, 2, 0, 0, "1"},
      {0.4, 2, 0, 0, "0"},
      {-2.5, 2, 7, 3, " -2.500"},
      {999.999, 2, 0, 2, "1000.00"},
      {0.001234, 2, 0, 4, "0.0012"},
      {123456789, 2, 0, 1, "123456784.0"},
      {23.4, 2, 0, 6, "23.400002"},
      {2.3, 1, 1, 1, "2.3"},
      {109.7514343, 2, 0, 3, "109.751"},
      {2999999.5, 1, 0, 0, "3000000"},
      {1234566.5, 1, 0, 0, "1234567"},  // ties go up, not to even
      {0.125, 2, 0, 2, "0.13"},
      {-2.5, 2, 0, 0, "-3"},
      {-0.001, 2, 0, 2, "-0.00"},
      {0.99999997, 1, 0, 0, "1"},
      {9999999.9, 1, 0, 0, "1E+07"},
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

// Every text against the exact value of the real, for bit patterns over
// the whole range (a quarter of them not normalised, as bytes a program
// may poke) and for decimal-looking values, in the free form and
// with 0, 3, 6 and 30 decimals, in widths up to beyond 255.
TEST(RtConv, TextsAreTheExactValueCorrectlyRounded) {
  RtBoard rb = makeRtBoard();
  std::vector<TargetReal> values;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int i = 0; i < 1500; ++i) {
    uint32_t m = i % 4 ? next() | 0x400000 : next() & 0x3FFFFF;
    values.push_back(
        {static_cast<uint8_t>(((m >> 16) & 0x7F) | (next() & 0x80)),
         static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m),
         static_cast<uint8_t>(next())});
  }
  for (int i = 1; i < 500; ++i)
    values.push_back(realToTarget(i * 0.37 - 60 + i / std::pow(10.0, i % 9)));
  values.push_back({0x7F, 0xFF, 0xFF, 0x7F});  // the largest
  values.push_back({0x40, 0x00, 0x00, 0x80});  // the smallest
  values.push_back({0xFF, 0xFF, 0xFF, 0x80});
  values.push_back({0x00, 0x00, 0x00, 0x00});
  values.push_back({0x80, 0x00, 0x00, 0x00});  // zero with a sign
  const int widths[] = {0, 1, 12, 40, 255, 300, -3};
  for (size_t i = 0; i < values.size(); ++i) {
    const TargetReal& t = values[i];
    std::vector<uint8_t> x{t[0], t[1], t[2], t[3]};
    std::string bytes = hexBytes(x);
    int w = widths[i % 7];
    std::string free =
        strAt(callEntry(rb, 25, cat({word(1), word(w), word(1), x})).result, 0);
    ASSERT_EQ(free, freeRealText(t, w)) << bytes << " width " << w;
    for (int d : {0, 3, 6, 30}) {
      RtRun r = callEntry(rb, 25, cat({word(d), word(w), word(2), x}));
      ASSERT_EQ(strAt(r.result, 0), fixedRealText(t, d, w))
          << bytes << " " << w << ":" << d;
    }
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
               {"1.5E-30", 1.5e-30},
               {"1E-0", 1},
               {"-0.5e+01", -5}};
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
