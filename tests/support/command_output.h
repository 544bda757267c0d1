// Runs a command line through the shell for a test and collects what it
// writes to its standard output, and its exit code.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CommandOutput {
  int code = -1;  // -1: could not be started, or ended by a signal
  std::string out;
};

inline CommandOutput runCommandLine(const std::string& command) {
  CommandOutput r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
