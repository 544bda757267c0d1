// The Filer's window as it stands on the screen grid.
#include <algorithm>
#include <string>

#include "filer/disk_space.h"
#include "filer_fixture.h"
#include "platform/cp437.h"

namespace {
// The expected frame, 23 rows of 78 columns, with entry r - 1 holding screen row r. Most literals
// are split in two only to fit the source line. The path in row 4 and the disk figures in rows 19
// and 22 are left blank, since they depend on the machine; the test lays them in before comparing.
const char* const kWindow[] = {
    "╔═════════════════════════════════════════════════════════════════════════"
    "═══╗",
    "║ DRAL - Filer   Welches Textfile editieren ? <RET> = anderer Name        "
    "   ║",
    "╟─────────────────────────────────────────────────────────────────────────"
    "───╢",
    "║                                                                         "
    "   ║",
    "╟─────────────────────────────────────────────┬──────────────────┬────────"
    "───╢",
    "║ Dateien                                     │  Verzeichnisse   │ "
    "Laufwerk  ║",
    "╟──────────────────────┬──────────────────────┼──────────────────┼────────"
    "───╢",
    "║                      │                      │                  │  <F1> "
    "A:  ║",
    "╟──────────────────────┤                      │                  │  <F2> "
    "B:  ║",
    "║ <A>    alpha.dtx     │                      │  <0>   ..        │  <F3> "
    "C:  ║",
    "║ <B>    Beta.DTX      │                      │  <1>   Docs      │  <F4> "
    "D:  ║",
    "║                      │                      │  <2>   src       │  <F5> "
    "E:  ║",
    "║                      │                      │                  │        "
    "   ║",
    "║                      │                      │                  │        "
    "   ║",
    "║                      │                      │                  │        "
    "   ║",
    "║                      │                      │                  │        "
    "   ║",
    "║                      │                      │                  "
    "├───────────╢",
    "║                      │                      │                  │ total  "
    "   ║",
    "║                      │                      │                  │        "
    "   ║",
    "║                      │                      │                  "
    "├───────────╢",
    "║                      ├──────────────────────┤                  │ frei   "
    "   ║",
    "║                      │                      │                  │        "
    "   ║",
    "╚══════════════════════╧══════════════════════╧══════════════════╧════════"
    "═══╝",
};

// The row with text laid over it from column col on (both UTF-8).
std::string overlay(const std::string& row, int col, const std::string& text) {
  // In UTF-8 a frame character takes three bytes, so a byte offset would not be a column. In CP437
  // each character is one byte, and the 1-based col becomes offset col - 1. Replacing as many
  // bytes as are inserted keeps the right border in place, provided the text fits its gap.
  std::string cp = utf8ToCp437(row), t = utf8ToCp437(text);
  cp.replace(col - 1, t.size(), t);
  return cp437ToUtf8(cp);
}
}  // namespace

TEST_F(FilerTest, WindowStandsRowByRow) {
  file("alpha.dtx");
  file("Beta.DTX");
  // The text file and the code file below must not show up: the expected window has letters for
  // the two .dtx files alone.
  file("notes.txt");
  file("gamma.dcd");
  dir("src");
  dir("Docs");
  // The disk is shared: its free space may change while the test runs, so
  // the window's figure must lie between one read before and one after.
  uint64_t freeBefore = diskSpace(root).freeKb;
  EXPECT_FALSE(prompt(""));
  DiskSpace space = diskSpace(root);
  // Free space can grow as well as shrink between the two readings, hence min and max instead of
  // before and after.
  std::string lowest = formatSpace(std::min(freeBefore, space.freeKb), true);
  std::string highest = formatSpace(std::max(freeBefore, space.freeKb), true);
  for (int r = 1; r <= 23; ++r) {
    std::string want = kWindow[r - 1];
    if (r == 4) want = overlay(want, 3, root);
    if (r == 19) want = overlay(want, 68, formatSpace(space.totalKb, true));
    SCOPED_TRACE("row " + std::to_string(r));
    if (r == 22) {
      // Offset 67 is column 68, where the figure starts; CP437 makes the two agree.
      std::string shown = utf8ToCp437(row(r)).substr(67, lowest.size());
      // The number fills the first six characters and the unit follows. Numbers can be compared
      // only under one unit, so that is checked first; stoull then skips leading blanks and stops
      // at the unit.
      bool sameUnit = lowest.substr(6) == highest.substr(6) &&
                      shown.substr(6) == lowest.substr(6);
      EXPECT_TRUE(sameUnit && std::stoull(shown) >= std::stoull(lowest) &&
                  std::stoull(shown) <= std::stoull(highest))
          << shown << " not within " << lowest << " .. " << highest;
      // The figure has passed its range check, so it is copied into the expected row and the
      // comparison below covers the rest of that row.
      want = overlay(want, 68, cp437ToUtf8(shown));
    }
    EXPECT_EQ(row(r), want);
  }
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(wb.console.screen.col, 77);
  EXPECT_EQ(wb.console.screen.row, 2);
}

