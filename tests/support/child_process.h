// Runs a piece of a test in a child process of its own, under limits that
// the test itself must not carry: a largest file size (a disk that fills
// up), or the rights of an ordinary user when the tests run as root.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

struct ChildLimits {
  rlim_t fileSize = RLIM_INFINITY;  // bytes a file may grow to
  bool ordinaryUser = false;        // as root: become nobody (65534)
};

// The child's exit code: what `body` returns, or -1 if it did not end
// normally.
inline int runInChild(const ChildLimits& limits,
                      const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (limits.ordinaryUser && geteuid() == 0 &&
        (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(125);
    // A write beyond the limit fails instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    rlimit r{limits.fileSize, limits.fileSize};
    if (limits.fileSize != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &r) != 0)
      _exit(126);
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A shell command line run with a largest file size (in 512-byte blocks),
// as a user's shell with `ulimit -f` would.
inline std::string withFileLimit(int blocks, const std::string& command) {
  return "ulimit -f " + std::to_string(blocks) + "; " + command;
}
