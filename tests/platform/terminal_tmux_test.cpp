// The terminal backend in a real terminal: tmux types keys into keyecho,
// which shows the PC key codes it received.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/command_output.h"

namespace {

std::string shell(const std::string& cmd) { return runCommandLine(cmd).out; }

struct KeyEcho {
  std::string tmux = "tmux -L wbkeys" + std::to_string(getpid()) + " ";
  explicit KeyEcho(int rows = 25, const std::string& args = "") {
    shell(tmux + "-f /dev/null new-session -d -s k -x 80 -y " +
          std::to_string(rows) +
          " -e LANG=C.UTF-8 -e ASAN_OPTIONS=detect_leaks=0 'sh -c \"" +
          WB_BUILD_DIR + "/tests/keyecho " + args + "; sleep 60\"'");
  }
  ~KeyEcho() { shell(tmux + "kill-server 2>/dev/null"); }
  // The pane with wrapped lines joined and trailing blanks removed.
  std::string screen() {
    std::string in = shell(tmux + "capture-pane -p -J -t k"), out;
    for (char c : in) {
      if (c == '\n')
        while (!out.empty() && out.back() == ' ') out.pop_back();
      out += c;
    }
    return out;
  }
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void keys(const std::string& k) { shell(tmux + "send-keys -t k " + k); }
};

}  // namespace

TEST(TerminalBackend, DecodesTheTerminalsKeysIntoPcCodes) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "tmux is not installed";
  KeyEcho k;
  ASSERT_TRUE(k.waitFor("keyecho ─│☺")) << k.screen();
  struct Step {
    const char* keys;
    std::string codes;
  } steps[] = {
      {"C-Left", "0 115"},  {"C-Right", "0 116"}, {"C-PPage", "0 132"},
      {"C-NPage", "0 118"}, {"F1", "0 59"},       {"F10", "0 68"},
      {"Home", "0 71"},     {"End", "0 79"},      {"PPage", "0 73"},
      {"NPage", "0 81"},    {"IC", "0 82"},       {"DC", "0 83"},
      {"Up", "0 72"},       {"Left", "0 75"},     {"BSpace", "8"},
      {"C-c", "3"},         {"C-s", "19"},        {"C-z", "26"},
      {"Enter", "13"},      {"ä", "132"},
  };
  std::string expected;
  int n = 0;
  for (const Step& s : steps) {
    k.keys(s.keys);
    expected += s.codes + " ";
    std::string row = "\n" + std::to_string(++n) + ": " + s.codes + "\n";
    ASSERT_TRUE(k.waitFor(row)) << s.keys << "\n" << k.screen();
  }
  k.keys("q");
  ASSERT_TRUE(k.waitFor("CODES: " + expected + "END")) << k.screen();
}

TEST(TerminalBackend, ShortTerminalFollowsTheCursorToRow25) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "tmux is not installed";
  KeyEcho k(24, "--row25");
  // Rows 2 to 25 of the grid while the cursor stands on row 25.
  ASSERT_TRUE(k.waitFor("Zeile 25")) << k.screen();
  EXPECT_EQ(k.screen().find("keyecho"), std::string::npos) << k.screen();
  k.keys("x");  // back to row 2: rows 1 to 24 again
  ASSERT_TRUE(k.waitFor("keyecho")) << k.screen();
  EXPECT_EQ(k.screen().find("Zeile 25"), std::string::npos) << k.screen();
  k.keys("q");
}