TEST_F(FilerTest, FilePagesOfTwentySixWithPgUpAndPgDn) {
  // 27 files are one full page, A to Z, plus a single file on the second. The long names at 1 and
  // 13 land on B and N, so the cut is seen in both sub-columns.
  for (int i = 0; i < 27; ++i) {
    char name[32];
    // Two names too long for their slot: they are cut and end in ».
    std::snprintf(name, sizeof name,
                  i == 1 || i == 13 ? "F%02d_long_name.DTX" : "F%02d.DTX", i);
    file(name);
  }
  EXPECT_FALSE(prompt(""));
  // A slot is 20 columns: 7 for the letter and its gap, 13 for the name. A longer name keeps 12
  // characters and gets the mark as its 13th.
  EXPECT_EQ(at(3, 11, 20), "<B>    F01_long_nam\xAF");
  // The left sub-column holds rows 10 to 22, the right one rows 8 to 20.
  EXPECT_EQ(at(3, 10, 20), "<A>    F00.DTX      ");
  EXPECT_EQ(at(3, 22, 20), "<M>    F12.DTX      ");
  EXPECT_EQ(at(26, 8, 20), "<N>    F13_long_nam\xAF");
  EXPECT_EQ(at(26, 20, 20), "<Z>    F25.DTX      ");
  EXPECT_EQ(at(27, 22, 8), "v   PgDn");
  EXPECT_EQ(at(4, 8, 8), "        ");

  EXPECT_FALSE(prompt(extended(Key::PgDn)));
  EXPECT_EQ(at(3, 10, 20), "<A>    F26.DTX      ");
  // The slots are cleared whole, the » of a cut name included.
  EXPECT_EQ(at(3, 11, 20), std::string(20, ' '));
  EXPECT_EQ(at(26, 8, 20), std::string(20, ' '));
  EXPECT_EQ(at(4, 8, 8), "^   PgUp");
  EXPECT_EQ(at(27, 22, 8), "        ");
  // No page after the last one; B is past the last letter of this page.
  EXPECT_FALSE(prompt(extended(Key::PgDn) + "B"));
  EXPECT_EQ(at(3, 10, 14), "<A>    F26.DTX");

  EXPECT_FALSE(prompt(extended(Key::PgUp)));
  EXPECT_EQ(at(26, 20, 14), "<Z>    F25.DTX");
  EXPECT_TRUE(prompt(extended(Key::PgDn) + "a"));
  EXPECT_EQ(wb.files.textName, root + "/F26.DTX");
}

