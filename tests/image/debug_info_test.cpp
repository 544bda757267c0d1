#include "image/debug_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_dir.h"

namespace {

DebugInfo sample() {
  DebugInfo d;
  d.files = {{1, "/tmp/a b/SUMME.PAS"}, {2, "INC.PAS"}};
  addLine(d, 1, 3, 0xA013);
  addLine(d, 1, 3, 0xA016);  // the line's first code counts
  addLine(d, 2, 1, 0xA020);
  addLine(d, 1, 4, 0xA030);
  addLine(d, 1, 3, 0xA040);  // back on line 3 later: not written again
  d.names = {{0xA100, "Loop"}, {0xA120, "loop"}};
  d.variables = {{0x0044, "INTEGER", 2, "SUMME"}, {0x0046, "REAL", 4, "X"}};
  return d;
}

}  // namespace

TEST(DebugInfo, TextIsReadBackAsWritten) {
  DebugInfo d = sample();
  std::string text = debugInfoText(d);
  EXPECT_EQ(text,
            "F 1 /tmp/a b/SUMME.PAS\nF 2 INC.PAS\n"
            "L 1 3 A013\nL 2 1 A020\nL 1 4 A030\n"
            "N A100 Loop\nN A120 loop\n"
            "V 0044 INTEGER 2 SUMME\nV 0046 REAL 4 X\n");
  DebugInfo r = parseDebugInfo(text);
  EXPECT_EQ(debugInfoText(r), text);
  EXPECT_EQ(lineAddress(r, 1, 3), 0xA013);
  EXPECT_EQ(lineAddress(r, 1, 5), std::nullopt);
  ASSERT_NE(lineStartingAt(r, 0xA020), nullptr);
  EXPECT_EQ(lineStartingAt(r, 0xA020)->file, 2);
  EXPECT_EQ(sourcePath(r, 1), "/tmp/a b/SUMME.PAS");
  // Names as written first, then without regard to case.
  EXPECT_EQ(addressOfName(r, "loop"), 0xA120);
  EXPECT_EQ(addressOfName(r, "LOOP"), 0xA100);
  EXPECT_EQ(addressOfName(r, "summe"), 0x0044);
  ASSERT_NE(variableNamed(r, "x"), nullptr);
  EXPECT_EQ(variableNamed(r, "x")->type, "REAL");
  ASSERT_NE(nameAt(r, 0x0046), nullptr);
  EXPECT_EQ(*nameAt(r, 0x0046), "X");
  EXPECT_EQ(variablesEnd(r), 0x004Au);
}

// Unknown records and damaged lines are skipped, each alone; what is sound
// around them is kept.
TEST(DebugInfo, UnknownAndDamagedRecordsAreSkipped) {
  const std::string bad[] = {
      "Q 1 2 3",                 // a record of a later version
      "X",                       // a letter alone
      "L 1 7",                   // a field missing
      "L 1 x A000",              // a line that is no number
      "L 1 -3 A000",             // a negative line
      "L 1 7 A00",               // an address of three digits
      "L 1 7 G000",              // no hex digits
      "L 1 7 A000 9",            // one field too many
      "N A000",                  // no name
      "N A000 two words",        // a name with a blank
      "V 0044 INTEGER 0 N",      // no size
      "V 0044 INTEGER 70000 N",  // a size past the memory
      "V 0044 INTEGER 2",        // no name
      "F x A.PAS",               // a file that is no number
      "F 1",                     // no path
      "L1 7 A000",               // no blank after the letter
      "",                        // an empty line
      std::string(300, 'L'),     // garbage
  };
  for (const std::string& b : bad) {
    std::string text = "F 1 P.ASM\nL 1 2 A000\n" + b + "\nN A003 START\r\n";
    DebugInfo r = parseDebugInfo(text);
    EXPECT_EQ(r.files.size(), 1u) << b;
    EXPECT_EQ(r.lines.size(), 1u) << b;
    EXPECT_EQ(r.names.size(), 1u) << b;
    EXPECT_TRUE(r.variables.empty()) << b;
    EXPECT_EQ(addressOfName(r, "START"), 0xA003) << b;
  }
  // Binary garbage and a text without a final line end.
  std::string junk("\0\xff\x01L 1 1 \n", 11);
  EXPECT_TRUE(parseDebugInfo(junk).lines.empty());
  EXPECT_EQ(parseDebugInfo("L 1 1 A000").lines.size(), 1u);
}

TEST(DebugInfo, FileBesideTheCodeFile) {
  ScratchDir dir("wb_dsy_");
  std::string code = (dir.path / "PROG.DCD").string();
  EXPECT_EQ(readDebugInfo(code), std::nullopt);  // none: the features are off
  ASSERT_TRUE(writeDebugInfo(sample(), code));
  EXPECT_TRUE(std::filesystem::exists(dir.path / "PROG.DSY"));
  auto r = readDebugInfo(code);
  ASSERT_TRUE(r);
  EXPECT_EQ(debugInfoText(*r), debugInfoText(sample()));
  removeDebugInfo(code);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "PROG.DSY"));
  // An existing one in another spelling is the one meant.
  std::ofstream(dir.path / "prog.dsy") << "N A000 X\n";
  EXPECT_EQ(debugInfoNameFor(code), (dir.path / "prog.dsy").string());
  ASSERT_TRUE(readDebugInfo(code));
  EXPECT_EQ(readDebugInfo(code)->names.size(), 1u);
}
