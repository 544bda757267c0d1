// Sets, the heap and the board's hardware entries.
#include <gtest/gtest.h>

#include <set>

#include "rt_harness.h"

namespace {

std::vector<uint8_t> setOf(std::initializer_list<int> elems) {
  std::vector<uint8_t> s(32, 0);
  for (int e : elems) s[e >> 3] |= static_cast<uint8_t>(1 << (e & 7));
  return s;
}

TEST(RtSet, OperatorsMembershipAndConstructors) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  std::vector<uint8_t> a = setOf({1, 5, 200}), b = setOf({5, 7, 255});
  RtRun r = callEntry(rb, 60, cat({b, a}));
  EXPECT_EQ(r.result, setOf({1, 5, 7, 200, 255}));
  r = callEntry(rb, 61, cat({b, a}));
  EXPECT_EQ(r.result, setOf({1, 200}));
  r = callEntry(rb, 62, cat({b, a}));
  EXPECT_EQ(r.result, setOf({5}));
  struct {
    std::vector<uint8_t> left, right;
    int entry, want;
  } rel[] = {{setOf({5}), a, 63, 1}, {a, setOf({5}), 63, 0},
             {a, a, 63, 1},          {setOf({}), a, 63, 1},
             {a, setOf({5}), 64, 1}, {setOf({5}), a, 64, 0}};
  for (const auto& c : rel) {
    r = callEntry(rb, c.entry, cat({c.right, c.left}));
    EXPECT_EQ(r.result, std::vector<uint8_t>{static_cast<uint8_t>(c.want)});
  }
  for (int e : {1, 5, 200, 0, 2, 255, 256, -1, 201}) {
    r = callEntry(rb, 65, cat({a, word(e)}));
    bool in = e == 1 || e == 5 || e == 200;
    EXPECT_EQ(r.result, std::vector<uint8_t>{in}) << e;
  }
  r = callEntry(rb, 66, cat({{7}, setOf({1})}));
  EXPECT_EQ(r.result, setOf({1, 7}));
  r = callEntry(rb, 67, cat({{5}, {3}, setOf({})}));  // high on top, low
  EXPECT_EQ(r.result, setOf({3, 4, 5}));
  r = callEntry(rb, 67, cat({{255}, {250}, setOf({})}));
  EXPECT_EQ(r.result, setOf({250, 251, 252, 253, 254, 255}));
  r = callEntry(rb, 67, cat({{3}, {5}, setOf({9})}));  // empty range
  EXPECT_EQ(r.result, setOf({9}));
}

TEST(RtHeap, AllocateMarkReleaseMemavail) {
  RtBoard rb = makeRtBoard();
  Board& b = *rb.board;
  auto ptrAt = [&](uint16_t a) { return peek(b, a) << 8 | peek(b, a + 1); };
  RtRun r = callEntry(rb, 59, {});
  ASSERT_EQ(r.result.size(), 2u);
  int avail = wordAt(r.result, 0);
  EXPECT_EQ(avail, 0xFE00 - 0xE000);
  callEntry(rb, 57, word(0xC010));  // MARK
  uint16_t mark = ptrAt(0xC010);
  r = callEntry(rb, 56, cat({word(100), word(0xC000)}));
  EXPECT_TRUE(r.result.empty());
  EXPECT_EQ(ptrAt(0xC000), mark);
  callEntry(rb, 56, cat({word(50), word(0xC002)}));
  EXPECT_EQ(ptrAt(0xC002), mark + 100);
  EXPECT_EQ(wordAt(callEntry(rb, 59, {}).result, 0), avail - 150);
  callEntry(rb, 56, cat({word(30000), word(0xC004)}));  // no room: NIL
  EXPECT_EQ(ptrAt(0xC004), 0);
  callEntry(rb, 58, word(0xC010));  // RELEASE to the mark
  EXPECT_EQ(wordAt(callEntry(rb, 59, {}).result, 0), avail);
  poke(b, 0xC012, 0x12);  // a pointer outside the heap changes nothing
  poke(b, 0xC013, 0x34);
  callEntry(rb, 56, cat({word(10), word(0xC000)}));
  callEntry(rb, 58, word(0xC012));
  EXPECT_EQ(wordAt(callEntry(rb, 59, {}).result, 0), avail - 10);
}

