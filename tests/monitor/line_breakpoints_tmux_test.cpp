// The real workbench under tmux: the Monitor stops at a breakpoint by
// line and shows the register line, the source line and the instruction.
#include <gtest/gtest.h>

#include <filesystem>

#include "monitor/debugged_program.h"
#include "support/board_files.h"
#include "support/scratch_dir.h"
#include "support/tmux_session.h"

namespace {

TEST(LineBreakpointsTmux, TheStopShowsTheSourceLine) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir scratch("wb_line_bkpt_tmux_");
  const std::filesystem::path& dir = scratch.path;
  placeWorkbench(dir);
  debugged::writeDebuggedProgram(dir.string() + "/");

  TmuxSession t("line_bkpt");
  t.start(dir.string(), "./workbench");
  ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
  t.keys("M");
  ASSERT_TRUE(t.waitFor("?")) << t.screen();
  t.keys("LPROG.DCD Enter");
  ASSERT_TRUE(t.waitFor("Startadresse = A000")) << t.screen();
  t.keys("'S 5' Enter");
  t.keys("A000G Enter");
  ASSERT_TRUE(t.waitFor("PROG.ASM   5:")) << t.screen();
  EXPECT_EQ(t.line(6), "?A000G");
  EXPECT_EQ(t.line(7).substr(0, 40),
            "AA=A006  X=0002  Y=0000  S=03FD    S1 X1");
  EXPECT_EQ(t.line(8), "PROG.ASM   5: loop:   jsr print");
  EXPECT_EQ(t.line(9).substr(0, 33), "A009: BD A0 15      JSR     $A015");
  EXPECT_EQ(t.line(10), "?");
  t.keys("Q Enter");
  ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
  t.keys("Q");
}

}  // namespace
