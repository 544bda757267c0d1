#include "platform/screen.h"

#include <algorithm>

#include "platform/cp437.h"

namespace {
int index(int col, int row) {
  return (row - 1) * ScreenGrid::kCols + (col - 1);
}
}  // namespace

Cell& cellAt(ScreenGrid& s, int col, int row) {
  return s.cells[index(col, row)];
}

const Cell& cellAt(const ScreenGrid& s, int col, int row) {
  return s.cells[index(col, row)];
}

void clearScreen(ScreenGrid& s) {
  for (auto& c : s.cells) c = Cell{' ', s.high};
  s.blinking.fill(false);
  s.row = 1;
  s.col = 1;
}

void gotoXY(ScreenGrid& s, int col, int row) {
  s.col = std::clamp(col, 1, ScreenGrid::kCols);
  s.row = std::clamp(row, 1, ScreenGrid::kRows);
}

void highVideo(ScreenGrid& s) { s.high = true; }
void lowVideo(ScreenGrid& s) { s.high = false; }

void scrollUp(ScreenGrid& s) {
  std::copy(s.cells.begin() + ScreenGrid::kCols, s.cells.end(),
            s.cells.begin());
  std::copy(s.blinking.begin() + ScreenGrid::kCols, s.blinking.end(),
            s.blinking.begin());
  for (int c = 1; c <= ScreenGrid::kCols; ++c) {
    cellAt(s, c, ScreenGrid::kRows) = Cell{' ', s.high};
    s.blinking[index(c, ScreenGrid::kRows)] = false;
  }
}

static void lineFeed(ScreenGrid& s) {
  if (s.row == ScreenGrid::kRows)
    scrollUp(s);
  else
    ++s.row;
}

void writeChar(ScreenGrid& s, uint8_t c) {
  switch (c) {
    case '\r':
      s.col = 1;
      return;
    case '\n':
      lineFeed(s);
      return;
    case 7:
      ++s.bells;
      return;
    case 8:
      if (s.col > 1) --s.col;
      return;
    default:
      break;
  }
  cellAt(s, s.col, s.row) = Cell{c, s.high};
  s.blinking[index(s.col, s.row)] = s.blink;
  // Writing in column 80 wraps to the next row, scrolling on row 25.
  if (++s.col > ScreenGrid::kCols) {
    s.col = 1;
    lineFeed(s);
  }
}

void writeText(ScreenGrid& s, std::string_view text) {
  for (unsigned char c : text) writeChar(s, c);
}

void writeLine(ScreenGrid& s, std::string_view text) {
  writeText(s, text);
  writeChar(s, '\r');
  writeChar(s, '\n');
}

void clearToEol(ScreenGrid& s) {
  for (int c = s.col; c <= ScreenGrid::kCols; ++c) {
    cellAt(s, c, s.row) = Cell{' ', s.high};
    s.blinking[index(c, s.row)] = false;
  }
}

std::string rowText(const ScreenGrid& s, int row) {
  std::string out;
  for (int c = 1; c <= ScreenGrid::kCols; ++c)
    out += static_cast<char>(cellAt(s, c, row).ch);
  return out;
}

std::string rowUtf8(const ScreenGrid& s, int row) {
  std::string text = rowText(s, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::string out;
  for (unsigned char c : text) appendUtf8(out, cp437ToCodePoint(c));
  return out;
}
