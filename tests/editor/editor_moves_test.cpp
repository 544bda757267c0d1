// Cursor movements: words, lines, pages and the screen.
#include "editor/editor_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace {
void fill(EditorText& t, int n) {
  setText(t.firstLine, "L1");
  for (int i = 2; i <= n; ++i) setText(appendLine(t), "L" + std::to_string(i));
}

void place(EditorText& t, int n, int row) {
  t.cursorLine = lineAt(t, n);
  t.lineNumber = n;
  t.row = row;
  placeTopLine(t);
}

// Line number, row and top line number after a movement.
struct Where {
  int line, row, top;
};

Where where(const EditorText& t) {
  EXPECT_EQ(lineAt(t, t.lineNumber), t.cursorLine);
  EXPECT_EQ(lineAt(t, topLineNumber(t)), t.topLine);
  return {t.lineNumber, t.row, topLineNumber(t)};
}
}  // namespace

TEST(EditorMoves, WordRightAndLeft) {
  struct Case {
    const char* text;
    int column, right, left;
  };
  const Case cases[] = {
      {"abc def", 1, 5, 1},
      {"abc def", 2, 5, 1},
      {"abc def", 5, 8, 1},
      {"abc def", 6, 8, 5},
      {"abc def", 12, 8, 5},
      {"  lda #$10,x", 1, 3, 1},
      {"  lda #$10,x", 3, 7, 1},
      {"  lda #$10,x", 9, 12, 7},
      {"a:=b+c;", 1, 4, 1},
      {"a:=b+c;", 6, 8, 4},
      {"", 1, 1, 1},
      {" ", 1, 2, 1},
      {"x", 5, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wordRightFrom(c.text, c.column), c.right)
        << '"' << c.text << "\" " << c.column;
    EXPECT_EQ(wordLeftFrom(c.text, c.column), c.left)
        << '"' << c.text << "\" " << c.column;
  }
  EXPECT_EQ(wordRightFrom(std::string(79, 'x'), 3), 79);
  for (char sep : std::string(" $'()*+,-./;<=>"))
    EXPECT_TRUE(isWordSeparator(sep));
  for (char other : std::string("_:#!\"&?@[]"))
    EXPECT_FALSE(isWordSeparator(other));
}

TEST(EditorMoves, LineUpAndDownScrollAtTheScreenEdges) {
  EditorText t;
  fill(t, 60);
  for (int i = 0; i < 22; ++i) lineDown(t);
  EXPECT_EQ(where(t).row, 24);
  lineDown(t);  // row 24: the screen scrolls
  EXPECT_EQ(where(t).line, 24);
  EXPECT_EQ(t.row, 24);
  EXPECT_EQ(topLineNumber(t), 2);
  for (int i = 0; i < 21; ++i) lineUp(t);
  EXPECT_EQ(t.row, 3);
  lineUp(t);  // row 3: the top line follows while there is one above
  EXPECT_EQ(where(t).line, 2);
  EXPECT_EQ(t.row, 3);
  EXPECT_EQ(topLineNumber(t), 1);
  lineUp(t);
  EXPECT_EQ(where(t).row, 2);
  lineUp(t);  // first line: nothing
  EXPECT_EQ(where(t).line, 1);
  endOfText(t);
  lineDown(t);
  EXPECT_EQ(where(t).line, 60);
}

TEST(EditorMoves, Pages) {
  EditorText t;
  fill(t, 60);
  place(t, 5, 6);
  pageDown(t);
  EXPECT_EQ(where(t).line, 29);
  EXPECT_EQ(t.row, 6);
  pageDown(t);
  pageDown(t);  // stops at the last line
  Where w = where(t);
  EXPECT_EQ(w.line, 60);
  EXPECT_EQ(w.row, 6);
  pageUp(t);
  EXPECT_EQ(where(t).line, 36);
  place(t, 10, 8);  // top line 4
  pageUp(t);        // the top line stops at the first line
  w = where(t);
  EXPECT_EQ(w.line, 1);
  EXPECT_EQ(w.row, 2);
  place(t, 20, 5);
  pageUp(t);
  w = where(t);
  EXPECT_EQ(w.line, 1);
  EXPECT_EQ(w.top, 1);
}

TEST(EditorMoves, ScrollOneLineAboveOrBelow) {
  EditorText t;
  fill(t, 60);
  place(t, 30, 10);
  scrollLineAbove(t);
  EXPECT_EQ(where(t).line, 30);
  EXPECT_EQ(t.row, 11);
  place(t, 30, 24);
  scrollLineAbove(t);  // the cursor goes with the screen
  EXPECT_EQ(where(t).line, 29);
  EXPECT_EQ(t.row, 24);
  place(t, 5, 6);
  scrollLineBelow(t);
  EXPECT_EQ(where(t).row, 5);
  place(t, 5, 3);
  scrollLineBelow(t);
  EXPECT_EQ(where(t).line, 6);
  EXPECT_EQ(t.row, 3);
  place(t, 5, 2);
  scrollLineBelow(t);
  EXPECT_EQ(where(t).line, 6);
  EXPECT_EQ(t.row, 2);
  place(t, 1, 2);
  scrollLineAbove(t);  // top line is the first: nothing
  EXPECT_EQ(where(t).row, 2);
  endOfText(t);
  int row = t.row;
  scrollLineBelow(t);  // last line: nothing
  EXPECT_EQ(where(t).row, row);
}

TEST(EditorMoves, ScreenTextAndLineEnds) {
  EditorText t;
  fill(t, 60);
  place(t, 20, 10);
  topOfScreen(t);
  EXPECT_EQ(where(t).line, 13);
  EXPECT_EQ(t.row, 3);
  bottomOfScreen(t);
  EXPECT_EQ(where(t).line, 34);
  EXPECT_EQ(t.row, 24);
  t.column = 9;
  endOfText(t);
  EXPECT_EQ(where(t).line, 60);
  EXPECT_EQ(t.column, 1);
  EXPECT_EQ(t.row, 24);
  bottomOfScreen(t);
  EXPECT_EQ(where(t).line, 60);
  startOfText(t);
  Where w = where(t);
  EXPECT_EQ(w.line, 1);
  EXPECT_EQ(w.row, 2);
  setText(t.cursorLine, "abcdef");
  endOfLine(t);
  EXPECT_EQ(t.column, 7);
  startOfLine(t);
  EXPECT_EQ(t.column, 1);
  setText(t.cursorLine, std::string(79, 'x'));
  endOfLine(t);
  EXPECT_EQ(t.column, 79);
  columnRight(t);
  EXPECT_EQ(t.column, 79);
  t.column = 1;
  columnLeft(t);
  EXPECT_EQ(t.column, 1);
}
