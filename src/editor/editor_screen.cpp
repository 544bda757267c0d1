#include "editor/editor_screen.h"

#include <algorithm>
#include <string>

#include "editor/editor_state.h"
#include "platform/console.h"
#include "platform/screen.h"

void showOnStatusRow(Editor& ed, std::string_view text) {
  ScreenGrid& s = screenOf(ed);
  lowVideo(s);
  gotoXY(s, 1, 1);
  clearToEol(s);
  writeText(s, text);
  clearToEol(s);
  highVideo(s);
}

bool askYes(Editor& ed, std::string_view question) {
  showOnStatusRow(ed, question);
  Console& con = consoleOf(ed);
  uint8_t key = readKey(con);
  if (key == 0) {
    readKey(con);  // the scan code of an extended key
    return false;
  }
  return key == 'j' || key == 'J';
}

void drawStatusLine(Editor& ed) {
  showOnStatusRow(ed,
                  std::string("DRAL-Editor:  <F2> save+exit   <F10> exit ") +
                      (ed.insertMode ? "Insert" : "Overwrite"));
  showPosition(ed);
}

std::string positionField(int column, int lineNumber) {
  // Nine places: the column in four, the line number in five. A longer
  // line number takes the column's leading blanks, one blank kept between
  // the two; one that leaves no room for the column stands alone (and past
  // nine digits shows its last nine).
  std::string col = std::to_string(column);
  std::string line = std::to_string(lineNumber);
  if (line.size() <= 5)
    return std::string(4 - std::min<size_t>(4, col.size()), ' ') + col +
           std::string(5 - line.size(), ' ') + line;
  if (line.size() > 9) line = line.substr(line.size() - 9);
  std::string shown =
      col.size() + 1 + line.size() <= 9 ? col + " " + line : line;
  return std::string(9 - shown.size(), ' ') + shown;
}

void showPosition(Editor& ed) {
  ScreenGrid& s = screenOf(ed);
  std::string buf = positionField(ed.text.column, ed.text.lineNumber);
  lowVideo(s);
  gotoXY(s, 60, 1);
  writeText(s, buf);
  highVideo(s);
}

void drawTextRows(Editor& ed) {
  ScreenGrid& s = screenOf(ed);
  const EditorText& t = ed.text;
  const TextLine* line = t.topLine;
  int n = topLineNumber(t);
  for (int r = kFirstTextRow; r <= kLastTextRow; ++r) {
    bool dim = line && t.blockShown && n >= t.blockBegin && n <= t.blockEnd;
    s.high = !dim;
    gotoXY(s, 1, r);
    clearToEol(s);
    if (line) {
      // Cells are set directly so that control bytes in the text show as
      // their glyphs instead of moving the cursor.
      std::string text = getText(line);
      for (size_t i = 0; i < text.size(); ++i)
        cellAt(s, static_cast<int>(i) + 1, r) =
            Cell{static_cast<uint8_t>(text[i]), !dim};
      line = line->next;
      ++n;
    }
  }
  highVideo(s);
}

void drawScreen(Editor& ed) {
  drawStatusLine(ed);
  drawTextRows(ed);
}

void placeCursor(Editor& ed) {
  gotoXY(screenOf(ed), ed.text.column, ed.text.row);
}