TEST(RtBoard, PortsEepromTimerAndWords) {
  RtBoard rb = makeRtBoard();
  Board& b = *rb.board;
  RtRun r = callEntry(rb, 69, cat({word(0x5A), word(0xC100)}));  // memory
  EXPECT_TRUE(r.result.empty());
  EXPECT_EQ(peek(b, 0xC100), 0x5A);
  r = callEntry(rb, 68, word(0xC100));
  EXPECT_EQ(wordAt(r.result, 0), 0x5A);
  callEntry(rb, 82, cat({word(0x0F), word(4)}));  // DDRD
  EXPECT_EQ(peek(b, 0x1009) & 0x3F, 0x0F);
  EXPECT_EQ(wordAt(callEntry(rb, 83, word(4)).result, 0) & 0x3F, 0x0F);
  EXPECT_EQ(wordAt(callEntry(rb, 83, word(2)).result, 0), 0xFF);  // B
  EXPECT_EQ(wordAt(callEntry(rb, 83, word(9)).result, 0), 0);
  drivePortA(b, 0x05);
  EXPECT_EQ(wordAt(callEntry(rb, 68, word(1)).result, 0) & 0x07, 0x05);
  // EEPROM: erase and program, by offset and by address
  r = callEntry(rb, 75, cat({word(0x3C), word(3)}));
  EXPECT_TRUE(r.result.empty());
  EXPECT_EQ(b.eeprom[3], 0x3C);
  EXPECT_GE(r.cycles, 20000u);
  r = callEntry(rb, 75, cat({word(0xC3), word(0xB603)}));
  EXPECT_EQ(b.eeprom[3], 0xC3);
  EXPECT_EQ(wordAt(callEntry(rb, 77, word(3)).result, 0), 0xC3);
  EXPECT_EQ(wordAt(callEntry(rb, 77, word(0xB603)).result, 0), 0xC3);
  EXPECT_EQ(wordAt(callEntry(rb, 77, word(0x9000)).result, 0), 0);
  // entry 92: a word into RAM and into the internal EEPROM
  r = callEntry(rb, 92, cat({word(0xBEEF), word(0xC200)}));
  EXPECT_TRUE(r.result.empty());
  EXPECT_EQ(peek(b, 0xC200) << 8 | peek(b, 0xC201), 0xBEEF);
  callEntry(rb, 92, cat({word(0x1234), word(0xB610)}));
  EXPECT_EQ(b.eeprom[0x10], 0x12);
  EXPECT_EQ(b.eeprom[0x11], 0x34);
  // DELAY: about 2000 E cycles per millisecond
  r = callEntry(rb, 71, word(10));
  EXPECT_TRUE(r.result.empty());
  EXPECT_NEAR(static_cast<double>(r.cycles), 20000, 120);
  r = callEntry(rb, 71, word(0));
  EXPECT_LT(r.cycles, 100u);
  // READTIMER moves on
  int t1 = wordAt(callEntry(rb, 70, {}).result, 0);
  callEntry(rb, 71, word(1));
  int t2 = wordAt(callEntry(rb, 70, {}).result, 0);
  EXPECT_NE(t1, t2);
  // COPRESET and ENDTASK leave the stack alone
  EXPECT_EQ(callEntry(rb, 76, {0x41}).result, std::vector<uint8_t>{0x41});
  EXPECT_EQ(callEntry(rb, 87, {}).result.size(), 0u);
}

TEST(RtBoard, ClockRunsOnItsInterrupt) {
  RtBoard rb = makeRtBoard();
  rb.interrupts = true;
  Board& b = *rb.board;
  // SETCLOCK 23:59:59.98, then a wait of 50 ms with interrupts on
  const uint8_t t[] = {0, 23, 0, 59, 0, 59, 0, 98};
  for (int i = 0; i < 8; ++i) poke(b, 0xC300 + i, t[i]);
  RtRun r = callEntry(rb, 72, word(0xC300));
  EXPECT_TRUE(r.result.empty());
  EXPECT_NE(peek(b, 0xFFE2) << 8 | peek(b, 0xFFE3), 0);
  r = callEntry(rb, 71, word(50));
  EXPECT_TRUE(r.returned);
  r = callEntry(rb, 73, word(0xC400));
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(peek(b, 0xC401), 0);  // hours wrapped
  EXPECT_EQ(peek(b, 0xC403), 0);
  EXPECT_EQ(peek(b, 0xC405), 0);
  EXPECT_NEAR(peek(b, 0xC407), 3, 1);
}

}  // namespace
