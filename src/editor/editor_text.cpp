#include "editor/editor_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int kStoreBytes[] = {0, 16, 30, 80};

void freeLines(TextLine* line) {
  while (line) {
    TextLine* next = line->next;
    delete line;
    line = next;
  }
}

// Links a chain of lines (first..last, already linked among themselves)
// directly before the line `before`.
void linkBefore(EditorText& t, TextLine* before, TextLine* first,
                TextLine* last) {
  first->previous = before->previous;
  last->next = before;
  if (before->previous)
    before->previous->next = first;
  else
    t.firstLine = first;
  before->previous = last;
}

// Takes a chain of lines out of the list without giving it back.
void unlinkChain(EditorText& t, TextLine* first, TextLine* last) {
  if (first->previous)
    first->previous->next = last->next;
  else
    t.firstLine = last->next;
  if (last->next)
    last->next->previous = first->previous;
  else
    t.lastLine = first->previous;
  first->previous = nullptr;
  last->next = nullptr;
}

bool blockValid(const EditorText& t) {
  return t.blockBegin >= 1 && t.blockEnd >= t.blockBegin &&
         lineAt(t, t.blockEnd) != nullptr;
}

void clearBlock(EditorText& t) {
  t.blockBegin = t.blockEnd = 0;
  t.blockShown = false;
}
}  // namespace

EditorText::EditorText() { newText(*this); }

EditorText::~EditorText() { freeLines(firstLine); }

void newText(EditorText& t) {
  freeLines(t.firstLine);
  TextLine* line = new TextLine;
  t.firstLine = t.lastLine = t.cursorLine = t.topLine = line;
  t.column = 1;
  t.lineNumber = 1;
  t.row = kFirstTextRow;
  clearBlock(t);
}

int storeBytes(int storeClass) { return kStoreBytes[storeClass & 3]; }

int storeClassFor(size_t length) {
  if (length == 0) return 0;
  if (length <= 15) return 1;
  if (length <= 29) return 2;
  return 3;
}

std::string getText(const TextLine* line) {
  if (line->storeClass == 0) return {};
  return std::string(reinterpret_cast<const char*>(line->store.get() + 1),
                     line->store[0]);
}

int lineLength(const TextLine* line) {
  return line->storeClass == 0 ? 0 : line->store[0];
}

void setText(TextLine* line, std::string_view text) {
  if (text.size() > kMaxLineLength) text = text.substr(0, kMaxLineLength);
  int needed = storeClassFor(text.size());
  if (line->storeClass < needed) {
    line->store = std::make_unique<uint8_t[]>(storeBytes(needed));
    line->storeClass = static_cast<uint8_t>(needed);
  }
  if (line->storeClass == 0) return;
  line->store[0] = static_cast<uint8_t>(text.size());
  std::memcpy(line->store.get() + 1, text.data(), text.size());
}

TextLine* appendLine(EditorText& t) {
  TextLine* line = new TextLine;
  line->previous = t.lastLine;
  t.lastLine->next = line;
  t.lastLine = line;
  return line;
}

TextLine* insertAfter(EditorText& t) {
  if (!t.cursorLine->next) return appendLine(t);
  TextLine* line = new TextLine;
  linkBefore(t, t.cursorLine->next, line, line);
  return line;
}

TextLine* insertBefore(EditorText& t) {
  TextLine* line = new TextLine;
  linkBefore(t, t.cursorLine, line, line);
  return line;
}

void removeLine(EditorText& t, TextLine* line) {
  if (t.firstLine == t.lastLine) return;
  unlinkChain(t, line, line);
  delete line;
}

int lineCount(const EditorText& t) {
  int n = 0;
  for (const TextLine* l = t.firstLine; l; l = l->next) ++n;
  return n;
}

TextLine* lineAt(const EditorText& t, int n) {
  if (n < 1) return nullptr;
  TextLine* l = t.firstLine;
  while (l && --n > 0) l = l->next;
  return l;
}

int topLineNumber(const EditorText& t) {
  return t.lineNumber - t.row + kFirstTextRow;
}

void placeTopLine(EditorText& t) {
  t.row = std::clamp(t.row, kFirstTextRow, kLastTextRow);
  TextLine* top = t.cursorLine;
  int above = 0;
  while (above < t.row - kFirstTextRow && top->previous) {
    top = top->previous;
    ++above;
  }
  t.topLine = top;
  t.row = kFirstTextRow + above;
}

