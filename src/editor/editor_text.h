// The Editor's text: a doubly linked list of lines of at most 79
// characters, each with a small store that grows with the line, and the
// cursor, the top line of the screen and the marked block (whole lines).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

constexpr int kMaxLineLength = 79;
constexpr int kFirstTextRow = 2;  // screen rows 2 to 25 show the text
constexpr int kLastTextRow = 25;

struct TextLine {
  TextLine* next = nullptr;
  TextLine* previous = nullptr;
  // 0: no store (empty line); 1: 16 bytes; 2: 30 bytes; 3: 80 bytes.
  uint8_t storeClass = 0;
  std::unique_ptr<uint8_t[]> store;  // length byte, then the characters
};

struct EditorText {
  TextLine* firstLine = nullptr;
  TextLine* lastLine = nullptr;
  TextLine* cursorLine = nullptr;
  TextLine* topLine = nullptr;  // the line in screen row 2
  int column = 1;               // 1 to 79, may lie beyond the line's end
  int lineNumber = 1;           // number of the cursor line
  int row = 2;                  // screen row of the cursor line, 2 to 25
  int blockBegin = 0;           // line numbers; 0 = not set
  int blockEnd = 0;
  bool blockShown = false;

  EditorText();  // a new text
  ~EditorText();
  EditorText(const EditorText&) = delete;
  EditorText& operator=(const EditorText&) = delete;
};

// Gives back all lines and starts again with one empty line.
void newText(EditorText& t);

// Bytes of the store of a class (0, 16, 30, 80) and the class a text of
// the length needs.
int storeBytes(int storeClass);
int storeClassFor(size_t length);
std::string getText(const TextLine* line);
int lineLength(const TextLine* line);
// Stores the text (cut to 79 characters); the store grows, never shrinks.
void setText(TextLine* line, std::string_view text);

// New empty lines: after the last line, after or before the cursor line.
TextLine* appendLine(EditorText& t);
TextLine* insertAfter(EditorText& t);
TextLine* insertBefore(EditorText& t);
// Unlinks the line and gives it back; the caller moves the cursor and the
// top line off it first. The only line of the text is never removed.
void removeLine(EditorText& t, TextLine* line);

int lineCount(const EditorText& t);
// Line number n (from 1), or null past the end.
TextLine* lineAt(const EditorText& t, int n);
int topLineNumber(const EditorText& t);
// Sets the top line row - 2 lines above the cursor line; near the start of
// the text the row shrinks instead.
void placeTopLine(EditorText& t);

// Block line numbers after a line at the cursor was inserted (+1) or
// removed (-1).
void adjustBlock(EditorText& t, int delta);
bool cursorInBlock(const EditorText& t);
int blockSize(const EditorText& t);
// Moves the cursor to line n (or the nearest end); only while the block is
// shown.
void goToLine(EditorText& t, int n);

void markBlockBegin(EditorText& t);
void markBlockEnd(EditorText& t);
void toggleBlock(EditorText& t);
void copyBlock(EditorText& t);
void moveBlock(EditorText& t);
void deleteBlock(EditorText& t);
