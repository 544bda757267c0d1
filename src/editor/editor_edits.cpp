#include "editor/editor_edits.h"

#include <algorithm>
#include <string>

#include "editor/editor_moves.h"
#include "editor/editor_state.h"

namespace {
// The line is split at the cursor column; the rest goes to a new line
// after it.
void splitAtCursor(EditorText& t) {
  std::string text = getText(t.cursorLine);
  std::string rest;
  if (t.column - 1 < static_cast<int>(text.size())) {
    rest = text.substr(t.column - 1);
    text.resize(t.column - 1);
  }
  TextLine* line = insertAfter(t);
  setText(t.cursorLine, text);
  setText(line, rest);
  adjustBlock(t, +1);
}

void eraseColumns(EditorText& t, int from, int to) {
  std::string text = getText(t.cursorLine);
  int len = static_cast<int>(text.size());
  if (from > len) return;
  text.erase(from - 1, std::min(to, len + 1) - from);
  setText(t.cursorLine, text);
}

// Appends the next line to the cursor line (its text starting at the
// cursor column when the cursor stands beyond the end) and removes it.
void joinNextLine(EditorText& t) {
  TextLine* next = t.cursorLine->next;
  std::string text = getText(t.cursorLine);
  if (static_cast<int>(text.size()) < t.column - 1)
    text.resize(t.column - 1, ' ');
  setText(t.cursorLine, text + getText(next));
  removeLine(t, next);
  adjustBlock(t, -1);
}
}  // namespace

void typeCharacter(Editor& ed, uint8_t c) {
  EditorText& t = ed.text;
  std::string text = getText(t.cursorLine);
  size_t col = t.column;
  if (text.size() < col) {
    // Blanks up to the column; in Insert mode the new character takes the
    // column's place itself.
    text.resize(ed.insertMode ? col - 1 : col, ' ');
  } else {
    while (text.size() > col && text.back() == ' ') text.pop_back();
  }
  if (ed.insertMode) {
    if (text.size() >= kMaxLineLength && t.column != kMaxLineLength) {
      beep(ed);
      return;
    }
    text.insert(col - 1, 1, static_cast<char>(c));
  } else {
    text[col - 1] = static_cast<char>(c);
  }
  setText(t.cursorLine, text);  // a 79th character falls off the end
  t.column = std::min(t.column + 1, kMaxLineLength);
}

void deleteCharacter(Editor& ed) {
  eraseColumns(ed.text, ed.text.column, ed.text.column + 1);
}

void backspace(Editor& ed) {
  EditorText& t = ed.text;
  if (t.column >= 2) {
    --t.column;
    deleteCharacter(ed);
    return;
  }
  TextLine* line = t.cursorLine;
  TextLine* before = line->previous;
  if (!before || lineLength(before) + lineLength(line) >= 80) {
    beep(ed);
    return;
  }
  lineUp(t);
  t.column = std::min(lineLength(before) + 1, kMaxLineLength);
  setText(before, getText(before) + getText(line));
  removeLine(t, line);
  adjustBlock(t, -1);
}

void newLine(Editor& ed) {
  if (ed.insertMode) splitAtCursor(ed.text);
  lineDown(ed.text);
  ed.text.column = 1;
}

void splitLine(Editor& ed) { splitAtCursor(ed.text); }

void tabulate(Editor& ed) {
  EditorText& t = ed.text;
  int width = 8;
  if (t.cursorLine != t.firstLine)
    width = wordRightFrom(getText(t.cursorLine->previous), t.column) - t.column;
  if (width <= 0) return;
  if (!ed.insertMode) {
    t.column = std::min(t.column + width, kMaxLineLength);
    return;
  }
  for (int i = 0; i < width; ++i) typeCharacter(ed, ' ');
}

void backTab(Editor& ed) {
  EditorText& t = ed.text;
  int old = t.column;
  int target = old;
  if (t.cursorLine == t.firstLine) {
    int width = std::min(8, old - 1);
    if (width > 1) target = old - width;
  } else {
    target = wordLeftFrom(getText(t.cursorLine->previous), old);
  }
  if (target >= old) return;
  if (ed.insertMode) eraseColumns(t, target, old);
  t.column = target;
}

void deleteWord(Editor& ed) {
  EditorText& t = ed.text;
  std::string text = getText(t.cursorLine);
  int len = static_cast<int>(text.size());
  if (t.column < len) {
    eraseColumns(t, t.column, wordRightFrom(text, t.column));
  } else if (t.cursorLine->next &&
             t.column + lineLength(t.cursorLine->next) < 80) {
    joinNextLine(t);
  } else {
    beep(ed);
  }
}

void deleteCursorLine(Editor& ed) {
  EditorText& t = ed.text;
  TextLine* line = t.cursorLine;
  if (!line->next) return;
  if (t.blockEnd != 0 && t.lineNumber == t.blockEnd &&
      t.blockBegin <= t.lineNumber) {
    // The block's last line goes: the block ends one line earlier (and
    // is gone if that was its only line).
    if (--t.blockEnd < t.blockBegin) {
      t.blockBegin = t.blockEnd = 0;
      t.blockShown = false;
    }
  } else {
    adjustBlock(t, -1);
  }
  t.cursorLine = line->next;
  if (t.topLine == line) t.topLine = line->next;
  removeLine(t, line);
  t.column = 1;
}

void deleteToLineEnd(Editor& ed) {
  eraseColumns(ed.text, ed.text.column, kMaxLineLength + 1);
}

void switchMode(Editor& ed) { ed.insertMode = !ed.insertMode; }
