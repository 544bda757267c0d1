#include "platform/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/console.h"
#include "platform/terminal.h"

namespace {

[[noreturn]] void execChild(const std::string& path,
                            const std::vector<std::string>& args,
                            int reportFd) {
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE})
    signal(sig, SIG_DFL);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  int err = errno;
  ssize_t ignored = write(reportFd, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

int runChildProgram(Console& con, const std::string& path,
                    const std::vector<std::string>& args,
                    const std::string& notice) {
  // The child reports a failed exec through a pipe that exec closes.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  present(con);
  if (con.terminal) suspendTerminal(*con.terminal);
  std::fflush(nullptr);
  if (con.terminal && !notice.empty()) {
    // The workbench's screen is put away with the terminal: the line is
    // shown on the terminal the program gets.
    std::string line = "\r\n" + notice + "\r\n";
    ssize_t ignored = write(STDOUT_FILENO, line.data(), line.size());
    (void)ignored;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    execChild(path, args, report[1]);
  }
  close(report[1]);
  int result = -1;
  if (pid > 0) {
    int err = 0;
    ssize_t n;
    do {
      n = read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    int status = waitFor(pid);
    result = n > 0 ? -1 : status;
  }
  close(report[0]);
  if (con.terminal) resumeTerminal(*con.terminal);
  return result;
}
