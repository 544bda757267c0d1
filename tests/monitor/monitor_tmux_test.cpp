// The real workbench in a terminal under tmux: menu key M on the
// simulated board, a register line, a dump, and back to the menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/board_files.h"
#include "support/scratch_dir.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// Waits up to `seconds` for the text (the board runs in real time here).
bool waitLong(const TmuxSession& t, const std::string& text, int seconds) {
  for (int i = 0; i < seconds / 10 + 1; ++i)
    if (t.waitFor(text)) return true;
  return false;
}

TEST(MonitorTmux, RegistersDumpAndBackToTheMenu) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  // The program with its board-side files in a directory of its own, so
  // that the board's state file lands there.
  ScratchDir scratch("wb_monitor_tmux_");
  const fs::path& dir = scratch.path;
  placeWorkbench(dir);

  TmuxSession t("monitor");
  t.start(dir.string(), "./workbench");
  ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
  t.keys("M");
  ASSERT_TRUE(waitLong(t, "Monitor", 30)) << t.screen();
  ASSERT_TRUE(waitLong(t, "?", 30)) << t.screen();
  t.keys("R Enter");
  ASSERT_TRUE(t.waitFor("A=")) << t.screen();
  t.keys("A000.A01F Enter");
  ASSERT_TRUE(t.waitFor("A010:")) << t.screen();
  EXPECT_EQ(t.line(1), "Monitor");
  EXPECT_EQ(t.line(2), "?R");
  EXPECT_EQ(t.line(3).substr(0, 39), "A=0000  X=0000  Y=0000  S=03FF    S1 X1");
  EXPECT_EQ(t.line(4), "?A000.A01F");
  EXPECT_EQ(t.line(5).substr(0, 6), "A000: ");
  EXPECT_EQ(t.line(5).size(), 6u + 16 * 3);
  EXPECT_EQ(t.line(6).substr(0, 6), "A010: ");
  t.keys("Q Enter");
  ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
  EXPECT_EQ(t.screen().find("?A000"), std::string::npos);
  t.keys("Q");
}

}  // namespace
