#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>

#include "platform/console.h"
#include "platform/cp437.h"

struct Terminal {
  SCREEN* screen = nullptr;
  std::array<Cell, ScreenGrid::kRows * ScreenGrid::kCols> shown{};
  std::array<bool, ScreenGrid::kRows * ScreenGrid::kCols> shownBlink{};
  bool valid = false;  // `shown` is what the terminal displays
  int top = 0;         // grid row (from 0) on the terminal's first row
  int rows = 0, cols = 0;
  const ScreenGrid* last = nullptr;
  std::string pending;  // bytes of an incomplete UTF-8 character
  bool suspended = false;
  bool bellsKnown = false;
  unsigned bells = 0;  // the grid's bell count when last shown
};

namespace {

// What a signal handler needs to give the terminal back, prepared while
// the terminal is taken over so that the handler only calls write and
// tcsetattr.
Terminal* gActive = nullptr;
struct termios gShellModes;
char gRestore[256];
size_t gRestoreLen = 0;
bool gExitHookInstalled = false;
std::terminate_handler gPreviousTerminate = nullptr;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction gOldActions[4];

void restoreFromSignal() {
  if (!gActive || gActive->suspended) return;
  if (gRestoreLen) {
    ssize_t ignored = write(STDOUT_FILENO, gRestore, gRestoreLen);
    (void)ignored;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
}

void onEndSignal(int sig) {
  restoreFromSignal();
  if (sig == SIGQUIT) _exit(130);  // Ctrl-\, the break key
  // The handler was reset to the default on entry; the signal is blocked
  // until we return and then ends the program the ordinary way.
  raise(sig);
}

void installSignalHandlers() {
  for (size_t i = 0; i < 4; ++i) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onEndSignal;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(kEndSignals[i], &sa, &gOldActions[i]);
  }
}

void restoreSignalHandlers() {
  for (size_t i = 0; i < 4; ++i)
    sigaction(kEndSignals[i], &gOldActions[i], nullptr);
}

void setKeyboardSignals(void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sa.sa_flags = handler == onEndSignal ? SA_RESETHAND : 0;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGQUIT, &sa, nullptr);
}

void onExit() {
  if (gActive) closeTerminal(gActive);
}

[[noreturn]] void onTerminate() {
  if (gActive && !gActive->suspended) {
    endwin();
    tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  }
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void appendCap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (!s || s == reinterpret_cast<char*>(-1)) return;
  size_t n = std::strlen(s);
  if (gRestoreLen + n >= sizeof gRestore) return;
  std::memcpy(gRestore + gRestoreLen, s, n);
  gRestoreLen += n;
}

// Use UTF-8 for the glyphs even if the environment names no locale (only
// the character type: numbers keep the C format).
void chooseUtf8() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
    std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// Sequences that terminals send for keys their terminfo entry may lack.
struct Binding {
  const char* seq;
  int code;
};
const Binding kBindings[] = {
    {"\033[1;5D", TermKey::CtrlLeft},
    {"\033O5D", TermKey::CtrlLeft},
    {"\033Od", TermKey::CtrlLeft},
    {"\033[1;5C", TermKey::CtrlRight},
    {"\033O5C", TermKey::CtrlRight},
    {"\033Oc", TermKey::CtrlRight},
    {"\033[5;5~", TermKey::CtrlPgUp},
    {"\033[5^", TermKey::CtrlPgUp},
    {"\033[6;5~", TermKey::CtrlPgDn},
    {"\033[6^", TermKey::CtrlPgDn},
    {"\033[1;5H", TermKey::CtrlHome},
    {"\033[7^", TermKey::CtrlHome},
    {"\033[1;5F", TermKey::CtrlEnd},
    {"\033[8^", TermKey::CtrlEnd},
    {"\033[1~", KEY_HOME},
    {"\033[7~", KEY_HOME},
    {"\033[H", KEY_HOME},
    {"\033OH", KEY_HOME},
    {"\033[4~", KEY_END},
    {"\033[8~", KEY_END},
    {"\033[F", KEY_END},
    {"\033OF", KEY_END},
    {"\033[2~", KEY_IC},
    {"\033[3~", KEY_DC},
    {"\033[5~", KEY_PPAGE},
    {"\033[6~", KEY_NPAGE},
    {"\033[A", KEY_UP},
    {"\033[B", KEY_DOWN},
    {"\033[C", KEY_RIGHT},
    {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},
    {"\033OB", KEY_DOWN},
    {"\033OC", KEY_RIGHT},
    {"\033OD", KEY_LEFT},
    {"\033OP", KEY_F(1)},
    {"\033OQ", KEY_F(2)},
    {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)},
    {"\033[12~", KEY_F(2)},
    {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)},
    {"\033[17~", KEY_F(6)},
    {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)},
    {"\033[21~", KEY_F(10)},
    {"\033[23~", KEY_F(11)},
    {"\033[24~", KEY_F(12)},
    {"\033[Z", KEY_BTAB},
};

