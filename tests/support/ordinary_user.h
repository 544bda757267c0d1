// Runs a piece of a test as an ordinary user. File rights mean nothing to
// root, so when the tests run as root (as CI does) the piece runs in a
// forked child that has given up root for the user "nobody"; otherwise it
// runs in this process. The piece returns what it saw as text, which
// comes back to the caller.
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

inline constexpr uid_t kOrdinaryUid = 65534;
inline constexpr gid_t kOrdinaryGid = 65534;

inline bool runningAsRoot() { return geteuid() == 0; }

// The user the piece runs as.
inline uid_t ordinaryUid() {
  return runningAsRoot() ? kOrdinaryUid : geteuid();
}
inline gid_t ordinaryGid() {
  return runningAsRoot() ? kOrdinaryGid : getegid();
}

inline std::string asOrdinaryUser(const std::function<std::string()>& piece) {
  if (!runningAsRoot()) return piece();
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    std::string seen = "could not give up root";
    if (setgroups(0, nullptr) == 0 && setgid(kOrdinaryGid) == 0 &&
        setuid(kOrdinaryUid) == 0)
      seen = piece();
    ssize_t ignored = write(out[1], seen.data(), seen.size());
    (void)ignored;
    _exit(0);
  }
  close(out[1]);
  std::string seen;
  char buf[512];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) seen.append(buf, n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) seen += " (the child was ended by a signal)";
  return seen;
}
