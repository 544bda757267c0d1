// The line list, the line stores and the block arithmetic.
#include "editor/editor_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
void fill(EditorText& t, int n) {
  setText(t.firstLine, "L1");
  for (int i = 2; i <= n; ++i) setText(appendLine(t), "L" + std::to_string(i));
}

// Puts the cursor on line n at the given screen row.
void place(EditorText& t, int n, int row) {
  t.cursorLine = lineAt(t, n);
  t.lineNumber = n;
  t.row = row;
  placeTopLine(t);
  ASSERT_EQ(t.row, row);
}

void showBlock(EditorText& t, int begin, int end) {
  t.blockBegin = begin;
  t.blockEnd = end;
  t.blockShown = true;
}

std::vector<std::string> texts(const EditorText& t) {
  std::vector<std::string> out;
  for (const TextLine* l = t.firstLine; l; l = l->next)
    out.push_back(getText(l));
  return out;
}

// The links run both ways and the cursor, top line and row agree.
void expectConsistent(const EditorText& t) {
  EXPECT_EQ(t.firstLine->previous, nullptr);
  EXPECT_EQ(t.lastLine->next, nullptr);
  for (const TextLine* l = t.firstLine; l->next; l = l->next)
    EXPECT_EQ(l->next->previous, l);
  EXPECT_EQ(lineAt(t, t.lineNumber), t.cursorLine);
  EXPECT_GE(t.row, 2);
  EXPECT_LE(t.row, 25);
  EXPECT_EQ(lineAt(t, topLineNumber(t)), t.topLine);
}

using Lines = std::vector<std::string>;
}  // namespace

TEST(EditorText, NewTextIsOneEmptyLine) {
  EditorText t;
  EXPECT_EQ(t.firstLine, t.lastLine);
  EXPECT_EQ(t.cursorLine, t.firstLine);
  EXPECT_EQ(t.topLine, t.firstLine);
  EXPECT_EQ(getText(t.firstLine), "");
  EXPECT_EQ(t.column, 1);
  EXPECT_EQ(t.lineNumber, 1);
  EXPECT_EQ(t.row, 2);
  EXPECT_FALSE(t.blockShown);
}

TEST(EditorText, StoreGrowsWithTheLineAndNeverShrinks) {
  struct Case {
    size_t length;
    int storeClass;
    int bytes;
  };
  for (const Case& c :
       {Case{0, 0, 0}, Case{1, 1, 16}, Case{15, 1, 16}, Case{16, 2, 30},
        Case{29, 2, 30}, Case{30, 3, 80}, Case{79, 3, 80}}) {
    TextLine line;
    setText(&line, std::string(c.length, 'x'));
    EXPECT_EQ(line.storeClass, c.storeClass) << c.length;
    EXPECT_EQ(storeBytes(line.storeClass), c.bytes) << c.length;
    EXPECT_EQ(lineLength(&line), static_cast<int>(c.length));
  }
  TextLine line;
  setText(&line, std::string(15, 'a'));
  EXPECT_EQ(line.storeClass, 1);
  setText(&line, std::string(16, 'b'));
  EXPECT_EQ(line.storeClass, 2);
  setText(&line, std::string(15, 'c'));
  EXPECT_EQ(line.storeClass, 2);
  EXPECT_EQ(getText(&line), std::string(15, 'c'));
  setText(&line, "");
  EXPECT_EQ(getText(&line), "");
  setText(&line, std::string(100, 'd'));
  EXPECT_EQ(getText(&line), std::string(79, 'd'));
}

TEST(EditorText, InsertAndRemoveKeepTheEndsOfTheList) {
  EditorText t;
  fill(t, 3);
  place(t, 1, 2);
  setText(insertBefore(t), "new first");
  EXPECT_EQ(getText(t.firstLine), "new first");
  place(t, 4, 5);
  setText(insertAfter(t), "new last");
  EXPECT_EQ(getText(t.lastLine), "new last");
  EXPECT_EQ(texts(t), (Lines{"new first", "L1", "L2", "L3", "new last"}));
  removeLine(t, t.firstLine);
  removeLine(t, t.lastLine);
  EXPECT_EQ(texts(t), (Lines{"L1", "L2", "L3"}));
  place(t, 1, 2);
  expectConsistent(t);
}