void adjustBlock(EditorText& t, int delta) {
  // A number of 0 means "not set" and stays so.
  if (t.lineNumber < t.blockBegin) {
    t.blockBegin += delta;
    if (t.blockEnd != 0) t.blockEnd += delta;
  } else if (t.lineNumber >= t.blockBegin && t.lineNumber < t.blockEnd) {
    t.blockEnd += delta;
  }
}

bool cursorInBlock(const EditorText& t) {
  return t.lineNumber >= t.blockBegin && t.lineNumber <= t.blockEnd;
}

int blockSize(const EditorText& t) { return t.blockEnd - t.blockBegin + 1; }

void goToLine(EditorText& t, int n) {
  if (!t.blockShown) return;
  n = std::max(n, 1);
  while (t.lineNumber > n && t.cursorLine->previous) {
    t.cursorLine = t.cursorLine->previous;
    --t.lineNumber;
    if (t.row > 3 || !t.topLine->previous)
      --t.row;
    else
      t.topLine = t.topLine->previous;
  }
  while (t.lineNumber < n && t.cursorLine->next) {
    t.cursorLine = t.cursorLine->next;
    ++t.lineNumber;
    if (t.row < 24)
      ++t.row;
    else
      t.topLine = t.topLine->next;
  }
  if (t.cursorLine == t.firstLine) {
    t.row = kFirstTextRow;
    t.topLine = t.firstLine;
  }
  t.column = 1;
}

void markBlockBegin(EditorText& t) {
  t.blockBegin = t.lineNumber;
  t.blockShown = t.blockEnd >= t.blockBegin && t.blockEnd != 0;
}

void markBlockEnd(EditorText& t) {
  t.blockEnd = t.lineNumber;
  t.blockShown = t.blockEnd >= t.blockBegin && t.blockBegin != 0;
}

void toggleBlock(EditorText& t) {
  if (t.blockBegin != 0 && t.blockEnd != 0 && t.blockEnd >= t.blockBegin)
    t.blockShown = !t.blockShown;
}

void copyBlock(EditorText& t) {
  if (!t.blockShown || cursorInBlock(t) || !blockValid(t)) return;
  std::vector<std::string> texts;
  TextLine* l = lineAt(t, t.blockBegin);
  for (int n = t.blockBegin; n <= t.blockEnd; ++n, l = l->next)
    texts.push_back(getText(l));
  TextLine* firstCopy = nullptr;
  for (const std::string& text : texts) {
    TextLine* copy = insertBefore(t);
    setText(copy, text);
    if (!firstCopy) firstCopy = copy;
  }
  t.cursorLine = firstCopy;
  if (t.lineNumber < t.blockBegin) {
    t.blockBegin += static_cast<int>(texts.size());
    t.blockEnd += static_cast<int>(texts.size());
  }
  placeTopLine(t);
}

void moveBlock(EditorText& t) {
  if (!t.blockShown || cursorInBlock(t) || !blockValid(t)) return;
  int size = blockSize(t);
  int top = topLineNumber(t);
  TextLine* first = lineAt(t, t.blockBegin);
  TextLine* last = lineAt(t, t.blockEnd);
  unlinkChain(t, first, last);
  linkBefore(t, t.cursorLine, first, last);
  if (t.blockEnd < t.lineNumber) {
    t.lineNumber -= size;
    if (t.blockBegin >= top)
      t.row -= size;  // the block was on the screen
    else if (t.blockEnd >= top)
      t.row = 3;  // the top line was part of the block
  }
  t.cursorLine = first;
  t.blockBegin = t.lineNumber;
  t.blockEnd = t.lineNumber + size - 1;
  placeTopLine(t);
}

void deleteBlock(EditorText& t) {
  if (!t.blockShown || !blockValid(t)) return;
  TextLine* first = lineAt(t, t.blockBegin);
  TextLine* last = lineAt(t, t.blockEnd);
  if (first == t.firstLine && last == t.lastLine) {
    newText(t);
    return;
  }
  if (first == t.firstLine) {
    TextLine* after = last->next;
    unlinkChain(t, first, last);
    t.cursorLine = t.topLine = after;
    t.lineNumber = 1;
    t.row = kFirstTextRow;
    t.column = 1;
  } else {
    goToLine(t, t.blockBegin - 1);
    unlinkChain(t, first, last);
  }
  freeLines(first);
  clearBlock(t);
}
