#include "editor/editor_search.h"

#include <algorithm>
#include <optional>
#include <string>

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "platform/ascii.h"
#include "shell/workbench.h"

namespace {
constexpr int kBlinkMs = 100;
constexpr int kMessageMs = 1000;

// Esc gives no text: the command is not carried out.
std::optional<std::string> readOnStatusRow(Editor& ed,
                                           std::string_view prompt) {
  showOnStatusRow(ed, prompt);
  lowVideo(screenOf(ed));
  std::optional<std::string> text =
      readLineOrEsc(consoleOf(ed), kMaxLineLength);
  highVideo(screenOf(ed));
  return text;
}

void reportNotFound(Editor& ed, std::string_view what, std::string_view dots) {
  showOnStatusRow(ed,
                  std::string(what) + " nicht gefunden " + std::string(dots));
  pauseFor(ed, kMessageMs);
}

// The question on row 1 while the cursor blinks between the hit and the
// question; J or Y replaces the found text.
void askReplace(Editor& ed, const TextHit& hit) {
  EditorText& t = ed.text;
  ScreenGrid& s = screenOf(ed);
  Console& con = consoleOf(ed);
  drawTextRows(ed);
  s.blink = true;
  showOnStatusRow(ed, "Ersetzen j/n :");
  s.blink = false;
  bool onHit = true;
  while (con.terminal && !keyWaiting(con)) {
    if (onHit)
      gotoXY(s, t.column, t.row);
    else
      gotoXY(s, 16, 1);
    onHit = !onHit;
    pauseFor(ed, kBlinkMs);
  }
  gotoXY(s, t.column, t.row);
  uint8_t key = readKey(con);
  if (key == 0) {
    readKey(con);  // an extended key answers no
    return;
  }
  if (key != 'j' && key != 'J' && key != 'y' && key != 'Y') return;
  std::string text = getText(hit.line);
  text.replace(hit.position - 1, ed.lastSearch.size(), ed.lastReplace);
  setText(hit.line, text);
  t.column = std::min(t.column + static_cast<int>(ed.lastReplace.size()),
                      kMaxLineLength);
}

void columnAfter(EditorText& t, const TextHit& hit, size_t length) {
  t.column = std::min(hit.position + static_cast<int>(length), kMaxLineLength);
}
}  // namespace

bool findText(const EditorText& t, std::string_view what, TextHit& hit) {
  if (what.empty()) return false;
  std::string key = asciiUpper(what);
  TextLine* line = t.cursorLine;
  int number = t.lineNumber;
  size_t from = t.column - 1;
  for (; line; line = line->next, ++number, from = 0) {
    std::string text = asciiUpper(getText(line));
    size_t at = from <= text.size() ? text.find(key, from) : std::string::npos;
    if (at != std::string::npos) {
      hit = TextHit{line, number, static_cast<int>(at) + 1};
      return true;
    }
  }
  return false;
}

void moveToHit(EditorText& t, const TextHit& hit) {
  while (t.cursorLine != hit.line) {
    t.cursorLine = t.cursorLine->next;
    t.topLine = t.topLine->next;
    ++t.lineNumber;
  }
}

void searchCommand(Editor& ed) {
  std::optional<std::string> what = readOnStatusRow(ed, "Suche : ");
  if (!what) return;
  ed.lastSearch = *what;
  ed.lastReplace.clear();
  TextHit hit;
  if (findText(ed.text, ed.lastSearch, hit)) {
    moveToHit(ed.text, hit);
    columnAfter(ed.text, hit, ed.lastSearch.size());
  } else {
    reportNotFound(ed, ed.lastSearch, "....");
  }
}

void replaceCommand(Editor& ed) {
  std::optional<std::string> what = readOnStatusRow(ed, "Suche : ");
  if (!what) return;
  std::optional<std::string> by = readOnStatusRow(ed, "Ersetzen durch : ");
  if (!by) return;
  ed.lastSearch = *what;
  ed.lastReplace = *by;
  TextHit hit;
  if (!findText(ed.text, ed.lastSearch, hit)) {
    reportNotFound(ed, ed.lastSearch, ".....");
    return;
  }
  moveToHit(ed.text, hit);
  ed.text.column = hit.position;
  askReplace(ed, hit);
}

void repeatCommand(Editor& ed) {
  showOnStatusRow(ed, "Suche : " + ed.lastSearch);
  TextHit hit;
  if (!findText(ed.text, ed.lastSearch, hit)) {
    reportNotFound(ed, ed.lastSearch, "....");
    return;
  }
  moveToHit(ed.text, hit);
  if (ed.lastReplace.empty()) {
    columnAfter(ed.text, hit, ed.lastSearch.size());
  } else {
    ed.text.column = hit.position;
    askReplace(ed, hit);
  }
}