TEST(EditorText, AdjustBlockForLinesAtTheCursor) {
  struct Case {
    int begin, end, line, delta, newBegin, newEnd;
  };
  const Case cases[] = {
      {5, 7, 3, +1, 6, 8},  // above the block: it moves
      {5, 7, 5, +1, 5, 8},  // inside: it grows
      {5, 7, 6, +1, 5, 8},
      {5, 7, 7, +1, 5, 7},  // after the last block line: no change
      {5, 7, 9, +1, 5, 7},  // below
      {5, 7, 3, -1, 4, 6},
      {5, 7, 6, -1, 5, 6},
      {0, 0, 3, +1, 0, 0},  // no block
      {5, 0, 3, +1, 6, 0},  // end not set stays unset
  };
  for (const Case& c : cases) {
    EditorText t;
    t.blockBegin = c.begin;
    t.blockEnd = c.end;
    t.lineNumber = c.line;
    adjustBlock(t, c.delta);
    EXPECT_EQ(t.blockBegin, c.newBegin)
        << c.begin << "-" << c.end << " @" << c.line;
    EXPECT_EQ(t.blockEnd, c.newEnd)
        << c.begin << "-" << c.end << " @" << c.line;
  }
}

TEST(EditorText, MarkingAndToggling) {
  EditorText t;
  fill(t, 9);
  place(t, 5, 6);
  markBlockEnd(t);
  EXPECT_FALSE(t.blockShown);  // no begin yet
  place(t, 3, 4);
  markBlockBegin(t);
  EXPECT_TRUE(t.blockShown);
  EXPECT_TRUE(cursorInBlock(t));
  toggleBlock(t);
  EXPECT_FALSE(t.blockShown);
  toggleBlock(t);
  EXPECT_TRUE(t.blockShown);
  place(t, 7, 8);
  markBlockBegin(t);  // begin after end
  EXPECT_FALSE(t.blockShown);
  toggleBlock(t);
  EXPECT_FALSE(t.blockShown);
}

TEST(EditorText, CopyBlockBeforeTheCursor) {
  EditorText t;
  fill(t, 6);
  showBlock(t, 4, 6);
  place(t, 2, 3);
  copyBlock(t);  // the cursor above the block: the block moves down by 3
  EXPECT_EQ(texts(t),
            (Lines{"L1", "L4", "L5", "L6", "L2", "L3", "L4", "L5", "L6"}));
  EXPECT_EQ(getText(t.cursorLine), "L4");
  EXPECT_EQ(t.lineNumber, 2);
  EXPECT_EQ(t.blockBegin, 7);
  EXPECT_EQ(t.blockEnd, 9);
  expectConsistent(t);

  EditorText u;
  fill(u, 4);
  showBlock(u, 1, 2);
  place(u, 4, 2);  // the cursor line at the top of the screen
  copyBlock(u);
  EXPECT_EQ(texts(u), (Lines{"L1", "L2", "L3", "L1", "L2", "L4"}));
  EXPECT_EQ(u.blockBegin, 1);
  EXPECT_EQ(u.blockEnd, 2);
  EXPECT_EQ(u.topLine, u.cursorLine);
  expectConsistent(u);
}

TEST(EditorText, CopyAndMoveNeedAShownBlockAndTheCursorOutside) {
  for (auto op : {copyBlock, moveBlock}) {
    EditorText t;
    fill(t, 5);
    showBlock(t, 2, 4);
    place(t, 3, 4);  // inside
    op(t);
    EXPECT_EQ(texts(t), (Lines{"L1", "L2", "L3", "L4", "L5"}));
    t.blockShown = false;
    place(t, 5, 6);
    op(t);
    EXPECT_EQ(texts(t), (Lines{"L1", "L2", "L3", "L4", "L5"}));
  }
}

