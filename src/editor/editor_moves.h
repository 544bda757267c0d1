// Cursor movements of the Editor on its text; none of them changes a line.
#pragma once
#include <string_view>

#include "editor/editor_text.h"

// The blank and $ ' ( ) * + , - . / ; < = >
bool isWordSeparator(unsigned char c);
// Column of the start of the next word, at most length + 1 (and 79).
int wordRightFrom(std::string_view text, int column);
// Column of the start of the word before the column.
int wordLeftFrom(std::string_view text, int column);

void lineUp(EditorText& t);
void lineDown(EditorText& t);
void pageUp(EditorText& t);
void pageDown(EditorText& t);
void scrollLineAbove(EditorText& t);  // one more line above (Ctrl-W)
void scrollLineBelow(EditorText& t);  // one more line below (Ctrl-Z)
void startOfText(EditorText& t);
void endOfText(EditorText& t);
void topOfScreen(EditorText& t);
void bottomOfScreen(EditorText& t);
void startOfLine(EditorText& t);
void endOfLine(EditorText& t);
void columnRight(EditorText& t);
void columnLeft(EditorText& t);
void wordRight(EditorText& t);
void wordLeft(EditorText& t);
void toBlockBegin(EditorText& t);
void toBlockEnd(EditorText& t);
