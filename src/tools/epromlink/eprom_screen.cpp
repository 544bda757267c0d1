#include "tools/epromlink/eprom_screen.h"

#include "platform/console.h"
#include "platform/cp437.h"

namespace {

void plainLine(EpromScreen& s, std::string_view text) {
  std::string shown;
  for (char c : text)
    if (c != '\a') shown += c;
  std::fprintf(s.out, "%s\n", cp437ToUtf8(shown).c_str());
}

std::string plainAnswer(EpromScreen& s) {
  std::string line;
  int c;
  while ((c = std::fgetc(s.in)) != EOF && c != '\n')
    if (c != '\r' && line.size() < 80) line += static_cast<char>(c);
  return line;
}

}  // namespace

ScreenGrid& screenGrid(EpromScreen& s) {
  return s.console ? s.console->screen : s.plainGrid;
}

void clearEpromScreen(EpromScreen& s) { clearScreen(screenGrid(s)); }

void showText(EpromScreen& s, int col, int row, std::string_view text) {
  ScreenGrid& g = screenGrid(s);
  gotoXY(g, col, row);
  writeText(g, text);
  clearToEol(g);
  if (!s.console) plainLine(s, text);
}

std::string promptAt(EpromScreen& s, int col, int row, std::string_view text) {
  ScreenGrid& g = screenGrid(s);
  gotoXY(g, col, row);
  writeText(g, text);
  clearToEol(g);
  if (s.console) return cp437ToUtf8(readLine(*s.console, 80));
  std::string answer = plainAnswer(s);
  plainLine(s, std::string(text) + utf8ToCp437(answer));
  return answer;
}

void drawMap(EpromScreen& s, int col, int row, std::string_view text) {
  ScreenGrid& g = screenGrid(s);
  gotoXY(g, col, row);
  writeText(g, text);
  if (row - 1 > s.mapRows) s.mapRows = row - 1;
}

void printMap(EpromScreen& s) {
  if (s.console) return;
  for (int row = 2; row <= 1 + s.mapRows; ++row) {
    std::string text = rowUtf8(s.plainGrid, row);
    if (!text.empty()) std::fprintf(s.out, "%s\n", text.c_str());
  }
}

void waitForEnter(EpromScreen& s) {
  if (s.console)
    readLine(*s.console, 80);
  else
    plainAnswer(s);
}
