// Search from the cursor without regard to the case of a to z, replace
// one occurrence on confirmation, and repeat.
#pragma once
#include <string_view>

#include "editor/editor_text.h"

struct Editor;

struct TextHit {
  TextLine* line = nullptr;
  int lineNumber = 0;
  int position = 0;  // column of the first character found
};

// Looks for the text from the cursor on: in the cursor line from the
// cursor column (the whole line at column 1), then in the lines after it.
bool findText(const EditorText& t, std::string_view what, TextHit& hit);
// Cursor and top line move down together to the line of the hit.
void moveToHit(EditorText& t, const TextHit& hit);

void searchCommand(Editor& ed);   // Ctrl-Q F
void replaceCommand(Editor& ed);  // Ctrl-Q A
void repeatCommand(Editor& ed);   // Ctrl-L
