// The Editor's changes to the text at the cursor.
#pragma once
#include <cstdint>

struct Editor;

void typeCharacter(Editor& ed, uint8_t c);
void deleteCharacter(Editor& ed);
void backspace(Editor& ed);
void newLine(Editor& ed);    // Enter
void splitLine(Editor& ed);  // Ctrl-N: split, the cursor stays
void tabulate(Editor& ed);
void backTab(Editor& ed);
void deleteWord(Editor& ed);
void deleteCursorLine(Editor& ed);
void deleteToLineEnd(Editor& ed);
void switchMode(Editor& ed);
