// A test program: takes over the terminal like the workbench and shows the
// PC key codes of the keys typed; q ends it and prints all codes.
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  Console con;
  con.terminal = openTerminal();
  if (!con.terminal) return 2;
  clearScreen(con.screen);
  writeLine(con.screen, "keyecho \xC4\xB3\x01");  // box characters, marker
  if (argc > 1 && std::string(argv[1]) == "--row25") {
    // The cursor on the last row, as at the "Taste ..." wait.
    gotoXY(con.screen, 1, 25);
    writeText(con.screen, "Zeile 25");
    readKey(con);
    gotoXY(con.screen, 1, 2);
  }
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
