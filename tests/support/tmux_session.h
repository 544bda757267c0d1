// A tmux server of a test's own with one 80x25 pane running a program,
// for tests that drive the real workbench: keys go in with send-keys, the
// screen comes back with capture-pane.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/command_output.h"

struct TmuxSession {
  std::string socket;

  // Whether tmux can be run at all.
  static bool available() {
    return std::system("tmux -V >/dev/null 2>&1") == 0;
  }

  // Each session has a server of its own, also within one test program:
  // a server that is still shutting down must not be reused.
  explicit TmuxSession(const std::string& name)
      : socket(name + "-" + std::to_string(getpid()) + "-" +
               std::to_string(serial()++)) {}
  ~TmuxSession() { tmux("kill-server 2>/dev/null"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static int& serial() {
    static int n = 0;
    return n;
  }

  static std::string output(const std::string& cmd) {
    return runCommandLine(cmd).out;
  }
  std::string tmux(const std::string& args) const {
    return output("tmux -L " + socket + " " + args);
  }
  // Runs the program in the directory, with a UTF-8 locale.
  void start(const std::string& dir, const std::string& program) const {
    tmux(
        "-f /dev/null new-session -d -x 80 -y 25 -e LANG=C.UTF-8 "
        "-e ASAN_OPTIONS=detect_leaks=0 'cd " +
        dir + " && exec " + program + "'");
  }
  void keys(const std::string& k) const { tmux("send-keys " + k); }
  std::string screen() const { return tmux("capture-pane -p 2>/dev/null"); }
  // Waits up to 10 seconds for the text to appear on the screen, then (up
  // to 2 seconds more) until the screen has stopped changing, so that a
  // page still being drawn is not read half done.
  bool waitFor(const std::string& text) const {
    for (int i = 0; i < 200; ++i) {
      std::string now = screen();
      if (now.find(text) != std::string::npos) {
        for (int k = 0; k < 20; ++k) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          std::string later = screen();
          if (later == now) break;
          now = later;
        }
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Row n (from 1) of the screen.
  std::string line(int n) const {
    std::string s = screen();
    size_t at = 0;
    for (int i = 1; i < n && at != std::string::npos; ++i)
      at = s.find('\n', at) + 1;
    return s.substr(at, s.find('\n', at) - at);
  }
};
