// The Editor's screen: the status line on row 1 and the text on rows 2
// to 25, block lines in low intensity.
#pragma once
#include <string>
#include <string_view>

struct Editor;

void drawStatusLine(Editor& ed);
// Cursor column and line number at column 60 of the status line: the
// nine places of positionField.
void showPosition(Editor& ed);
std::string positionField(int column, int lineNumber);
void drawTextRows(Editor& ed);
void drawScreen(Editor& ed);
void placeCursor(Editor& ed);
// Row 1: the text in low intensity, the rest of the row cleared; the
// cursor stays behind the text.
void showOnStatusRow(Editor& ed, std::string_view text);
// Row 1: the question; then one key: J in either case is yes, any other
// key (an extended key read whole) is no.
bool askYes(Editor& ed, std::string_view question);