TEST_F(FilerTest, DirectoryPagesOfElevenWithHomeAndEnd) {
  for (int i = 0; i < 12; ++i) dir("d" + std::to_string(100 + i));
  EXPECT_FALSE(prompt(""));
  EXPECT_EQ(at(50, 10, 16), "<0>   ..        ");
  EXPECT_EQ(at(50, 11, 16), "<1>   d100      ");
  // Twelve directories and the way up make 13 entries, 11 to a page. The key is the character '0'
  // plus the position, so the eleventh entry gets ':', which follows '9' in ASCII.
  EXPECT_EQ(at(50, 20, 16), "<:>   d109      ");
  EXPECT_EQ(at(51, 22, 8), "v   End ");
  EXPECT_EQ(at(51, 8, 8), "        ");

  EXPECT_FALSE(prompt(extended(Key::End)));
  EXPECT_EQ(at(50, 10, 16), "<0>   d110      ");
  EXPECT_EQ(at(50, 11, 16), "<1>   d111      ");
  EXPECT_EQ(at(50, 12, 16), std::string(16, ' '));
  EXPECT_EQ(at(51, 8, 8), "^   Home");
  EXPECT_EQ(at(51, 22, 8), "        ");

  // The last page has only the keys 0 and 1, so 2 is ignored; the unchanged current directory
  // below confirms it.
  EXPECT_FALSE(prompt(extended(Key::End) + "2" + extended(Key::Home)));
  EXPECT_EQ(at(50, 20, 16), "<:>   d109      ");
  EXPECT_EQ(currentDirectory(), root);
}

TEST_F(FilerTest, EmptyDirectoryShowsNoEntryAndOnlyTheWayUp) {
  dir("empty");
  ASSERT_TRUE(changeDirectory(root + "/empty"));
  EXPECT_FALSE(prompt(""));
  EXPECT_EQ(at(3, 10, 19), "... no entry ...   ");
  EXPECT_EQ(at(50, 10, 16), "<0>   ..        ");
  EXPECT_EQ(at(50, 11, 16), std::string(16, ' '));
  // No letter is valid.
  EXPECT_FALSE(prompt("A"));
  EXPECT_FALSE(wb.files.textValid);
}

TEST_F(FilerTest, LongAndOddNamesAreCutInsideTheirColumns) {
  file("a_very_long_file_name.dtx");
  file("line\nbreak.dtx");
  file("gr\xC3\xBC\xC3\x9F.dtx");  // UTF-8 on disk
  dir("a_long_directory");
  EXPECT_FALSE(prompt(""));
  EXPECT_EQ(at(1, 10, 24), "\xBA <A>    a_very_long_\xAF \xB3");
  // Names are converted before they are measured: the two umlaut-type letters take four bytes on
  // disk but two columns here, leaving five blanks of the 13. A line break in a name is shown as a
  // question mark.
  EXPECT_EQ(at(3, 11, 20), "<B>    gr\x81\xE1.dtx     ");
  EXPECT_EQ(at(3, 12, 20), "<C>    line?break.d\xAF");
  EXPECT_EQ(at(50, 11, 17), "<1>   a_long_di\xAF\xB3");
  EXPECT_TRUE(prompt("c"));
  // The choice returns the name as it is on disk, not the altered and shortened form on the
  // screen.
  EXPECT_EQ(wb.files.textName, root + "/line\nbreak.dtx");
}

TEST_F(FilerTest, LongPathShowsItsEndAndKeepsTheBorder) {
  std::string deep = "level-one-directory/level-two-directory/level-three";
  dir(deep);
  ASSERT_TRUE(changeDirectory(root + "/" + deep));
  EXPECT_FALSE(prompt(""));
  std::string path = root + "/" + deep;
  ASSERT_GT(path.size(), 68u);
  // The path field is 68 columns wide: three dots and the last 65 characters, so the innermost
  // directory stays readable.
  EXPECT_EQ(at(3, 4, 68), "..." + path.substr(path.size() - 65));
  // The border character is three bytes long in UTF-8, hence the 3.
  EXPECT_EQ(row(4).substr(row(4).size() - 3), "║");
}

TEST_F(FilerTest, LongQuestionIsCutBeforeTheBorder) {
  EXPECT_FALSE(prompt("", FileKind::text, std::string(79, 'Q')));
  // The heading takes 17 columns and the hint 21, so 39 are left for the question before the
  // border at column 78.
  EXPECT_EQ(row(2), "║ DRAL - Filer   " + std::string(39, 'Q') +
                        " <RET> = anderer Name║");
}
