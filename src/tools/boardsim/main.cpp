// `boardsim`: the simulated DRAL-light board on a pseudo-terminal, or a
// code file run on it directly (--exec).
#include <cstdio>

#include "platform/files.h"
#include "tools/boardsim/boardsim_exec.h"
#include "tools/boardsim/boardsim_options.h"
#include "tools/boardsim/boardsim_pty.h"

int main(int argc, char** argv) {
  BoardsimOptions o = parseBoardsimOptions({argv + 1, argv + argc});
  if (o.help) {
    std::fputs(kBoardsimUsage, stdout);
    return 0;
  }
  if (!o.error.empty()) {
    std::fprintf(stderr, "%s\n%s", o.error.c_str(), kBoardsimUsage);
    return 2;
  }
  // The boot ROM and the state file beside the program, or in an
  // installation's data directory.
  std::string dir =
      boardFileDirectory(programDirectory(argc > 0 ? argv[0] : ""));
  if (!o.exec.empty()) return runExec(o, dir, stdout, stderr);
  return servePty(o, dir, stdout, stderr);
}
