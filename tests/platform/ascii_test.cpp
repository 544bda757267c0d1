// Case folding and hex digit values at the edges of the letter and digit
// ranges, and for bytes beyond ASCII.
#include "platform/ascii.h"

#include <gtest/gtest.h>

TEST(Ascii, FoldsOnlyTheSmallLettersAndReadsHexDigitsInEitherCase) {
  struct Case {
    uint8_t c;
    uint8_t upper;
    int hex;
  } cases[] = {
      {'a', 'A', 10},   {'f', 'F', 15},   {'g', 'G', -1},   {'z', 'Z', -1},
      {'A', 'A', 10},   {'F', 'F', 15},   {'G', 'G', -1},   {'0', '0', 0},
      {'9', '9', 9},    {'/', '/', -1},   {':', ':', -1},   {'@', '@', -1},
      {'`', '`', -1},   {'{', '{', -1},   {'[', '[', -1},   {0, 0, -1},
      {0x84, 0x84, -1}, {0xE1, 0xE1, -1}, {0xFF, 0xFF, -1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(asciiUpper(k.c), k.upper) << int{k.c};
    EXPECT_EQ(asciiUpper(static_cast<char>(k.c)), static_cast<char>(k.upper))
        << int{k.c};
    EXPECT_EQ(hexDigitValue(k.c), k.hex) << int{k.c};
  }
  EXPECT_EQ(asciiUpper(std::string_view("ab\x84z_9")), "AB\x84Z_9");
}
