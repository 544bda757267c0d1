// The terminal backend: shows a ScreenGrid with ncurses and decodes the
// keyboard into PC key codes. The workbench owns one Terminal for its run.
//
// The terminal runs raw: no flow control, no editing keys, Ctrl-C, Ctrl-Z
// and Ctrl-S reach the program as ordinary keys. Ctrl-\ takes the role of
// Ctrl-Break: it ends the program at once (exit code 130), whatever the
// program is doing. SIGINT, SIGTERM and SIGHUP end it as well. The terminal
// is restored on every way out: closeTerminal, exit, those signals and an
// exception that leaves main.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/screen.h"

struct Terminal;

// Takes over the terminal (raw mode); restores it on closeTerminal, at exit
// and on the ending signals. Returns null if stdin or stdout is no terminal
// or the terminal type is unknown.
Terminal* openTerminal();
void closeTerminal(Terminal* t);
// Hands the terminal to a child program and takes it back afterwards.
// While the terminal is handed over, Ctrl-C and Ctrl-\ act on the child
// only.
void suspendTerminal(Terminal& t);
void resumeTerminal(Terminal& t);

void terminalPresent(Terminal& t, const ScreenGrid& s);
// Appends decoded keys to `out`; with wait, blocks until at least one key.
void terminalPoll(Terminal& t, bool wait, std::deque<uint8_t>& out);

// The key decoding, apart from ncurses' own reading: turns one code that
// ncurses delivers (a byte, a KEY_ code or one of the codes below for the
// sequences the workbench binds itself) into PC key codes. Bytes of a UTF-8
// sequence are collected in `pending` until the character is complete and
// then given as its CP437 code ('?' if the code page lacks it).
namespace TermKey {
// Codes above ncurses' KEY_MAX (0777) for sequences bound with define_key.
constexpr int CtrlLeft = 0x1000, CtrlRight = 0x1001, CtrlPgUp = 0x1002,
              CtrlPgDn = 0x1003, CtrlHome = 0x1004, CtrlEnd = 0x1005;
}  // namespace TermKey
void decodeTerminalKey(int code, std::string& pending,
                       std::deque<uint8_t>& out);
