// boardsim on a pseudo-terminal for a test: started with a state file, its
// device path read from its first line; stopped when the test's object
// goes, also after a failed assertion, so that no board outlives the test
// (and holds the test runner's output open).
#pragma once
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

struct Boardsim {
  pid_t pid = -1;
  std::string device;
  explicit Boardsim(const std::string& state) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test
      dup2(out[1], 1);
      close(out[0]);
      std::string prog = std::string(WB_BUILD_DIR) + "/boardsim";
      execl(prog.c_str(), prog.c_str(), "--state", state.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') device += c;
    close(out[0]);
  }
  Boardsim(const Boardsim&) = delete;
  Boardsim& operator=(const Boardsim&) = delete;
  // Ends boardsim and returns its exit code (-1 after a signal).
  int stop() {
    if (pid <= 0) return -1;
    int status = 0;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Boardsim() { stop(); }
};
