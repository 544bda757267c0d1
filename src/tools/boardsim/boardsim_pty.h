// `boardsim` without --exec: the board on a pseudo-terminal, paced to
// real time. The slave's path goes to stdout as the first line; the line
// runs at whatever rate the program on the other side sets on it (read
// back from the terminal settings in every pass of about a millisecond). A key
// r or SIGUSR1 resets the board; q, SIGINT, SIGTERM or SIGHUP end it.
#pragma once
#include <cstdio>
#include <string>

#include "tools/boardsim/boardsim_options.h"

int servePty(const BoardsimOptions& o, const std::string& programDir, FILE* out,
             FILE* err);
// The output baud rate of a terminal (0 if it cannot be read).
unsigned terminalBaud(int fd);
