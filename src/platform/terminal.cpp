// Placeholder until the ncurses backend lands: no terminal.
#include "platform/terminal.h"

Terminal* openTerminal() { return nullptr; }
void closeTerminal(Terminal*) {}
void suspendTerminal(Terminal&) {}
void resumeTerminal(Terminal&) {}
void terminalPresent(Terminal&, const ScreenGrid&) {}
void terminalPoll(Terminal&, bool, std::deque<uint8_t>&) {}