// ncurses key codes and the PC scan codes they stand for.
struct ScanCode {
  int code;
  uint8_t scan;
};
const ScanCode kScanCodes[] = {
    {KEY_F(1), 59},
    {KEY_F(2), 60},
    {KEY_F(3), 61},
    {KEY_F(4), 62},
    {KEY_F(5), 63},
    {KEY_F(6), 64},
    {KEY_F(7), 65},
    {KEY_F(8), 66},
    {KEY_F(9), 67},
    {KEY_F(10), 68},
    {KEY_F(11), 133},
    {KEY_F(12), 134},
    {KEY_HOME, 71},
    {KEY_A1, 71},
    {KEY_UP, 72},
    {KEY_PPAGE, 73},
    {KEY_A3, 73},
    {KEY_LEFT, 75},
    {KEY_B2, 76},
    {KEY_RIGHT, 77},
    {KEY_END, 79},
    {KEY_C1, 79},
    {KEY_DOWN, 80},
    {KEY_NPAGE, 81},
    {KEY_C3, 81},
    {KEY_IC, 82},
    {KEY_DC, 83},
    {KEY_BTAB, 15},
    {KEY_SLEFT, 75},
    {KEY_SRIGHT, 77},
    {KEY_SHOME, 71},
    {KEY_SEND, 79},
    {KEY_SDC, 83},
    {KEY_SIC, 82},
    {KEY_FIND, 71},
    {KEY_SELECT, 79},
    {TermKey::CtrlLeft, 115},
    {TermKey::CtrlRight, 116},
    {TermKey::CtrlPgUp, 132},
    {TermKey::CtrlPgDn, 118},
    {TermKey::CtrlHome, 119},
    {TermKey::CtrlEnd, 117},
};

size_t utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

cchar_t glyphCell(const Cell& cell, bool blink) {
  wchar_t wc[2] = {static_cast<wchar_t>(cp437ToCodePoint(cell.ch)), 0};
  if (wcwidth(wc[0]) != 1) wc[0] = L'?';
  attr_t attr = cell.high ? A_BOLD : A_NORMAL;
  if (blink) attr |= A_REVERSE;
  cchar_t cc;
  setcchar(&cc, wc, attr, 0, nullptr);
  return cc;
}

[[noreturn]] void terminalLost() {
  // The terminal went away (stdin closed): end as on a hang-up.
  closeTerminal(gActive);
  std::_Exit(129);
}

}  // namespace

void decodeTerminalKey(int code, std::string& pending,
                       std::deque<uint8_t>& out) {
  if (code >= 0 && code <= 0xFF) {
    unsigned char b = static_cast<unsigned char>(code);
    if (!pending.empty()) {
      if ((b & 0xC0) == 0x80) {
        pending += static_cast<char>(b);
        if (pending.size() == utf8Length(pending[0])) {
          for (unsigned char c : utf8ToCp437(pending)) out.push_back(c);
          pending.clear();
        }
        return;
      }
      out.push_back('?');  // a broken sequence
      pending.clear();
    }
    if (b >= 0x80) {
      if (utf8Length(b))
        pending += static_cast<char>(b);
      else
        out.push_back('?');
      return;
    }
    if (b == 0) {  // Ctrl-@ arrives on the PC as 0 followed by 3
      out.push_back(0);
      out.push_back(3);
    } else if (b == 127) {  // the Backspace key of most terminals
      out.push_back(Key::Backspace);
    } else {
      out.push_back(b);
    }
    return;
  }
  if (code == KEY_BACKSPACE) {
    out.push_back(Key::Backspace);
    return;
  }
  if (code == KEY_ENTER) {
    out.push_back(Key::Enter);
    return;
  }
  for (const ScanCode& s : kScanCodes) {
    if (s.code == code) {
      out.push_back(0);
      out.push_back(s.scan);
      return;
    }
  }
  // Keys the PC keyboard has no code for are dropped.
}

