#include "platform/hex_text.h"

#include <gtest/gtest.h>

TEST(HexText, DigitsAreUpperCaseAndFixedInNumber) {
  struct Case {
    unsigned value;
    int digits;
    const char* text;
  } cases[] = {
      {0x0, 1, "0"},      {0xF, 1, "F"},           {0x1A2, 3, "1A2"},
      {0x1A2, 4, "01A2"}, {0x1A2, 2, "A2"},        {0xFFFF, 4, "FFFF"},
      {0xBEEF, 0, ""},    {0xABCDEF, 6, "ABCDEF"},
  };
  for (const Case& c : cases) {
    std::string text = "$";
    appendHex(text, c.value, c.digits);
    EXPECT_EQ(text, std::string("$") + c.text) << c.value << "/" << c.digits;
  }
  EXPECT_EQ(hexByte(0x0A), "0A");
  EXPECT_EQ(hexByte(0xFF), "FF");
  EXPECT_EQ(hexWord(0x00AB), "00AB");
  EXPECT_EQ(hexWord(0xC0DE), "C0DE");
}
