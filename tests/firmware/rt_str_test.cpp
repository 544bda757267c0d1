// String and block entries, and the formatted output of integers and
// strings.
#include <gtest/gtest.h>

#include "rt_harness.h"

namespace {

std::vector<uint8_t> bytes(size_t n, uint8_t v) {
  return std::vector<uint8_t>(n, v);
}

TEST(RtStr, LengthLoadStoreConcat) {
  RtBoard rb = makeRtBoard();
  ASSERT_EQ(rb.listingError, "");
  for (std::string s :
       std::vector<std::string>{"", "A", "HALLO", std::string(255, 'x')}) {
    RtRun r = callEntry(rb, 49, str(s));
    ASSERT_EQ(r.result.size(), 2u);
    EXPECT_EQ(wordAt(r.result, 0), static_cast<int>(s.size()));
  }
  // entry 50: the string at an address
  Board& b = *rb.board;
  std::vector<uint8_t> text = str("ABC");
  for (size_t i = 0; i < text.size(); ++i) poke(b, 0xC000 + i, text[i]);
  RtRun r = callEntry(rb, 50, word(0xC000));
  EXPECT_EQ(r.result, str("ABC"));
  // entry 51: value, address below, capacity on top
  for (int cap : {79, 2, 0, 300}) {
    poke(b, 0xC100, 0xEE);
    r = callEntry(rb, 51, cat({word(cap), str("HELLO"), word(0xC100)}));
    EXPECT_TRUE(r.result.empty());
    size_t n = std::min<size_t>(5, cap);
    EXPECT_EQ(peek(b, 0xC100), n);
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(peek(b, 0xC101 + i), "HELLO"[i]);
  }
  struct {
    std::string a, b, want;
  } cats[] = {
      {"AB", "CD", "ABCD"},
      {"", "XY", "XY"},
      {"XY", "", "XY"},
      {"", "", ""},
      {std::string(250, 'a'), "0123456789", std::string(250, 'a') + "01234"},
      {std::string(255, 'a'), "b", std::string(255, 'a')}};
  for (const auto& c : cats) {
    r = callEntry(rb, 52, cat({str(c.b), str(c.a)}));
    EXPECT_EQ(r.result, str(c.want)) << c.a.size() << "+" << c.b.size();
  }
}

TEST(RtStr, CopyPosCompare) {
  RtBoard rb = makeRtBoard();
  struct {
    std::string s;
    int start, count;
    std::string want;
  } copies[] = {
      {"HALLO", 2, 3, "ALL"}, {"HALLO", 1, 10, "HALLO"}, {"HALLO", 5, 1, "O"},
      {"HALLO", 6, 1, ""},    {"HALLO", 0, 2, "HA"},     {"HALLO", -3, 2, "HA"},
      {"HALLO", 2, 0, ""},    {"HALLO", 2, -1, ""},      {"HALLO", 300, 1, ""},
      {"", 1, 1, ""},         {"HALLO", 4, 2, "LO"}};
  for (const auto& c : copies) {
    RtRun r = callEntry(rb, 53, cat({word(c.count), word(c.start), str(c.s)}));
    EXPECT_EQ(r.result, str(c.want)) << c.s << " " << c.start << " " << c.count;
  }
  struct {
    std::string pat, text;
    int want;
  } poss[] = {{"LL", "HALLO", 3},    {"H", "HALLO", 1}, {"LO", "HALLO", 4},
              {"X", "HALLO", 0},     {"", "HALLO", 0},  {"HALLOX", "HALLO", 0},
              {"HALLO", "HALLO", 1}, {"A", "", 0}};
  for (const auto& c : poss) {
    RtRun r = callEntry(rb, 54, cat({str(c.text), str(c.pat)}));
    ASSERT_EQ(r.result.size(), 2u) << c.pat << " in " << c.text;
    EXPECT_EQ(wordAt(r.result, 0), c.want) << c.pat << " in " << c.text;
  }
  struct {
    std::string a, b;
    int order;  // -1 less, 0 equal, 1 greater
  } cmps[] = {{"ABC", "ABC", 0}, {"ABC", "ABD", -1}, {"ABD", "ABC", 1},
              {"AB", "ABC", -1}, {"ABC", "AB", 1},   {"", "", 0},
              {"", "A", -1},     {"\xE4", "z", 1}};
  for (const auto& c : cmps) {
    RtRun r = callEntry(rb, 55, cat({str(c.b), str(c.a)}));
    EXPECT_TRUE(r.result.empty());
    bool z = r.ccr & 0x04, cf = r.ccr & 0x01, n = r.ccr & 0x08,
         v = r.ccr & 0x02;
    EXPECT_EQ(z, c.order == 0) << c.a << " " << c.b;
    EXPECT_EQ(cf, c.order < 0) << c.a << " " << c.b;      // BCS / BLO
    EXPECT_EQ(n != v, c.order < 0) << c.a << " " << c.b;  // BLT
  }
}

TEST(RtStr, ParameterBlockAndFunctionResult) {
  RtBoard rb = makeRtBoard();
  for (std::string s : std::vector<std::string>{"", "ABC", std::string(20, 'q'),
                                                std::string(30, 'w')}) {
    RtRun r = callEntry(rb, 78, cat({str(s), word(0x1234)}));
    ASSERT_EQ(r.result.size(), 23u) << s.size();
    size_t n = std::min<size_t>(s.size(), 20);
    EXPECT_EQ(r.result[0], n);
    EXPECT_EQ(std::string(r.result.begin() + 1, r.result.begin() + 1 + n),
              s.substr(0, n));
    EXPECT_EQ(wordAt(r.result, 21), 0x1234);  // what lay below stays
  }
  for (size_t n : {0, 1, 5, 20}) {
    std::vector<uint8_t> block = str(std::string(n, 'k'));
    block.resize(21, 0x55);
    Board& b = *rb.board;
    RtRun r = callEntry(rb, 79, cat({block, word(0x4321)}));
    EXPECT_EQ(r.result, cat({str(std::string(n, 'k')), word(0x4321)}));
    (void)b;
  }
}

TEST(RtStr, Blocks) {
  RtBoard rb = makeRtBoard();
  Board& b = *rb.board;
  for (int i = 0; i < 300; ++i)
    poke(b, 0xC000 + i, static_cast<uint8_t>(i * 7));
  RtRun r = callEntry(rb, 20, word(0xC000), 5);
  EXPECT_EQ(r.result, (std::vector<uint8_t>{0, 7, 14, 21, 28}));
  r = callEntry(rb, 21, cat({word(260), word(0xC000)}));
  ASSERT_EQ(r.result.size(), 260u);
  EXPECT_EQ(r.result[259], static_cast<uint8_t>(259 * 7));
  r = callEntry(rb, 22, cat({{9, 8, 7}, word(0xC200)}), 3);
  EXPECT_TRUE(r.result.empty());
  EXPECT_EQ(peek(b, 0xC200), 9);
  EXPECT_EQ(peek(b, 0xC202), 7);
  r = callEntry(rb, 23, cat({word(300), bytes(300, 0x5A), word(0xC400)}));
  EXPECT_TRUE(r.result.empty());
  EXPECT_EQ(peek(b, 0xC400), 0x5A);
  EXPECT_EQ(peek(b, 0xC400 + 299), 0x5A);
  EXPECT_NE(peek(b, 0xC400 + 300), 0x5A);
  // entry 24: size on top, right, left below
  std::vector<uint8_t> s1 = bytes(32, 0), s2 = bytes(32, 0);
  s2[31] = 1;
  r = callEntry(rb, 24, cat({word(32), s1, s1}));
  EXPECT_TRUE(r.result.empty());
  EXPECT_TRUE(r.ccr & 0x04);
  r = callEntry(rb, 24, cat({word(32), s2, s1}));  // left < right
  EXPECT_FALSE(r.ccr & 0x04);
  EXPECT_TRUE(r.ccr & 0x01);
  r = callEntry(rb, 24, cat({word(32), s1, s2}));  // left > right
  EXPECT_TRUE(r.result.empty());
  EXPECT_FALSE(r.ccr & 0x05);                         // BHI
  EXPECT_EQ(bool(r.ccr & 0x08), bool(r.ccr & 0x02));  // BGE
}

TEST(RtOut, WriteIntAndWriteStr) {
  RtBoard rb = makeRtBoard();
  struct {
    int v, w;
    std::string want;
  } ints[] = {{0, 0, "0"},           {42, 5, "   42"},    {-42, 5, "  -42"},
              {-32768, 0, "-32768"}, {32767, 3, "32767"}, {7, -5, "7"},
              {123, 1, "123"}};
  for (const auto& c : ints) {
    RtRun r = callEntry(rb, 12, cat({word(c.w), word(c.v)}));
    EXPECT_TRUE(r.result.empty());
    EXPECT_EQ(r.output, c.want);
  }
  struct {
    std::string s;
    int w;
    std::string want;
  } strs[] = {{"AB", 0, "AB"},
              {"AB", 5, "   AB"},
              {"ABCDEF", 3, "ABCDEF"},
              {"", 2, "  "}};
  for (const auto& c : strs) {
    RtRun r = callEntry(rb, 14, cat({word(c.w), str(c.s)}));
    EXPECT_TRUE(r.result.empty());
    EXPECT_EQ(r.output, c.want);
  }
}

}  // namespace
