// The Editor's keys, driven through the scripted console and read back
// from the screen grid.
#include "editor/editor_keys.h"

#include <string>
#include <vector>

#include "editor/editor_screen.h"
#include "editor_fixture.h"

namespace {
std::string c(char letter) {
  return std::string(1, static_cast<char>(ctrl(letter)));
}

std::string statusLine(const char* mode, int col, int line) {
  std::string s =
      std::string("DRAL-Editor:  <F2> save+exit   <F10> exit ") + mode;
  s.resize(59, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%4d%5d", col, line);
  return s + buf;
}

using Lines = std::vector<std::string>;
using EditorKeys = EditorFixture;
}  // namespace

TEST_F(EditorKeys, ScreenShowsStatusLineAndText) {
  open({"first", "second", "third"});
  EXPECT_EQ(row(1), statusLine("Insert", 1, 1));
  EXPECT_FALSE(high(1, 1));
  EXPECT_EQ(row(2), "first");
  EXPECT_EQ(row(4), "third");
  EXPECT_TRUE(high(1, 2));
  for (int r = 5; r <= 25; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(cursorCol(), 1);
  EXPECT_EQ(cursorRow(), 2);
  keys(c('X') + c('D') + c('D'));
  EXPECT_EQ(row(1), statusLine("Insert", 3, 2));
  EXPECT_EQ(cursorCol(), 3);
  EXPECT_EQ(cursorRow(), 3);
  keys(c('V'));
  EXPECT_EQ(row(1), statusLine("Overwrite", 3, 2));
}

TEST_F(EditorKeys, TypingInInsertAndOverwriteMode) {
  open({"abc", "abc", std::string(79, 'x')});
  keys(std::string(9, ctrl('D')) + "X");  // column 10 of a 3-character line
  EXPECT_EQ(lines()[0], "abc      X");
  EXPECT_EQ(ed.text.column, 11);
  keys(c('X') + c('Q') + "S" + c('D') + "Z");
  EXPECT_EQ(lines()[1], "aZbc");
  keys(c('V') + "Y");
  EXPECT_EQ(lines()[1], "aZYc");
  keys(std::string(9, ctrl('D')) + "Q");
  EXPECT_EQ(lines()[1], "aZYc        Q");
  EXPECT_EQ(row(3), "aZYc        Q");
  // A full line takes no more characters, except at column 79 where the
  // last one falls off.
  keys(c('V') + c('X') + c('Q') + "S" + "a");
  EXPECT_EQ(wb.console.screen.bells, 1u);
  EXPECT_EQ(lines()[2], std::string(79, 'x'));
  keys(c('Q') + "D" + "ab");
  EXPECT_EQ(lines()[2], std::string(78, 'x') + "b");
  EXPECT_EQ(ed.text.column, 79);
  // Characters above 127 are typed as they come (CP437).
  keys(c('V') + c('Q') + "S" + "\x84\x94");
  EXPECT_EQ(lines()[2].substr(0, 3), "\x84\x94x");
  EXPECT_EQ(row(4).substr(0, 5), "äöx");
}

TEST_F(EditorKeys, TypingRemovesTrailingBlanksBeyondTheColumn) {
  open({"ab      "});
  keys(c('D') + "X");
  EXPECT_EQ(lines()[0], "aXb");
}

TEST_F(EditorKeys, EnterAndCtrlNSplitLines) {
  open({"abcdef", "xyz"});
  keys(c('D') + c('D') + c('D') + "\r");
  EXPECT_EQ(lines(), (Lines{"abc", "def", "xyz"}));
  EXPECT_EQ(ed.text.lineNumber, 2);
  EXPECT_EQ(ed.text.column, 1);
  EXPECT_EQ(row(3), "def");
  keys(c('D') + c('N'));
  EXPECT_EQ(lines(), (Lines{"abc", "d", "ef", "xyz"}));
  EXPECT_EQ(ed.text.lineNumber, 2);
  EXPECT_EQ(ed.text.column, 2);
  // Overwrite: Enter only moves; on the last line only the column.
  keys(c('V') + "\r");
  EXPECT_EQ(lines().size(), 4u);
  EXPECT_EQ(ed.text.lineNumber, 3);
  keys(c('Q') + "C" + c('Q') + "D" + "\r");
  EXPECT_EQ(lines().size(), 4u);
  EXPECT_EQ(ed.text.lineNumber, 4);
  EXPECT_EQ(ed.text.column, 1);
}

TEST_F(EditorKeys, BackspaceDeletesAndJoins) {
  open({"abc", "de", std::string(50, 'y'), std::string(30, 'z')});
  keys(c('D') + c('D') + "\b");
  EXPECT_EQ(lines()[0], "ac");
  EXPECT_EQ(ed.text.column, 2);
  keys("\b\b");  // column 1 of the first line
  EXPECT_EQ(wb.console.screen.bells, 1u);
  keys(c('X') + "\x7f");  // the character 127 is Backspace too
  EXPECT_EQ(lines(),
            (Lines{"cde", std::string(50, 'y'), std::string(30, 'z')}));
  EXPECT_EQ(ed.text.lineNumber, 1);
  EXPECT_EQ(ed.text.column, 2);
  EXPECT_EQ(row(2), "cde");
  keys(c('X') + c('X') + c('Q') + "S" + "\b");  // 50 + 30 characters: too long
  EXPECT_EQ(wb.console.screen.bells, 2u);
  EXPECT_EQ(lines().size(), 3u);
}

TEST_F(EditorKeys, DeleteCharacterWordAndLine) {
  open({"abc def,ghi", "next", "last"});
  keys(c('G'));
  EXPECT_EQ(lines()[0], "bc def,ghi");
  keys(c('F') + c('T'));  // at "def": up to the start of "ghi"
  EXPECT_EQ(lines()[0], "bc ghi");
  keys(c('Q') + "D" + c('T'));  // at the end: the next line is joined
  EXPECT_EQ(lines(), (Lines{"bc ghinext", "last"}));
  keys(std::string(10, ctrl('D')) +
       c('T'));  // column 17 + 4 < 80: placed there
  EXPECT_EQ(lines(), (Lines{"bc ghinext      last"}));
  keys(c('Q') + "D" + c('T'));  // no next line
  EXPECT_EQ(wb.console.screen.bells, 1u);
  EXPECT_EQ(lines()[0], "bc ghinext      last");
  keys(c('Q') + "S" + c('D') + c('D') + c('D') + c('Q') + "Y");
  EXPECT_EQ(lines()[0], "bc ");
  keys(std::string(10, ctrl('D')) + c('G'));  // beyond the end: nothing
  EXPECT_EQ(lines()[0], "bc ");
}

TEST_F(EditorKeys, DeleteLine) {
  open({"one", "two", "three"});
  keys(c('D') + c('Y'));
  EXPECT_EQ(lines(), (Lines{"two", "three"}));
  EXPECT_EQ(ed.text.column, 1);
  EXPECT_EQ(row(2), "two");
  keys(c('X') + c('Y'));  // the last line stays
  EXPECT_EQ(lines(), (Lines{"two", "three"}));
}

TEST_F(EditorKeys, DeleteLineKeepsTheBlockOnItsLines) {
  open(numberedLines(8));
  // Block 3 to 5; deleting its last line must not take line 6 into it.
  keys(c('X') + c('X') + c('K') + "B" + c('X') + c('X') + c('K') + "K" +
       c('Y'));
  EXPECT_EQ(ed.text.blockBegin, 3);
  EXPECT_EQ(ed.text.blockEnd, 4);
  EXPECT_EQ(row(6), "L6");
  EXPECT_TRUE(high(1, 6));
  keys(c('E') + c('Y'));  // inside the block: it shrinks
  EXPECT_EQ(ed.text.blockEnd, 3);
  keys(c('E') + c('Y'));  // its only line: the block is gone
  EXPECT_EQ(ed.text.blockBegin, 0);
  EXPECT_FALSE(ed.text.blockShown);
  keys(c('Q') + "R" + c('X') + c('K') + "B" + c('X') + c('K') + "K" + c('Q') +
       "R" + c('Y'));  // above the block: it moves up
  EXPECT_EQ(ed.text.blockBegin, 1);
  EXPECT_EQ(ed.text.blockEnd, 2);
}

TEST_F(EditorKeys, TabsFollowTheWordsOfTheLineAbove) {
  open({"", "    begin xyz", ""});
  keys("\t");  // first line: 8 blanks
  EXPECT_EQ(lines()[0], "        ");
  EXPECT_EQ(ed.text.column, 9);
  keys(c('O'));  // back tab on the first line: 8 back
  EXPECT_EQ(ed.text.column, 1);
  EXPECT_EQ(lines()[0], "");
  keys(c('X') + c('X') + "\t");
  EXPECT_EQ(ed.text.column, 5);
  EXPECT_EQ(lines()[2], "    ");
  keys("\tz");
  EXPECT_EQ(lines()[2], "          z");
  keys(c('O'));  // back to the start of "xyz" above
  EXPECT_EQ(ed.text.column, 11);
  EXPECT_EQ(lines()[2], "          ");
  keys(c('O'));
  EXPECT_EQ(ed.text.column, 5);
  EXPECT_EQ(lines()[2], "    ");
  keys(c('V') + c('Q') + "S" + "\t\t");  // Overwrite: the column only moves
  EXPECT_EQ(ed.text.column, 11);
  EXPECT_EQ(lines()[2], "    ");
  keys(c('O'));
  EXPECT_EQ(ed.text.column, 5);
  EXPECT_EQ(lines()[2], "    ");
  keys(c('Q') + "R" + c('D'));  // column 2 of the first line: width 1
  keys(c('O'));
  EXPECT_EQ(ed.text.column, 2);
}

TEST_F(EditorKeys, CursorKeysScrollTheScreen) {
  open(numberedLines(60));
  for (int i = 0; i < 30; ++i) extended(Key::Down);
  EXPECT_EQ(row(1), statusLine("Insert", 1, 31));
  EXPECT_EQ(row(2), "L9");
  EXPECT_EQ(row(24), "L31");
  EXPECT_EQ(row(25), "L32");
  EXPECT_EQ(cursorRow(), 24);
  keys(c('Q') + "E");
  EXPECT_EQ(cursorRow(), 3);
  EXPECT_EQ(ed.text.lineNumber, 10);
  keys(c('W'));
  EXPECT_EQ(row(2), "L8");
  EXPECT_EQ(cursorRow(), 4);
  keys(c('Z') + c('Z'));
  EXPECT_EQ(row(2), "L10");
  EXPECT_EQ(cursorRow(), 3);
  EXPECT_EQ(ed.text.lineNumber, 11);
  keys(c('Q') + "X");
  EXPECT_EQ(cursorRow(), 24);
  EXPECT_EQ(row(24), "L32");
  extended(Key::CtrlPgDn);
  EXPECT_EQ(ed.text.lineNumber, 60);
  EXPECT_EQ(row(25), "");
  extended(Key::CtrlPgUp);
  EXPECT_EQ(row(2), "L1");
  EXPECT_EQ(cursorRow(), 2);
}

TEST_F(EditorKeys, ExtendedKeysActAsTheirControlKeys) {
  struct Case {
    uint8_t scan;
    std::string same;
  };
  const Case cases[] = {
      {Key::Up, c('E')},
      {Key::Down, c('X')},
      {Key::Left, c('S')},
      {Key::Right, c('D')},
      {Key::PgUp, c('R')},
      {Key::PgDn, c('C')},
      {Key::CtrlLeft, c('A')},
      {Key::CtrlRight, c('F')},
      {Key::Ins, c('V')},
      {Key::Del, c('G')},
      {Key::Home, c('Q') + "S"},
      {Key::End, c('Q') + "D"},
      {Key::CtrlPgUp, c('Q') + "R"},
      {Key::CtrlPgDn, c('Q') + "C"},
      {Key::F7, c('K') + "B"},
      {Key::F8, c('K') + "K"},
      {Key::F1, ""},
      {Key::F9, ""},
  };
  std::vector<std::string> text(60, "alpha beta, gamma");
  const std::string start =
      std::string(30, ctrl('X')) + std::string(8, ctrl('D'));
  for (const Case& k : cases) {
    open(text);
    keys(start + k.same);
    std::vector<int> expected = {ed.text.lineNumber, ed.text.column,
                                 ed.text.row,        ed.text.blockBegin,
                                 ed.text.blockEnd,   ed.insertMode};
    std::string expectedLine = lines()[29];
    open(text);
    keys(start);
    extended(k.scan);
    std::vector<int> got = {ed.text.lineNumber, ed.text.column,
                            ed.text.row,        ed.text.blockBegin,
                            ed.text.blockEnd,   ed.insertMode};
    EXPECT_EQ(got, expected) << "scan code " << int(k.scan);
    EXPECT_EQ(lines()[29], expectedLine) << "scan code " << int(k.scan);
  }
}

TEST_F(EditorKeys, OtherControlKeysDoNothing) {
  open({"abc", "def"});
  keys(c('D') + c('X'));
  keys("\x1b" + c('B') + c('J') + c('P') + c('U') + c('\\') + c(']') + c('^') +
       c('_') + c('Q') + "Z" + c('K') + "Z" + c('K') + "1");
  EXPECT_EQ(lines(), (Lines{"abc", "def"}));
  EXPECT_EQ(ed.text.lineNumber, 2);
  EXPECT_EQ(ed.text.column, 2);
  EXPECT_EQ(wb.console.screen.bells, 0u);
}

TEST_F(EditorKeys, SecondKeyInEitherCaseOrAsControlKey) {
  for (const std::string& second : std::vector<std::string>{"b", "B", c('B')}) {
    open(numberedLines(5));
    keys(c('X') + c('K') + second);
    EXPECT_EQ(ed.text.blockBegin, 2) << int(second[0]);
  }
  // While the second key is awaited, ^K or ^Q stands at column 78.
  pushKeys(wb.console, c('K'));
  EXPECT_THROW(editorStep(ed), KeyScriptEnded);
  EXPECT_EQ(row(1).substr(77), "^K");
  open({"x"});
  pushKeys(wb.console, c('Q'));
  EXPECT_THROW(editorStep(ed), KeyScriptEnded);
  EXPECT_EQ(row(1).substr(77), "^Q");
}

TEST_F(EditorKeys, BlockIsShownDimmedAndWorkedOnByKeys) {
  open(numberedLines(6));
  keys(c('X'));
  extended(Key::F7);
  keys(c('X'));
  extended(Key::F8);
  EXPECT_TRUE(high(1, 2));
  EXPECT_FALSE(high(1, 3));
  EXPECT_FALSE(high(2, 4));
  EXPECT_TRUE(high(1, 5));
  keys(c('K') + "H");
  EXPECT_TRUE(high(1, 3));
  keys(c('K') + "h");
  EXPECT_FALSE(high(1, 3));
  keys(c('Q') + "C" + c('K') + "C");  // copy before the last line
  EXPECT_EQ(lines(), (Lines{"L1", "L2", "L3", "L4", "L5", "L2", "L3", "L6"}));
  EXPECT_EQ(row(2), "L4");  // the end of the text took the top line along
  EXPECT_EQ(row(4), "L2");
  EXPECT_TRUE(high(1, 4));
  keys(c('Q') + "K");
  EXPECT_EQ(ed.text.lineNumber, 3);
  keys(c('Q') + "R" + c('K') + "V");  // move to the start
  EXPECT_EQ(lines(), (Lines{"L2", "L3", "L1", "L4", "L5", "L2", "L3", "L6"}));
  EXPECT_FALSE(high(1, 2));
  EXPECT_FALSE(high(1, 3));
  EXPECT_TRUE(high(1, 4));
  keys(c('Q') + "C" + c('Q') + "B");
  EXPECT_EQ(ed.text.lineNumber, 1);
  keys(c('K') + "Y");
  EXPECT_EQ(lines(), (Lines{"L1", "L4", "L5", "L2", "L3", "L6"}));
  EXPECT_EQ(row(2), "L1");
  EXPECT_TRUE(high(1, 2));
  EXPECT_EQ(row(8), "");
}

TEST_F(EditorKeys, ExitWithoutSavingAsksFirst) {
  open({"keep me"});
  std::string before = readFile("T.DTX");
  keys("new ");
  pushExtendedKey(wb.console, Key::F10);
  keys("n");  // any other key: editing goes on
  EXPECT_FALSE(ed.endFlag);
  EXPECT_EQ(row(1), statusLine("Insert", 5, 1));
  EXPECT_THROW(keys(c('K') + "D"), KeyScriptEnded);  // the question waits
  EXPECT_EQ(row(1), "DRAL-Editor : Textfile wird nicht gespeichert ? (j/ )");
  open({"keep me"});
  keys("new ");
  pushExtendedKey(wb.console, Key::F10);
  keys("J");
  EXPECT_TRUE(ed.endFlag);
  EXPECT_EQ(row(1), wb.files.textName + " nicht gespeichert");
  EXPECT_EQ(readFile("T.DTX"), before);
}

TEST_F(EditorKeys, RunEditorSavesOnF2AndOpensAtTheErrorLine) {
  open(numberedLines(50));
  wb.files.editLine = 40;
  pushKeys(wb.console, "x");
  pushExtendedKey(wb.console, Key::F2);
  runEditor(wb);
  EXPECT_EQ(wb.files.editLine, 1);
  std::string expected;
  for (int i = 1; i <= 50; ++i)
    expected += (i == 40 ? "xL" : "L") + std::to_string(i) + "\r\n";
  EXPECT_EQ(readFile("T.DTX"), expected);
  EXPECT_EQ(row(1), "Speichere " + wb.files.textName);
}

TEST_F(EditorKeys, OpensOnTheErrorLine) {
  open(numberedLines(50), 40);
  EXPECT_EQ(wb.files.editLine, 1);
  EXPECT_EQ(ed.text.lineNumber, 40);
  EXPECT_EQ(cursorRow(), 24);
  EXPECT_EQ(row(24), "L40");
  EXPECT_EQ(row(1), statusLine("Insert", 1, 40));
  EXPECT_FALSE(ed.text.blockShown);
  open(numberedLines(5), 3);
  EXPECT_EQ(cursorRow(), 4);
  EXPECT_EQ(row(4), "L3");
  open(numberedLines(5), 99);  // beyond the end: the last line
  EXPECT_EQ(ed.text.lineNumber, 5);
}

TEST_F(EditorKeys, WordAndPageKeysOnTheScreen) {
  std::vector<std::string> text = numberedLines(60);
  text[0] = "alpha beta, gamma";
  open(text);
  keys(c('F'));
  EXPECT_EQ(cursorCol(), 7);
  keys(c('F'));
  EXPECT_EQ(cursorCol(), 13);
  keys(c('F'));  // the end of the line
  EXPECT_EQ(cursorCol(), 18);
  keys(c('A') + c('A'));
  EXPECT_EQ(cursorCol(), 7);
  EXPECT_EQ(row(1), statusLine("Insert", 7, 1));
  keys(c('C'));
  EXPECT_EQ(row(2), "L25");
  EXPECT_EQ(cursorRow(), 2);
  EXPECT_EQ(row(1), statusLine("Insert", 7, 25));
  keys(c('C') + c('C'));  // stops at the last line
  EXPECT_EQ(row(2), "L60");
  EXPECT_EQ(row(3), "");
  keys(c('R'));
  EXPECT_EQ(row(2), "L36");
  keys(c('R') + c('R'));
  EXPECT_EQ(row(2), "alpha beta, gamma");
  EXPECT_EQ(cursorRow(), 2);
}

TEST_F(EditorKeys, JoiningLinesKeepsTheBlockOnItsLines) {
  open(numberedLines(6));
  // Block 4 to 5; Ctrl-T at the end of line 2 takes line 3 up.
  keys(std::string(3, ctrl('X')) + c('K') + "B" + c('X') + c('K') + "K");
  keys(c('Q') + "R" + c('X') + c('Q') + "D" + c('T'));
  EXPECT_EQ(lines(), (Lines{"L1", "L2L3", "L4", "L5", "L6"}));
  EXPECT_EQ(ed.text.blockBegin, 3);
  EXPECT_EQ(ed.text.blockEnd, 4);
  EXPECT_EQ(row(4), "L4");
  EXPECT_FALSE(high(1, 4));
  EXPECT_TRUE(high(1, 6));
  // Backspace at the start of the block's first line joins it upwards.
  keys(c('X') + c('Q') + "S" + "\b");
  EXPECT_EQ(lines(), (Lines{"L1", "L2L3L4", "L5", "L6"}));
  EXPECT_EQ(ed.text.blockBegin, 2);
  EXPECT_EQ(ed.text.blockEnd, 3);
}

// Column and line number stand in the nine places from column 60; a line
// number of more than five digits takes the column's leading blanks.
TEST_F(EditorKeys, PositionFieldKeepsLongLineNumbersInside) {
  struct Case {
    int column, line;
    const char* field;
  };
  const Case cases[] = {
      {1, 1, "   1    1"},         {79, 99999, "  7999999"},
      {1, 100000, " 1 100000"},    {79, 123456, "79 123456"},
      {5, 1234567, "5 1234567"},   {79, 1234567, "  1234567"},
      {1, 123456789, "123456789"}, {1, 1234567890, "234567890"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(positionField(k.column, k.line), k.field) << k.line;
  // On the screen, with a text of that many lines.
  open(numberedLines(100001));
  keys(c('Q') + "C");  // to the end of the text
  EXPECT_EQ(ed.text.lineNumber, 100001);
  EXPECT_EQ(row(1).substr(59), " 1 100001");
}
