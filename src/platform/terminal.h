// The terminal backend: shows a ScreenGrid with ncurses and decodes the
// keyboard into PC key codes. The workbench owns one Terminal for its run.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/screen.h"

struct Terminal;

// Takes over the terminal (raw mode); restores it on closeTerminal, at exit
// and on the ending signals. Returns null if there is no terminal.
Terminal* openTerminal();
void closeTerminal(Terminal* t);
// Hands the terminal to a child program and takes it back afterwards.
void suspendTerminal(Terminal& t);
void resumeTerminal(Terminal& t);

void terminalPresent(Terminal& t, const ScreenGrid& s);
// Appends decoded keys to `out`; with wait, blocks until at least one key.
void terminalPoll(Terminal& t, bool wait, std::deque<uint8_t>& out);
