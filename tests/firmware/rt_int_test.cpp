// Integer entries: product, quotient, remainder, truth value, bit ops.
#include <gtest/gtest.h>

#include "rt_harness.h"

namespace {

struct BinCase {
  int entry, a, b, result;
};

TEST(RtInt, BinaryOperatorsReplaceBothOperandsByTheResult) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  const BinCase cases[] = {
      {5, 7, 6, 42},
      {5, -7, 6, -42},
      {5, -3, -4, 12},
      {5, 300, 300, 90000 - 65536},
      {5, 0, 1234, 0},
      {6, 7, 2, 3},
      {6, -7, 2, -3},
      {6, 7, -2, -3},
      {6, -7, -2, 3},
      {6, -32768, -1, -32768},
      {6, 5, 0, 0},
      {6, 32767, 1, 32767},
      {7, 7, 2, 1},
      {7, -7, 2, -1},
      {7, 7, -2, 1},
      {7, -7, -2, -1},
      {7, 5, 0, 5},
      {7, -32768, 10, -8},
      {47, 0x1200, 0x0034, 0x1234},
      {48, 0x0FF0, 0x3C3C, 0x0C30},
      {80, 0x5555, 0xFFFF, 0xAAAA - 65536},
  };
  for (const BinCase& c : cases) {
    RtRun r = callEntry(rb, c.entry, cat({word(c.b), word(c.a)}));
    ASSERT_TRUE(r.returned) << c.entry;
    ASSERT_EQ(r.result.size(), 2u) << c.entry << " " << c.a << " " << c.b;
    EXPECT_EQ(wordAt(r.result, 0), static_cast<int16_t>(c.result))
        << "entry " << c.entry << ": " << c.a << ", " << c.b;
  }
}

TEST(RtInt, UnaryEntries) {
  RtBoard rb = makeRtBoard();
  const int cases[][3] = {{8, 0, 0},   {8, 5, 1},   {8, -1, 1},
                          {8, 256, 1}, {81, 0, -1}, {81, 0x1234, ~0x1234}};
  for (const auto& c : cases) {
    RtRun r = callEntry(rb, c[0], word(c[1]));
    ASSERT_EQ(r.result.size(), 2u);
    EXPECT_EQ(wordAt(r.result, 0), c[2]) << c[0] << " " << c[1];
  }
}

}  // namespace
