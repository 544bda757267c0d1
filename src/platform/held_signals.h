// Holds back the signals that end the program (Ctrl-\, SIGINT, SIGTERM,
// SIGHUP) for the life of the record, and ignores SIGXFSZ meanwhile, so
// that work on a temporary file is finished or undone before a signal
// ends the program: a signal that arrives meanwhile is delivered when the
// record goes, a file size limit shows as a failed write.
#pragma once
#include <signal.h>

struct HeldSignals {
  sigset_t before;
  struct sigaction fileSize;

  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &before);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &fileSize);
  }
  ~HeldSignals() {
    sigaction(SIGXFSZ, &fileSize, nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
};
