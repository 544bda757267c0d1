#include "editor/editor_files.h"

#include <cerrno>
#include <vector>

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/text_file.h"
#include "platform/files.h"
#include "shell/workbench.h"

namespace {
constexpr int kMessageMs = 1000;
constexpr int kLinesPerStep = 10;
constexpr const char* kChangedOnDisk =
    "DRAL-Editor : Textfile wurde inzwischen ge\x84ndert, trotzdem speichern ? "
    "(j/ )";

void flashOnStatusRow(Editor& ed, const std::string& text) {
  showOnStatusRow(ed, text);
  pauseFor(ed, kMessageMs);
}

// Row 1: "Filename : " and the typed name; empty if nothing was typed or
// Esc was pressed.
std::string askFileName(Editor& ed) {
  showOnStatusRow(ed, "Filename : ");
  lowVideo(screenOf(ed));
  std::string name =
      readLineOrEsc(consoleOf(ed), kMaxLineLength).value_or(std::string());
  highVideo(screenOf(ed));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? name : withDefaultExtension(name);
}

std::vector<std::string> blockLines(const EditorText& t) {
  std::vector<std::string> lines;
  const TextLine* line = lineAt(t, t.blockBegin);
  for (int n = t.blockBegin; line && n <= t.blockEnd; ++n, line = line->next)
    lines.push_back(getText(line));
  return lines;
}

bool blockReady(const EditorText& t) {
  return t.blockShown && t.blockBegin >= 1 && t.blockEnd >= t.blockBegin;
}
}  // namespace

bool loadText(Editor& ed, const std::string& name) {
  ScreenGrid& s = screenOf(ed);
  clearScreen(s);
  writeLine(s, "Lade  " + name + " ...");
  ed.loaded = FileStamp{};
  ed.afterEnd.clear();
  FILE* f = openForReading(name);
  if (!f) return errno == ENOENT || errno == ENOTDIR;  // a new file
  ed.loaded = stampOf(f);
  // Only an ordinary file is a text: a directory, a pipe or a device is
  // not edited (a pipe could deliver without end).
  std::vector<std::string> lines;
  if (ed.loaded.exists) lines = readTextLines(f, &ed.afterEnd);
  bool readable = ed.loaded.exists && !std::ferror(f);
  std::fclose(f);
  if (!readable) return false;
  EditorText& t = ed.text;
  TextLine* line = t.firstLine;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Longer lines go on in the next lines of the text, 79 characters
    // each, so that nothing of them is lost.
    std::string_view rest = lines[i];
    while (rest.size() > kMaxLineLength) {
      setText(line, rest.substr(0, kMaxLineLength));
      rest.remove_prefix(kMaxLineLength);
      line = appendLine(t);
    }
    setText(line, rest);
    if ((i + 1) % kLinesPerStep == 0) progressStep(s, ed.wb->progress);
    if (i + 1 < lines.size()) line = appendLine(t);
  }
  return true;
}

bool saveText(Editor& ed, const std::string& name) {
  std::string path = resolveExisting(name);
  // Another program may have written the file since it was read: its
  // content would be lost without a word.
  if (changedSince(ed.loaded, stampOf(path)) && !askYes(ed, kChangedOnDisk))
    return false;
  ScreenGrid& s = screenOf(ed);
  clearScreen(s);
  writeLine(s, "Speichere " + name);
  std::vector<std::string> lines;
  for (const TextLine* line = ed.text.firstLine; line; line = line->next) {
    std::string text = getText(line);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    lines.push_back(text);
    if (lines.size() % kLinesPerStep == 0) progressStep(s, ed.wb->progress);
  }
  if (writeTextFile(path, lines, ed.afterEnd)) return true;
  gotoXY(s, 1, 2);
  writeLine(s, "Textdatei konnte nicht gespeichert werden");
  pauseFor(ed, kMessageMs);
  return false;
}

void writeBlockFile(Editor& ed) {
  if (!blockReady(ed.text)) return;
  std::string name = askFileName(ed);
  if (name.empty()) return;
  showOnStatusRow(ed, "Schreibe ...");
  if (!writeTextFile(resolveExisting(name), blockLines(ed.text)))
    flashOnStatusRow(ed, "Datei konnte nicht geschrieben werden");
}

void readBlockFile(Editor& ed) {
  std::string name = askFileName(ed);
  if (name.empty()) return;
  FILE* f = openForReading(name);
  std::vector<std::string> lines;
  bool readable = f != nullptr && stampOf(f).exists;  // an ordinary file
  if (f) {
    if (readable) {
      showOnStatusRow(ed, "Lese ...");
      lines = readTextLines(f);
      readable = !std::ferror(f);
    }
    std::fclose(f);
  }
  if (!readable) {
    flashOnStatusRow(ed, "Kann Datei nicht lesen ...");
    return;
  }
  EditorText& t = ed.text;
  TextLine* first = nullptr;
  for (const std::string& text : lines) {
    TextLine* line = insertBefore(t);
    setText(line, text);  // cut to 79 characters
    if (!first) first = line;
  }
  if (first) t.cursorLine = first;
  placeTopLine(t);
  t.blockBegin = t.lineNumber;
  t.blockEnd = t.lineNumber + static_cast<int>(lines.size()) - 1;
  t.blockShown = true;
}

void printBlock(Editor& ed) {
  if (!blockReady(ed.text)) return;
  Printer& p = ed.wb->printer;
  for (const std::string& line : blockLines(ed.text))
    if (!printLine(p, line)) break;
  // The block is a print job of its own: a printer command prints it now.
  PrintResult r = finishPrintJob(p);
  if (r == PrintResult::notReady)
    flashOnStatusRow(ed, "Drucker nicht bereit ...");
  else if (r == PrintResult::commandFailed)
    flashOnStatusRow(ed, printerFailureMessage(p, r).substr(1));
}
