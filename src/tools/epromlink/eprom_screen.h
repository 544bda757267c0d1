// epromlink's screen: texts and prompts at fixed places of the 80x25
// screen, and the map of the EPROM. On a terminal (or a scripted console
// in tests) everything goes to the screen grid. In plain mode (no
// terminal) the prompts, answers and messages are written as lines of
// UTF-8 text and the map is drawn into a grid of its own, which is
// printed before the program ends.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/screen.h"

struct Console;

struct EpromScreen {
  Console* console = nullptr;  // null: plain mode on `in` and `out`
  FILE* in = stdin;
  FILE* out = stdout;
  ScreenGrid plainGrid;  // the map in plain mode
  int mapRows = 0;       // rows of the map drawn so far (from row 2 on)
};

ScreenGrid& screenGrid(EpromScreen& s);
void clearEpromScreen(EpromScreen& s);
// A text (CP437) at a place of the screen, clearing the rest of the row;
// in plain mode a line of its own.
void showText(EpromScreen& s, int col, int row, std::string_view text);
// A prompt at a place, clearing the rest of the row, and the answer of at
// most 80 characters as a host file name (UTF-8). In plain mode the
// answer is read as a line from `in` and written after the prompt; the
// end of the input gives an empty answer.
std::string promptAt(EpromScreen& s, int col, int row, std::string_view text);
// A label or mark of the map (the screen only).
void drawMap(EpromScreen& s, int col, int row, std::string_view text);
// Plain mode: writes the map rows drawn so far; nothing on the screen.
void printMap(EpromScreen& s);
// Waits for the Enter key (plain mode: reads a line).
void waitForEnter(EpromScreen& s);
