// A test program: takes over the terminal like the workbench and shows the
// PC key codes of the keys typed; q ends it and prints all codes.
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/terminal.h"

int main() {
  Console con;
  con.terminal = openTerminal();
  if (!con.terminal) return 2;
  clearScreen(con.screen);
  writeLine(con.screen, "keyecho \xC4\xB3\x01");  // box characters, marker
  // Row 2 shows the number of the key and its codes (an extended key is
  // one key of two codes).
  std::string codes;
  for (int n = 1;; ++n) {
    uint8_t k = readKey(con);
    if (k == 'q') break;
    std::string key = std::to_string(k);
    if (k == 0) key += " " + std::to_string(readKey(con));
    codes += key + " ";
    gotoXY(con.screen, 1, 2);
    clearToEol(con.screen);
    writeText(con.screen, std::to_string(n) + ": " + key);
  }
  closeTerminal(con.terminal);
  std::printf("CODES: %sEND\n", codes.c_str());
  return 0;
}
