#include <gtest/gtest.h>

#include "translators/common/fixups.h"
#include "translators/common/listing_bytes.h"
#include "translators/common/name_table.h"

namespace {

TEST(NameTable, FirstEntryStaysAndNamesAreCutToNine) {
  NameTable t;
  EXPECT_TRUE(enterName(t, "LOOP", kKindLabel, 1));
  EXPECT_FALSE(enterName(t, "LOOP", kKindLabel, 2));
  EXPECT_TRUE(enterName(t, "LONGLABEL10", kKindLabel, 3));
  uint16_t v = 0;
  uint8_t k = 0;
  ASSERT_TRUE(lookUpName(t, "LOOP", v, k));
  EXPECT_EQ(v, 1);
  EXPECT_EQ(k, kKindLabel);
  ASSERT_TRUE(lookUpName(t, "LONGLABEL1", v, k));
  EXPECT_EQ(v, 3);
  v = 77;
  EXPECT_FALSE(lookUpName(t, "NOPE", v, k));
  EXPECT_EQ(v, 77);
}

TEST(NameTable, OrderIsByteOrderAndSurvivesGrowth) {
  NameTable t;
  for (int i = 999; i >= 0; --i)
    enterName(t, "N" + std::to_string(i), kKindLabel, static_cast<uint16_t>(i));
  enterName(t, "a", kKindLabel, 0);
  enterName(t, "AB", kKindLabel, 0);
  enterName(t, "ABC", kKindLabel, 0);
  enterName(t, "Z1", kKindLabel, 0);
  enterName(t, "\x8E", kKindLabel, 0);  // code page 437 A umlaut
  auto order = namesInOrder(t);
  ASSERT_EQ(order.size(), 1005u);
  EXPECT_EQ(nameOf(*order[0]), "AB");
  EXPECT_EQ(nameOf(*order[1]), "ABC");
  EXPECT_EQ(nameOf(*order[1002]), "Z1");
  EXPECT_EQ(nameOf(*order[1003]), "a");
  EXPECT_EQ(nameOf(*order[1004]), "\x8E");
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(findName(t, "N" + std::to_string(i))->value, i);
}

// Names that share their first 8 characters differ only in the ninth and
// in their length, which the table compares on the entries.
TEST(NameTable, NamesAlikeInTheirFirstEightCharacters) {
  NameTable t;
  const char* names[] = {"ABCDEFGH", "ABCDEFGHI", "ABCDEFGHJ", "ABCDEFG",
                         "ABCDEFGH\x8E"};
  for (uint16_t i = 0; i < std::size(names); ++i)
    EXPECT_TRUE(enterName(t, names[i], kKindLabel, i)) << names[i];
  EXPECT_FALSE(
      enterName(t, "ABCDEFGHIJ", kKindLabel, 99));  // cut: ABCDEFGHI again
  // Enough names with one start to grow the table several times.
  for (int c = '0'; c <= 'z'; ++c)
    EXPECT_TRUE(enterName(t, "SAMESTAR" + std::string(1, static_cast<char>(c)),
                          kKindLabel, static_cast<uint16_t>(1000 + c)));
  for (uint16_t i = 0; i < std::size(names); ++i) {
    const NameEntry* e = findName(t, names[i]);
    ASSERT_NE(e, nullptr) << names[i];
    EXPECT_EQ(e->value, i) << names[i];
  }
  EXPECT_EQ(findName(t, "ABCDEFGHIJ")->value, 1);
  EXPECT_EQ(findName(t, "ABCDEFGHK"), nullptr);
  EXPECT_EQ(findName(t, "SAMESTAR"), nullptr);
  for (int c = '0'; c <= 'z'; ++c)
    EXPECT_EQ(
        findName(t, "SAMESTAR" + std::string(1, static_cast<char>(c)))->value,
        1000 + c);
}

TEST(ArrayList, NewestEntryIsFoundFirst) {
  ArrayList l;
  addArray(l, "FELD", 2, 1, 10, 0, 0);
  addArray(l, "FELD", 4, 2, 3, 4, 0);
  const ArrayEntry* e = findArray(l, "FELD");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->elementSize, 4);
  EXPECT_EQ(e->bound2, 4);
  EXPECT_EQ(findArray(l, "X"), nullptr);
}

