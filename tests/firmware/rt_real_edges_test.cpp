// Sums, differences, products and quotients at the edges of their paths,
// bit for bit against the exactly rounded results.
#include <gtest/gtest.h>

#include <utility>

#include "real_reference.h"
#include "rt_harness.h"

namespace {

std::vector<uint8_t> bytes(const TargetReal& r) {
  return {r[0], r[1], r[2], r[3]};
}

// A real from its 24-bit mantissa (leading bit 22), exponent and sign.
TargetReal mk(uint32_t m, int e, bool negative = false) {
  return {static_cast<uint8_t>((negative ? 0x80 : 0) | m >> 16),
          static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m),
          static_cast<uint8_t>(e)};
}

// Operand pairs at the edges of the sum's paths, each in both orders,
// with every combination of signs, through + and -: carries out of the
// mantissa (with bits in the guard), rounding that carries into the
// exponent and beyond the range, ties, a difference that turns its sign,
// cancellation down to zero and below the range, the alignment by whole
// bytes and by bits on either side of them, distances just inside and
// outside the mantissa, an exponent difference beyond a byte, zero.
TEST(RtRealEdges, SumsAndDifferences) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  const TargetReal zero = {0, 0, 0, 0};
  const std::pair<TargetReal, TargetReal> pairs[] = {
      {mk(0x600000, 0), mk(0x600000, 0)},      // equal exponents: carry
      {mk(0x7FFFFF, 0), mk(0x7FFFFF, -3)},     // carry, guard bits
      {mk(0x7FFFFF, 0), mk(0x400001, -23)},    // rounds up into the exponent
      {mk(0x7FFFFF, 127), mk(0x400001, 104)},  // and beyond the range
      {mk(0x7FFFFF, 127), mk(0x7FFFFF, 127)},  // carry beyond the range
      {mk(0x400001, 0), mk(0x400000, -23)},    // a tie, odd: up
      {mk(0x400002, 0), mk(0x400000, -23)},    // a tie, even: stays
      {mk(0x400000, 0), mk(0x600000, 0)},      // the difference turns
      {mk(0x400000, 0), mk(0x7FFFFF, 0)},
      {mk(0x400001, 5), mk(0x400000, 5)},        // cancellation by 22 places
      {mk(0x400000, 1), mk(0x7FFFFF, 0)},        // one unit left
      {mk(0x512345, 7), mk(0x512345, 7)},        // exactly zero
      {mk(0x400001, -128), mk(0x400000, -128)},  // below the range
      {mk(0x400000, -127), mk(0x7FFFFF, -128)},
      {mk(0x7FFFFF, 0), mk(0x5A5A5B, -8)},  // whole bytes
      {mk(0x7FFFFF, 0), mk(0x5A5A5B, -16)},
      {mk(0x7FFFFF, 0), mk(0x5A5A5B, -24)},
      {mk(0x6DB6DB, 0), mk(0x5A5A5B, -1)},  // bits to the right
      {mk(0x6DB6DB, 0), mk(0x5A5A5B, -4)},
      {mk(0x6DB6DB, 0), mk(0x5A5A5B, -5)},  // bits to the left
      {mk(0x6DB6DB, 0), mk(0x5A5A5B, -7)},
      {mk(0x6DB6DB, 0), mk(0x5A5A5B, -9)},  // a byte and bits
      {mk(0x6DB6DB, 0), mk(0x5A5A5B, -13)},
      {mk(0x6DB6DB, 0), mk(0x5A5A5B, -20)},  // two bytes and bits
      {mk(0x6DB6DB, 0), mk(0x5A5A5B, -23)},
      {mk(0x400000, 0), mk(0x7FFFFF, -25)},  // just below half a unit
      {mk(0x400000, 0), mk(0x7FFFFF, -60)},
      {mk(0x400000, 127), mk(0x400000, -128)},  // 255 apart
      {mk(0x400000, 3), zero},
      {zero, zero},
  };
  for (const auto& [x, y] : pairs)
    for (int order = 0; order < 2; ++order)
      for (int signs = 0; signs < 4; ++signs) {
        TargetReal a = order ? y : x, b = order ? x : y;
        if (a[0] && signs & 1) a[0] ^= 0x80;
        if (b[0] && signs & 2) b[0] ^= 0x80;
        for (int entry : {27, 28}) {
          RtRun r = callEntry(rb, entry, cat({bytes(b), bytes(a)}));
          ASSERT_TRUE(r.returned);
          EXPECT_EQ(r.result, bytes(entry == 27 ? realref::add(a, b)
                                                : realref::sub(a, b)))
              << targetToReal(a) << (entry == 27 ? " + " : " - ")
              << targetToReal(b);
        }
      }
}

// Products and quotients whose sign must survive the ends of the range:
// just below it (zero, or the smallest real when rounding reaches it),
// beyond it (the largest real of the sign), and rounding up that carries
// into the exponent.
TEST(RtRealEdges, ProductsAndQuotientsKeepTheirSignAtTheEnds) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  struct {
    int entry;
    TargetReal a, b;
  } cases[] = {
      {29, mk(0x5DDFE8, -64), mk(0x5743EC, -64)},  // rounds to the smallest
      {29, mk(0x400000, -65), mk(0x400000, -64)},  // exactly the smallest
      {29, mk(0x400000, -65), mk(0x400000, -65)},  // half of it: zero
      {29, mk(0x7FFFFF, 64), mk(0x7FFFFF, 64)},    // beyond the range
      {29, mk(0x7FFFFF, 0), mk(0x400001, 1)},      // rounds up to 1
      {30, mk(0x7FFFFF, 100), mk(0x400000, -60)},  // beyond the range
      {30, mk(0x400000, -100), mk(0x7FFFFF, 60)},  // below it
      {30, mk(0x7FFFFF, 0), mk(0x400001, 0)},
  };
  for (const auto& c : cases)
    for (int signs = 0; signs < 4; ++signs) {
      TargetReal a = c.a, b = c.b;
      if (signs & 1) a[0] ^= 0x80;
      if (signs & 2) b[0] ^= 0x80;
      RtRun r = callEntry(rb, c.entry, cat({bytes(b), bytes(a)}));
      ASSERT_TRUE(r.returned);
      EXPECT_EQ(r.result,
                bytes(c.entry == 29 ? realref::mul(a, b) : realref::div(a, b)))
          << targetToReal(a) << (c.entry == 29 ? " * " : " / ")
          << targetToReal(b);
    }
}

}  // namespace
