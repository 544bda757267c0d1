// Search, replace with confirmation and repeat.
#include "editor/editor_search.h"

#include <string>
#include <vector>

#include "editor/editor_keys.h"
#include "editor_fixture.h"

namespace {
std::string c(char letter) {
  return std::string(1, static_cast<char>(ctrl(letter)));
}
const std::string kSearch = c('Q') + "F";
const std::string kReplace = c('Q') + "A";
const std::string kRepeat = c('L');
using Lines = std::vector<std::string>;
using EditorSearch = EditorFixture;
}  // namespace

TEST_F(EditorSearch, FindIgnoresTheCaseOfAToZOnly) {
  EditorText t;
  setText(t.firstLine, "xx ABC");
  setText(appendLine(t), "aBc \x8e");  // CP437 Ä
  TextHit hit;
  ASSERT_TRUE(findText(t, "abc", hit));
  EXPECT_EQ(hit.lineNumber, 1);
  EXPECT_EQ(hit.position, 4);
  t.column = 5;
  ASSERT_TRUE(findText(t, "abc", hit));
  EXPECT_EQ(hit.lineNumber, 2);
  EXPECT_EQ(hit.position, 1);
  t.column = 1;
  EXPECT_FALSE(findText(t, "\x84", hit));  // ä does not find Ä
  EXPECT_TRUE(findText(t, "\x8e", hit));
  EXPECT_FALSE(findText(t, "", hit));
}

TEST_F(EditorSearch, SearchFromColumnOneIncludesTheLineStart) {
  EditorText t;
  setText(t.firstLine, "abc");
  setText(appendLine(t), "none");
  TextHit hit;
  EXPECT_TRUE(findText(t, "abc", hit));
  t.column = 2;
  EXPECT_FALSE(findText(t, "abc", hit));
  t.column = 60;  // beyond the end of the line
  EXPECT_FALSE(findText(t, "abc", hit));
}

TEST_F(EditorSearch, SearchMovesToTheHitAndKeepsTheRow) {
  std::vector<std::string> text = numberedLines(60);
  text[44] = "here is the Target";
  open(text);
  keys(std::string(4, ctrl('X')) + kSearch + "target\r");
  EXPECT_EQ(ed.text.lineNumber, 45);
  EXPECT_EQ(ed.text.row, 6);
  EXPECT_EQ(ed.text.column, 19);  // after the found text
  EXPECT_EQ(row(6), "here is the Target");
  EXPECT_EQ(row(2), "L41");
  EXPECT_EQ(ed.lastSearch, "target");
  EXPECT_TRUE(pauses.empty());
  keys(kRepeat);  // no further hit
  EXPECT_EQ(pauses, (Lines{"target nicht gefunden ...."}));
  EXPECT_EQ(ed.text.lineNumber, 45);
  EXPECT_EQ(row(1).substr(0, 12), "DRAL-Editor:");
}

TEST_F(EditorSearch, SearchOnTheLastLineReportsNotFound) {
  open({"abc", "abc"});
  keys(c('X') + c('D') + kSearch + "abc\r");
  EXPECT_EQ(pauses, (Lines{"abc nicht gefunden ...."}));
  EXPECT_EQ(ed.text.lineNumber, 2);
  EXPECT_EQ(ed.text.column, 2);
}