TEST(HexText, WordsAndBytes) {
  EXPECT_EQ(hexWord(0x1A2), "01A2");
  EXPECT_EQ(hexWord(65535), "FFFF");
  EXPECT_EQ(hexWord(0), "0000");
  std::string t;
  appendHexByte(t, 0x1AB);
  EXPECT_EQ(t, "AB ");
  std::string full(130, ' ');
  appendHexByte(full, 1);
  EXPECT_EQ(full.size(), 130u);
}

struct FixCase {
  const char* name;
  uint16_t value;  // label value
  uint16_t address;
  uint8_t kind;
  const char* message;  // "" if patched
  std::vector<uint8_t> bytes;
};

TEST(Fixups, CheckAndPatchByKind) {
  FixCase cases[] = {
      {"D", 0xFF, 0, kFixDirect, "", {0xFF, 0xEE}},
      {"D", 0x100, 0, kFixDirect, "Adresse von D nicht DIR", {0xEE, 0xEE}},
      {"W", 0x1234, 0, kFixWord, "", {0x12, 0x34}},
      {"B", 0x1000 + 1 + 126, 0x1000, kFixBranch, "", {126, 0xEE}},
      {"B",
       0x1000 + 1 + 127,
       0x1000,
       kFixBranch,
       "Branch auf B zu lang",
       {0xEE, 0xEE}},
      {"B", 0x1000 + 1 - 128, 0x1000, kFixBranch, "", {0x80, 0xEE}},
      {"B",
       0x1000 + 1 - 129,
       0x1000,
       kFixBranch,
       "Branch auf B zu lang",
       {0xEE, 0xEE}},
      {"B", 0x0010, 0xFFF0, kFixBranch, "", {0x1F, 0xEE}},  // across FFFF
      {"I",
       0x100,
       0,
       kFixIndexed,
       "Adresse von I nicht IND,X bzw IND,Y",
       {0xEE, 0xEE}},
      {"I", 7, 0, kFixIndexed, "", {0x07, 0xEE}},
  };
  for (const FixCase& c : cases) {
    CodeImage img;
    newImage(img);
    uint16_t loc = 0;
    FixupList fl;
    makeFixup(fl, c.name, c.address, c.kind, img);
    emitByte(0xEE, img, loc);
    emitByte(0xEE, img, loc);
    NameTable t;
    enterName(t, c.name, kKindLabel, c.value);
    std::string msg;
    bool ok = true;
    resolveFixups(t, fl, img, msg, ok);
    EXPECT_EQ(msg, c.message) << c.name << " " << c.value;
    EXPECT_EQ(ok, *c.message == 0);
    EXPECT_EQ(imageBytes(img), c.bytes) << c.name << " " << c.value;
  }
}

TEST(Fixups, MessageNamesTheFirstReferenceInTheSource) {
  CodeImage img;
  newImage(img);
  FixupList fl;
  makeFixup(fl, "FIRST", 0, kFixWord, img);
  makeFixup(fl, "SECOND", 0, kFixWord, img);
  NameTable t;
  std::string msg;
  bool ok = true;
  EXPECT_FALSE(resolveFixups(t, fl, img, msg, ok));
  EXPECT_EQ(msg, "FIRST nicht deklariert");
}

TEST(SymbolListing, FourToALineLabelsThenVariables) {
  NameTable t;
  for (const char* n : {"E", "D", "C", "B", "A"})
    enterName(t, n, kKindLabel, 0x10);
  enterName(t, "NINECHARS", kKindVariable2, 0xA000);
  enterName(t, "KEYWORD", 1, 0);
  auto lines = symbolListingLines(t);
  std::string entry = "A         $0010   ";
  std::vector<std::string> want = {
      "",
      "",
      "Sprunglabel:",
      entry + "B         $0010   C         $0010   D         $0010   ",
      "E         $0010   ",
      "",
      "Variable:",
      "NINECHARS $A000   "};
  EXPECT_EQ(lines, want);
  EXPECT_EQ(
      symbolListingLines(NameTable{}),
      (std::vector<std::string>{"", "", "Sprunglabel:", "", "Variable:"}));
}

}  // namespace
