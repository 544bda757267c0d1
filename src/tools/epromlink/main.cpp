// `epromlink [27128|27256|27512]`: builds an EPROM image from the runtime
// system and code files. On a terminal it shows its screen dialogue;
// otherwise it reads the answers line by line from standard input and
// writes plain text.
#include <csignal>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "tools/epromlink/eprom_link.h"
#include "tools/epromlink/eprom_screen.h"

int main(int argc, char** argv) {
  // A file too large for its limit fails to be written, with a message,
  // instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  Console con;
  EpromScreen screen;
  con.terminal = openTerminal();
  if (con.terminal) screen.console = &con;
  std::vector<std::string> args(argv + 1, argv + argc);
  // The runtime system from the current directory, else the one that
  // comes with the programs.
  std::vector<std::string> dirs = {
      "", boardFileDirectory(programDirectory(argc > 0 ? argv[0] : ""))};
  int rc = runEpromlink(screen, args, dirs);
  closeTerminal(con.terminal);
  return rc;
}
