#include "shell/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/cp437.h"
#include "shell/message_lines.h"

namespace {

constexpr int kWaitMs = 5000;  // for a command to end after its input

std::string inDirectory(const Printer& p, const std::string& name) {
  if (name.empty() || name[0] == '/' || p.directory.empty()) return name;
  return p.directory + "/" + name;
}

// /bin/sh -c COMMAND in the start directory, its input from a pipe, its
// output and errors to /dev/null.
FILE* startCommand(Printer& p, const std::string& command) {
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) return nullptr;
  pid_t pid = fork();
  if (pid == 0) {
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE})
      signal(sig, SIG_DFL);
    int null = open("/dev/null", O_WRONLY);
    if (dup2(in[0], 0) < 0 || null < 0 || dup2(null, 1) < 0 ||
        dup2(null, 2) < 0)
      _exit(127);
    if (!p.directory.empty() && chdir(p.directory.c_str()) != 0) _exit(127);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  if (pid < 0) {
    close(in[1]);
    return nullptr;
  }
  p.command = pid;
  FILE* f = fdopen(in[1], "w");
  if (!f) close(in[1]);
  return f;
}

bool openPrinter(Printer& p) {
  // A command that failed is not started again within the same job.
  if (!p.out && !p.failed && p.job == PrintResult::ok) {
    p.isPipe = !p.target.empty() && p.target[0] == '|';
    // A "|" without a command has nothing to print with.
    if (p.isPipe && p.target.find_first_not_of(' ', 1) != std::string::npos)
      p.out = startCommand(p, p.target.substr(1));
    else if (p.isPipe)
      p.out = nullptr;
    else
      p.out = std::fopen(inDirectory(p, p.target).c_str(), "wb");
    if (!p.out) p.failed = true;
  }
  return p.out != nullptr;
}

// Waits for the command, a bounded time; its status, or -1 if it runs on.
int waitForCommand(pid_t pid) {
  for (int waited = 0; waited <= kWaitMs; waited += 10) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    if (r < 0 && errno != EINTR) return -1;
    timespec tick = {0, 10 * 1000 * 1000};
    nanosleep(&tick, nullptr);
  }
  return -1;
}

void commandFailed(Printer& p, int status) {
  p.job = PrintResult::commandFailed;
  p.commandStatus = status;
}

// Closes the output; a command's end status counts for the job.
void closeOutput(Printer& p) {
  if (!p.out) return;
  bool written = std::fclose(p.out) == 0;
  p.out = nullptr;
  if (p.command > 0) {
    int status = waitForCommand(p.command);
    p.command = -1;
    if (status > 0)
      commandFailed(p, status);
    else if (!written && p.job == PrintResult::ok)
      commandFailed(p, 0);
  }
}

}  // namespace

void setPrinterTarget(Printer& p, const std::string& target) {
  std::string t = target.empty() ? kDefaultPrinter : target;
  if (t == p.target) return;
  closePrinter(p);
  p.target = t;
  p.failed = false;
}

bool printText(Printer& p, std::string_view text) {
  if (!openPrinter(p)) {
    if (p.job == PrintResult::ok) p.job = PrintResult::notReady;
    return false;
  }
  // A command that has ended makes the write fail instead of ending the
  // program, whatever the program does with SIGPIPE elsewhere.
  struct sigaction ignore = {}, before;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  bool ok = std::fwrite(text.data(), 1, text.size(), p.out) == text.size();
  ok = std::fflush(p.out) == 0 && ok;
  sigaction(SIGPIPE, &before, nullptr);
  if (!ok && p.isPipe) {
    // The command has gone: what it says of itself counts.
    closeOutput(p);
    if (p.job == PrintResult::ok) commandFailed(p, 0);
  }
  return ok;
}

bool printLine(Printer& p, std::string_view text) {
  return printText(p, text) && printText(p, "\r\n");
}

PrintResult finishPrintJob(Printer& p) {
  if (p.isPipe) closeOutput(p);
  PrintResult r = p.job;
  p.job = PrintResult::ok;
  return r;
}

std::string printerFailureMessage(const Printer& p, PrintResult r) {
  std::string target = utf8ToCp437(p.target);
  if (r == PrintResult::commandFailed) {
    std::string command = target.substr(1);
    if (p.commandStatus == 0)
      return messageWithName(" Druckbefehl ", command,
                             " hat die Ausgabe nicht angenommen");
    return messageWithName(
        " Druckbefehl ", command,
        " mit Fehler " + std::to_string(p.commandStatus) + " beendet");
  }
  return messageWithName(" Druckerausgabe ", target,
                         " kann nicht ge\x94"
                         "ffnet werden");
}

void closePrinter(Printer& p) {
  closeOutput(p);
  p.job = PrintResult::ok;
}