TEST_F(EditorSearch, ReplaceAsksWithABlinkingQuestion) {
  open({"one two one", "one"});
  pushKeys(wb.console, kReplace + "ONE\rthree\r");
  EXPECT_THROW(keys(""), KeyScriptEnded);  // waiting for the answer
  EXPECT_EQ(row(1), "Ersetzen j/n :");
  EXPECT_TRUE(wb.console.screen.blinking[0]);
  EXPECT_FALSE(wb.console.screen.blinking[20]);
  EXPECT_EQ(ed.text.column, 1);

  open({"one two one", "one"});
  keys(kReplace + "ONE\rthree\r" + "j");
  EXPECT_EQ(lines(), (Lines{"three two one", "one"}));
  EXPECT_EQ(ed.text.column, 6);
  EXPECT_EQ(row(2), "three two one");
  EXPECT_FALSE(wb.console.screen.blinking[0]);
  keys(kRepeat + "n");  // no: the cursor stays on the hit
  EXPECT_EQ(lines()[0], "three two one");
  EXPECT_EQ(ed.text.column, 11);
  keys(kRepeat + "Y");  // the same occurrence again
  EXPECT_EQ(lines()[0], "three two three");
  EXPECT_EQ(ed.text.column, 16);
  keys(kRepeat + "J");
  EXPECT_EQ(lines()[1], "three");
  keys(kRepeat);
  EXPECT_EQ(pauses, (Lines{"ONE nicht gefunden ...."}));
}

TEST_F(EditorSearch, ReplaceNotFoundHasFiveDots) {
  open({"abc"});
  keys(kReplace + "xyz\rq\r");
  EXPECT_EQ(pauses, (Lines{"xyz nicht gefunden ....."}));
  EXPECT_EQ(ed.lastSearch, "xyz");
  EXPECT_EQ(ed.lastReplace, "q");
}

TEST_F(EditorSearch, ReplacedLineIsCutTo79Characters) {
  open({std::string(70, 'a') + " end"});
  keys(kReplace + "a\r" + std::string(20, 'b') + "\r" + "j");
  EXPECT_EQ(lines()[0], std::string(20, 'b') + std::string(59, 'a'));
  EXPECT_EQ(ed.text.column, 21);
}

TEST_F(EditorSearch, SearchEmptiesTheReplacement) {
  open({"ab ab ab"});
  keys(kReplace + "ab\rX\r" + "n");
  EXPECT_EQ(ed.lastReplace, "X");
  keys(kSearch + "ab\r");
  EXPECT_EQ(ed.lastReplace, "");
  EXPECT_EQ(ed.text.column, 3);
  keys(kRepeat);  // searches only
  EXPECT_EQ(lines()[0], "ab ab ab");
  EXPECT_EQ(ed.text.column, 6);
}

TEST_F(EditorSearch, RepeatWithoutSearchTextReportsNotFound) {
  open({"abc"});
  keys(kRepeat);
  EXPECT_EQ(pauses, (Lines{" nicht gefunden ...."}));
}

// Esc on any of the Editor's prompts leaves the command: the text, the
// cursor and the last search and replacement stay as they were, and the
// next key is the Editor's again.
TEST_F(EditorSearch, EscCancelsEveryPromptAndChangesNothing) {
  writeFile("IN.DTX", "inserted\r\n");
  const std::string cases[] = {
      kSearch + "ab\x1b",
      kReplace + "\x1b",
      kReplace + "one\r" + "two\x1b",
      c('K') + "R" + path("IN") + "\x1b",
      c('K') + "W" + path("OUT") + "\x1b",
  };
  for (const std::string& k : cases) {
    SCOPED_TRACE(k);
    open({"one two", "three"});
    keys(c('K') + "B" + c('K') + "K");  // a block for Ctrl-K W
    keys(kReplace + "two\r" + "zwei\r" + "n");
    int col = ed.text.column, line = ed.text.lineNumber;
    keys(k);
    EXPECT_EQ(lines(), (Lines{"one two", "three"}));
    EXPECT_EQ(ed.text.column, col);
    EXPECT_EQ(ed.text.lineNumber, line);
    EXPECT_EQ(ed.lastSearch, "two");
    EXPECT_EQ(ed.lastReplace, "zwei");
    EXPECT_EQ(row(1).substr(0, 12), "DRAL-Editor:");
    EXPECT_FALSE(std::filesystem::exists(path("OUT.DTX")));
    keys("X");  // typed into the text
    EXPECT_EQ(lines()[0], "one Xtwo");
  }
  EXPECT_TRUE(pauses.empty());
}