TEST(EditorText, MoveBlockDownAndUp) {
  EditorText t;
  fill(t, 6);
  showBlock(t, 1, 2);
  place(t, 5, 6);
  moveBlock(t);
  EXPECT_EQ(texts(t), (Lines{"L3", "L4", "L1", "L2", "L5", "L6"}));
  EXPECT_EQ(getText(t.cursorLine), "L1");
  EXPECT_EQ(t.lineNumber, 3);
  EXPECT_EQ(t.row, 4);  // the block was on the screen
  EXPECT_EQ(t.blockBegin, 3);
  EXPECT_EQ(t.blockEnd, 4);
  EXPECT_TRUE(t.blockShown);
  expectConsistent(t);

  EditorText u;
  fill(u, 6);
  showBlock(u, 5, 6);
  place(u, 2, 3);
  moveBlock(u);
  EXPECT_EQ(texts(u), (Lines{"L1", "L5", "L6", "L2", "L3", "L4"}));
  EXPECT_EQ(u.lineNumber, 2);
  EXPECT_EQ(u.row, 3);
  EXPECT_EQ(u.blockBegin, 2);
  EXPECT_EQ(u.blockEnd, 3);
  expectConsistent(u);
}

TEST(EditorText, MoveBlockThatHoldsTheTopLine) {
  EditorText t;
  fill(t, 40);
  place(t, 20, 8);  // top line 14
  showBlock(t, 12, 16);
  moveBlock(t);
  EXPECT_EQ(t.lineNumber, 15);
  EXPECT_EQ(getText(t.cursorLine), "L12");
  EXPECT_EQ(t.row, 3);
  EXPECT_EQ(getText(t.topLine), "L19");
  EXPECT_EQ(t.blockBegin, 15);
  EXPECT_EQ(t.blockEnd, 19);
  expectConsistent(t);

  EditorText u;  // a block far above the screen: the row stays
  fill(u, 40);
  place(u, 30, 5);
  showBlock(u, 2, 4);
  moveBlock(u);
  EXPECT_EQ(u.lineNumber, 27);
  EXPECT_EQ(u.row, 5);
  expectConsistent(u);
}

TEST(EditorText, DeleteBlock) {
  EditorText whole;
  fill(whole, 3);
  showBlock(whole, 1, 3);
  place(whole, 2, 3);
  deleteBlock(whole);
  EXPECT_EQ(texts(whole), (Lines{""}));
  EXPECT_EQ(whole.blockBegin, 0);
  EXPECT_EQ(whole.blockEnd, 0);
  EXPECT_FALSE(whole.blockShown);
  expectConsistent(whole);

  EditorText start;
  fill(start, 5);
  showBlock(start, 1, 2);
  place(start, 4, 5);
  deleteBlock(start);
  EXPECT_EQ(texts(start), (Lines{"L3", "L4", "L5"}));
  EXPECT_EQ(getText(start.cursorLine), "L3");
  EXPECT_EQ(start.lineNumber, 1);
  EXPECT_EQ(start.row, 2);
  expectConsistent(start);

  EditorText middle;
  fill(middle, 6);
  showBlock(middle, 3, 4);
  place(middle, 6, 7);
  deleteBlock(middle);
  EXPECT_EQ(texts(middle), (Lines{"L1", "L2", "L5", "L6"}));
  EXPECT_EQ(getText(middle.cursorLine), "L2");
  EXPECT_EQ(middle.lineNumber, 2);
  EXPECT_FALSE(middle.blockShown);
  expectConsistent(middle);

  EditorText hidden;
  fill(hidden, 3);
  hidden.blockBegin = 1;
  hidden.blockEnd = 2;
  deleteBlock(hidden);
  EXPECT_EQ(texts(hidden).size(), 3u);
}

TEST(EditorText, GoToLineScrollsWithinRows3To24) {
  EditorText t;
  fill(t, 100);
  goToLine(t, 50);  // only while the block is shown
  EXPECT_EQ(t.lineNumber, 1);
  t.blockShown = true;
  goToLine(t, 50);
  EXPECT_EQ(t.lineNumber, 50);
  EXPECT_EQ(t.row, 24);
  expectConsistent(t);
  t.column = 7;
  goToLine(t, 40);
  EXPECT_EQ(t.row, 14);
  EXPECT_EQ(t.column, 1);
  expectConsistent(t);
  goToLine(t, 20);
  EXPECT_EQ(t.row, 3);
  expectConsistent(t);
  goToLine(t, 500);
  EXPECT_EQ(t.lineNumber, 100);
  expectConsistent(t);
  goToLine(t, -4);
  EXPECT_EQ(t.lineNumber, 1);
  EXPECT_EQ(t.row, 2);
  expectConsistent(t);
}
