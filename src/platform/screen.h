// The 80x25 text screen as a grid of CP437 cells. Every subsystem writes
// here; the terminal backend shows it, tests read it directly.
// Rows and columns count from 1, as on the PC screen.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Cell {
  uint8_t ch = ' ';
  bool high = true;  // high intensity
};

struct ScreenGrid {
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  std::array<Cell, kRows * kCols> cells{};
  int row = 1;  // cursor
  int col = 1;
  bool high = true;    // intensity of the next characters written
  unsigned bells = 0;  // bell characters written so far
  bool blink = false;  // text written now blinks (shown as reverse)
  std::array<bool, kRows * kCols> blinking{};
};

void clearScreen(ScreenGrid& s);
void gotoXY(ScreenGrid& s, int col, int row);
void highVideo(ScreenGrid& s);
void lowVideo(ScreenGrid& s);
// Writes one character at the cursor. CR returns to column 1, LF moves
// down a row, BS moves left, BEL counts a bell; the screen scrolls up when
// the cursor passes row 25.
void writeChar(ScreenGrid& s, uint8_t c);
void writeText(ScreenGrid& s, std::string_view text);
// The text followed by a line end (CR LF).
void writeLine(ScreenGrid& s, std::string_view text = {});
void clearToEol(ScreenGrid& s);
void scrollUp(ScreenGrid& s);

Cell& cellAt(ScreenGrid& s, int col, int row);
const Cell& cellAt(const ScreenGrid& s, int col, int row);
// The 80 characters of a row (CP437), trailing blanks kept.
std::string rowText(const ScreenGrid& s, int row);
// The same as UTF-8 with trailing blanks removed, for tests and messages.
std::string rowUtf8(const ScreenGrid& s, int row);
