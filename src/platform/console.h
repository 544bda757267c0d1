// The console: the screen grid and the keyboard. Keys come from a queue
// that tests fill with a script, and that the terminal backend (when one
// is attached) fills from the real keyboard.
//
// Key codes are those of the PC keyboard service: an ordinary key is its
// CP437 code, an extended key arrives as 0 followed by its scan code.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/screen.h"

struct Terminal;  // the ncurses backend, see platform/terminal.h

namespace Key {
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
                  F8 = 66, F9 = 67, F10 = 68;
constexpr uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77,
                  End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;
constexpr uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlPgDn = 118,
                  CtrlPgUp = 132;
constexpr uint8_t Esc = 27, Enter = 13, Backspace = 8, Tab = 9;
}  // namespace Key

// Thrown by readKey when a scripted console has no keys left, so that a
// test whose script is too short fails instead of hanging.
struct KeyScriptEnded : std::runtime_error {
  KeyScriptEnded() : std::runtime_error("key script ended") {}
};

struct Console {
  ScreenGrid screen;
  std::deque<uint8_t> keys;      // keys typed but not yet read
  Terminal* terminal = nullptr;  // null: keys come from `keys` only
  // Scripted keys typed only once the program waits for a key: when
  // readKey finds `keys` empty, the first of these goes into it whole.
  // Keys typed ahead (in `keys`) are seen by keyWaiting; these are not.
  std::deque<std::string> laterKeys;
};

// Queue keys for a scripted console: each character of the text is one
// key; use extendedKey for function and cursor keys.
void pushKeys(Console& con, std::string_view keys);
void pushExtendedKey(Console& con, uint8_t scanCode);
// Queue keys that are typed when the program next waits for a key (after
// the keys queued before them), as a user types at a prompt.
void pushKeysLater(Console& con, std::string_view keys);

// Shows the grid on the terminal, if one is attached.
void present(Console& con);
// Whether a key is waiting (never blocks).
bool keyWaiting(Console& con);
// Whether `key` has been typed (never blocks): looks at the terminal's
// input and the keys queued, also behind other keys. If so, it is taken
// from the queue together with every key typed before it. The second byte
// of an extended key is not taken for a key of its own.
bool takeTypedKey(Console& con, uint8_t key);
// Reads one key, waiting for it; shows the screen first.
uint8_t readKey(Console& con);
// Reads a line with echo at the cursor: printable keys are added and
// shown, Backspace removes the last one, Enter ends the line; at most
// maxLen characters. Extended keys are ignored.
std::string readLine(Console& con, size_t maxLen = 255);
// The same, but Esc ends it without a line (nullopt).
std::optional<std::string> readLineOrEsc(Console& con, size_t maxLen = 255);