Terminal* openTerminal() {
  if (gActive) return gActive;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  const char* term = std::getenv("TERM");
  if (!term || !*term) return nullptr;
  chooseUtf8();
  if (tcgetattr(STDIN_FILENO, &gShellModes) != 0) return nullptr;
  // Our handlers go in first, so that ncurses keeps out of these signals.
  installSignalHandlers();
  SCREEN* scr = newterm(nullptr, stdout, stdin);
  if (!scr) {
    restoreSignalHandlers();
    return nullptr;
  }
  set_term(scr);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  curs_set(1);
  // Raw, but Ctrl-\ stays a signal key (the break key) so that it ends the
  // program even while the program does not read the keyboard.
  struct termios modes;
  tcgetattr(STDIN_FILENO, &modes);
  modes.c_lflag |= ISIG;
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  modes.c_cc[VQUIT] = 0x1C;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();
  for (const Binding& b : kBindings) define_key(b.seq, b.code);

  gRestoreLen = 0;
  appendCap("sgr0");
  appendCap("cnorm");
  appendCap("rmkx");
  appendCap("rmcup");

  gActive = new Terminal;
  gActive->screen = scr;
  if (!gExitHookInstalled) {
    std::atexit(onExit);
    gPreviousTerminate = std::set_terminate(onTerminate);
    gExitHookInstalled = true;
  }
  return gActive;
}

void closeTerminal(Terminal* t) {
  if (!t) return;
  if (t == gActive) gActive = nullptr;
  if (!t->suspended) endwin();
  delscreen(t->screen);
  tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
  restoreSignalHandlers();
  delete t;
}

void suspendTerminal(Terminal& t) {
  if (t.suspended) return;
  def_prog_mode();
  endwin();
  std::fflush(stdout);
  setKeyboardSignals(SIG_IGN);
  t.suspended = true;
}

void resumeTerminal(Terminal& t) {
  if (!t.suspended) return;
  setKeyboardSignals(onEndSignal);
  t.suspended = false;
  reset_prog_mode();
  clearok(curscr, TRUE);
  t.valid = false;
  if (t.last)
    terminalPresent(t, *t.last);
  else
    refresh();
}

void terminalPresent(Terminal& t, const ScreenGrid& s) {
  t.last = &s;
  if (t.suspended) return;
  int rows = LINES < ScreenGrid::kRows ? LINES : ScreenGrid::kRows;
  int cols = COLS < ScreenGrid::kCols ? COLS : ScreenGrid::kCols;
  if (rows < 1 || cols < 1) return;
  // A terminal with fewer than 25 rows shows the top rows, or the rows up
  // to the cursor's when the cursor is below them (row 25 of an 80x24
  // terminal, for instance).
  int top = s.row > rows ? s.row - rows : 0;
  bool same = t.valid && t.top == top && t.rows == rows && t.cols == cols;
  if (!same) wclear(stdscr);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      size_t i = static_cast<size_t>((r + top) * ScreenGrid::kCols + c);
      const Cell& cell = s.cells[i];
      bool blink = s.blinking[i];
      if (same && t.shown[i].ch == cell.ch && t.shown[i].high == cell.high &&
          t.shownBlink[i] == blink)
        continue;
      cchar_t cc = glyphCell(cell, blink);
      mvwadd_wch(stdscr, r, c, &cc);  // ERR in the last corner is harmless
    }
  }
  t.shown = s.cells;
  t.shownBlink = s.blinking;
  t.valid = true;
  t.top = top;
  t.rows = rows;
  t.cols = cols;
  // Bells written since the last time sound once.
  if (t.bellsKnown && s.bells != t.bells) beep();
  t.bells = s.bells;
  t.bellsKnown = true;
  int col = s.col - 1 < cols ? s.col - 1 : cols - 1;
  wmove(stdscr, s.row - 1 - top, col);
  wrefresh(stdscr);
}

void terminalPoll(Terminal& t, bool wait, std::deque<uint8_t>& out) {
  if (t.suspended) return;
  bool block = wait;
  size_t before = out.size();
  for (;;) {
    wtimeout(stdscr, block ? -1 : 0);
    errno = 0;
    int c = wgetch(stdscr);
    if (c == ERR) {
      if (!block) break;
      if (errno == EINTR) continue;
      terminalLost();  // end of input: the terminal is gone
    }
    if (c == KEY_RESIZE) {
      t.valid = false;
      if (t.last) terminalPresent(t, *t.last);
    } else {
      decodeTerminalKey(c, t.pending, out);
    }
    block = wait && out.size() == before;
  }
}
