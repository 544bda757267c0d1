#include "editor/editor_moves.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kScreenLines = 24;
}

bool isWordSeparator(unsigned char c) {
  return std::string_view(" $'()*+,-./;<=>").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

int wordRightFrom(std::string_view text, int column) {
  int len = static_cast<int>(text.size());
  int pos = column;
  while (pos <= len && !isWordSeparator(text[pos - 1])) ++pos;
  while (pos <= len && isWordSeparator(text[pos - 1])) ++pos;
  return std::min({pos, len + 1, kMaxLineLength});
}

int wordLeftFrom(std::string_view text, int column) {
  int len = static_cast<int>(text.size());
  int pos = std::min(column, len);
  if (text != " ") --pos;
  while (pos >= 1 && isWordSeparator(text[pos - 1])) --pos;
  while (pos >= 1 && !isWordSeparator(text[pos - 1])) --pos;
  // pos is the separator before the word, or 0 at the start of the line.
  return std::max(pos + 1, 1);
}

void lineUp(EditorText& t) {
  if (!t.cursorLine->previous) return;
  t.cursorLine = t.cursorLine->previous;
  --t.lineNumber;
  if (t.row <= 3 && t.topLine->previous)
    t.topLine = t.topLine->previous;  // the screen scrolls, the row stays
  else
    --t.row;
}

void lineDown(EditorText& t) {
  if (!t.cursorLine->next) return;
  t.cursorLine = t.cursorLine->next;
  ++t.lineNumber;
  if (t.row >= 24)
    t.topLine = t.topLine->next;
  else
    ++t.row;
}

void pageDown(EditorText& t) {
  for (int i = 0; i < kScreenLines && t.cursorLine->next; ++i) {
    t.cursorLine = t.cursorLine->next;
    t.topLine = t.topLine->next;
    ++t.lineNumber;
  }
}

void pageUp(EditorText& t) {
  int top = topLineNumber(t);
  for (int i = 0; i < kScreenLines && t.cursorLine->previous; ++i) {
    t.cursorLine = t.cursorLine->previous;
    --t.lineNumber;
    if (t.topLine->previous) {
      t.topLine = t.topLine->previous;
      --top;
    }
  }
  t.row = t.lineNumber - top + kFirstTextRow;
}

void scrollLineAbove(EditorText& t) {
  if (!t.topLine->previous) return;
  t.topLine = t.topLine->previous;
  if (t.row >= 24) {
    t.cursorLine = t.cursorLine->previous;
    --t.lineNumber;
  } else {
    ++t.row;
  }
}

void scrollLineBelow(EditorText& t) {
  if (!t.cursorLine->next) return;
  t.topLine = t.topLine->next;
  if (t.row <= 3) {
    t.cursorLine = t.cursorLine->next;
    ++t.lineNumber;
  } else {
    --t.row;
  }
}

void startOfText(EditorText& t) {
  t.cursorLine = t.topLine = t.firstLine;
  t.column = 1;
  t.lineNumber = 1;
  t.row = kFirstTextRow;
}

void endOfText(EditorText& t) {
  while (t.cursorLine->next) {
    t.cursorLine = t.cursorLine->next;
    t.topLine = t.topLine->next;
    ++t.lineNumber;
  }
  t.column = 1;
}

void topOfScreen(EditorText& t) {
  while (t.row > 3) {
    t.cursorLine = t.cursorLine->previous;
    --t.lineNumber;
    --t.row;
  }
}

void bottomOfScreen(EditorText& t) {
  while (t.row < 24 && t.cursorLine->next) {
    t.cursorLine = t.cursorLine->next;
    ++t.lineNumber;
    ++t.row;
  }
}

void startOfLine(EditorText& t) { t.column = 1; }

void endOfLine(EditorText& t) {
  t.column = std::min(lineLength(t.cursorLine) + 1, kMaxLineLength);
}

void columnRight(EditorText& t) {
  t.column = std::min(t.column + 1, kMaxLineLength);
}

void columnLeft(EditorText& t) { t.column = std::max(t.column - 1, 1); }

void wordRight(EditorText& t) {
  t.column = wordRightFrom(getText(t.cursorLine), t.column);
}

void wordLeft(EditorText& t) {
  t.column = wordLeftFrom(getText(t.cursorLine), t.column);
}

void toBlockBegin(EditorText& t) { goToLine(t, t.blockBegin); }

void toBlockEnd(EditorText& t) { goToLine(t, t.blockEnd); }
