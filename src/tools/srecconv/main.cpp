// `srecconv`: converts a Motorola S-record file into a code file. On a
// terminal it shows its screen dialogue; otherwise it reads the answers
// line by line from standard input and writes plain text.
#include <csignal>

#include "platform/console.h"
#include "platform/terminal.h"
#include "tools/srecconv/dialogue.h"
#include "tools/srecconv/srecconv.h"

int main() {
  // A file too large for its limit fails to be written, with a message,
  // instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  Console con;
  Dialogue d;
  con.terminal = openTerminal();
  if (con.terminal) d.console = &con;
  int rc = runSrecconv(d);
  closeTerminal(con.terminal);
  return rc;
}
