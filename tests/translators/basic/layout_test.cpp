// Where variables, arrays, hidden cells, the DATA area and the code lie.
#include <gtest/gtest.h>

#include "support.h"

TEST(BasicLayout, VariablesInTheOrderOfFirstUse) {
  BasicResult r = compileText("A=1\nB%=2\nC$=\"X\"\nSTRLENGTH 5\nS$=C$\nD%=0");
  ASSERT_TRUE(r.noError) << errorOf(r);
  EXPECT_EQ(addressOf(r, "A"), 0x44);
  EXPECT_EQ(addressOf(r, "B%"), 0x48);
  EXPECT_EQ(addressOf(r, "C$"), 0x4A);  // 21 bytes
  EXPECT_EQ(addressOf(r, "S$"), 0x5F);  // 6 bytes after STRLENGTH 5
  EXPECT_EQ(addressOf(r, "D%"), 0x65);
  EXPECT_EQ(r.nextVariable, 0x67);
  EXPECT_EQ(r.messages.line[3],
            "Monitor-Var: 48     Basic-Var: 55     freier Stack: 920");
}

TEST(BasicLayout, NamesKeepNineCharactersWithTheirSuffix) {
  BasicResult r = compileText("ABCDEFGHI$=\"\"\nABCDEFGHIJKL=1\nX%=1");
  ASSERT_TRUE(r.noError) << errorOf(r);
  EXPECT_EQ(addressOf(r, "ABCDEFGH$"), 0x44);
  EXPECT_EQ(addressOf(r, "ABCDEFGHI"), 0x59);
}

TEST(BasicLayout, ArraysTakeTheirWholeSize) {
  BasicResult r = compileText("DIM M(2,3)\nDIM Q%(1,2,3)\nDIM S$(4)\nX=0");
  ASSERT_TRUE(r.noError) << errorOf(r);
  EXPECT_EQ(addressOf(r, "M"), 0x44);
  EXPECT_EQ(addressOf(r, "Q%"), 0x44 + 48);
  EXPECT_EQ(addressOf(r, "S$"), 0x44 + 96);
  EXPECT_EQ(addressOf(r, "X"), 0x44 + 96 + 5 * 21);
}

// The element addresses, computed by the code the compiler emits, are
// checked on the board in the running programs; here the constants the
// code multiplies with.
TEST(BasicLayout, ElementAddressCodeOfTwoAndThreeDimensions) {
  EXPECT_EQ(bodyOf("DIM M(2,3)\nX=M(1,2)"),
            // push (3+1)*4 = 16, first index, entry 5, second index << 2
            "CE 00 74 3C CE 00 10 3C CE 00 01 3C BD 80 0F CE 00 02 8F 05 05 "
            "30 E3 00 C3 00 44 ED 00 38 EC 02 EE 00 37 36 8F 18 38 38 ED 00 "
            "1A EF 02");
  EXPECT_EQ(bodyOf("DIM Q%(1,2,3)\nX%=Q%(0,1,0)"),
            "CE 00 18 3C CE 00 00 3C BD 80 0F CE 00 08 3C CE 00 01 3C BD 80 0F "
            "CE 00 00 8F 05 30 E3 00 E3 02 C3 00 44 ED 02 38 38 EE 00 DF 74");
  // Strings of 21 bytes: the index is multiplied by a runtime call.
  EXPECT_EQ(bodyOf("DIM S$(3)\nT$=S$(2)"),
            "CE 00 98 3C CE 00 02 3C CE 00 15 3C BD 80 0F 30 CC 00 44 E3 00 ED "
            "00 BD 80 96 CE 00 14 3C BD 80 99");
}

TEST(BasicLayout, DataAreaBehindTheEndCode) {
  BasicResult r = compileText("T: DATA -1.5, \"AB\", 7\nRESTORE T");
  ASSERT_TRUE(r.noError) << errorOf(r);
  std::vector<uint8_t> b = imageBytes(r.image);
  // Start code loads D = $A01E: 19 + 6 (RESTORE) + 5 (end code).
  EXPECT_EQ(hexBytes(b, 13, 3), "CC A0 1E");
  EXPECT_EQ(hexBytes(b, 19),
            "CC A0 1E FD 00 42 BE 00 40 C7 39 "
            "E0 00 00 01 02 41 42 70 00 00 03");
  EXPECT_EQ(addressOf(r, "T"), 0xA01E);
}

TEST(BasicLayout, DataAreaSkipsTheEepromGap) {
  BasicResult r = compileText("DATA 1", 0xB400);
  ASSERT_TRUE(r.noError) << errorOf(r);
  std::vector<uint8_t> b = imageBytes(r.image);
  EXPECT_EQ(hexBytes(b, 13, 3), "CC B8 00");
  ASSERT_EQ(b.size(), 0x400u + 4);
  EXPECT_EQ(b[24], 0xFF);
  EXPECT_EQ(b[0x3FF], 0xFF);
  EXPECT_EQ(hexBytes(b, 0x400), "40 00 00 01");
  // Without DATA and far from the gap the area is empty behind the code.
  BasicResult e = compileText("", 0xB000);
  EXPECT_EQ(imageBytes(e.image).size(), 24u);
}

TEST(BasicLayout, StatementsJumpOverTheEepromGap) {
  // Start code (19 bytes) at $B57D: the first statement starts at $B590.
  BasicResult r = compileText("RETURN", 0xB57D);
  ASSERT_TRUE(r.noError) << errorOf(r);
  std::vector<uint8_t> b = imageBytes(r.image);
  EXPECT_EQ(hexBytes(b, 19, 3), "7E B8 00");
  for (size_t i = 22; i < 22 + 621; ++i) ASSERT_EQ(b[i], 0xFF) << i;
  EXPECT_EQ(b[22 + 621], 0x39);  // RETURN at $B800
  // A statement starting at $B57F is not moved.
  BasicResult n = compileText("RETURN", 0xB56C);
  EXPECT_EQ(imageBytes(n.image)[19], 0x39);
}
