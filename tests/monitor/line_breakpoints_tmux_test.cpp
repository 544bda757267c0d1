// The real workbench under tmux: the Monitor stops at a breakpoint by
// line and shows the register line, the source line and the instruction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "monitor/debugged_program.h"
#include "support/board_files.h"
#include "support/scratch_dir.h"
#include "support/tmux_session.h"

namespace {

// The workbench in dir, the Monitor opened and the code file loaded; then
// the breakpoint set and the program started at $A000.
void loadAndRunTo(TmuxSession& t, const std::filesystem::path& dir,
                  const std::string& code, const std::string& breakpoint) {
  t.start(dir.string(), "./workbench");
  ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
  t.keys("M");
  ASSERT_TRUE(t.waitFor("?")) << t.screen();
  t.keys("L" + code + " Enter");
  ASSERT_TRUE(t.waitFor("Startadresse = A000")) << t.screen();
  t.keys("'S " + breakpoint + "' Enter");
  t.keys("A000G Enter");
}

TEST(LineBreakpointsTmux, TheStopShowsTheSourceLine) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir scratch("wb_line_bkpt_tmux_");
  const std::filesystem::path& dir = scratch.path;
  placeWorkbench(dir);
  debugged::writeDebuggedProgram(dir.string() + "/");

  TmuxSession t("line_bkpt");
  loadAndRunTo(t, dir, "PROG.DCD", "5");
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

// A Pascal program translated by the workbench itself: a breakpoint on the
// line of a call, the variable by its name in either case, N over the call
// (its output comes first), then U and K to the end.
TEST(LineBreakpointsTmux, APascalProgramStepsOverACall) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir scratch("wb_pas_bkpt_tmux_");
  const std::filesystem::path& dir = scratch.path;
  placeWorkbench(dir);
  std::ofstream(dir / "SUMME.PAS", std::ios::binary)
      << "PROGRAM summe;\r\n"
         "VAR summe, i : INTEGER;\r\n"
         "    r : REAL;\r\n"
         "\r\n"
         "PROCEDURE zeige(n : INTEGER);\r\n"
         "BEGIN\r\n"
         "  WRITESTR('Wert ', 0); WRITEINT(n, 3); WRITELN\r\n"
         "END;\r\n"
         "\r\n"
         "BEGIN\r\n"
         "  summe := 0;\r\n"
         "  r := 1.5;\r\n"
         "  FOR i := 1 TO 3 DO BEGIN\r\n"
         "    zeige(i);\r\n"
         "    summe := summe + i\r\n"
         "  END;\r\n"
         "  WRITESTR('Summe ', 0); WRITEINT(summe, 4); WRITELN\r\n"
         "END.\r\n";
  ASSERT_EQ(std::system(("cd '" + dir.string() +
                         "' && ./workbench pascal SUMME.PAS >/dev/null")
                            .c_str()),
            0);
  ASSERT_TRUE(std::filesystem::exists(dir / "SUMME.DSY"));

  TmuxSession t("pas_bkpt");
  loadAndRunTo(t, dir, "SUMME.DCD", "14");
  ASSERT_TRUE(t.waitFor("SUMME.PAS  14:     zeige(i);")) << t.screen();
  t.keys("'W SUMME' Enter");
  ASSERT_TRUE(t.waitFor("SUMME = 0")) << t.screen();
  t.keys("'w r' Enter");
  ASSERT_TRUE(t.waitFor("R = 1.5")) << t.screen();
  t.keys("N Enter");
  ASSERT_TRUE(t.waitFor("SUMME.PAS  15:     summe := summe + i")) << t.screen();
  std::string screen = t.screen();
  EXPECT_LT(screen.find("Wert   1"), screen.find("SUMME.PAS  15:")) << screen;
  t.keys("U Enter");
  t.keys("K Enter");
  ASSERT_TRUE(t.waitFor("Summe    6")) << t.screen();
  t.keys("Q Enter");
  ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
  t.keys("Q");
}

}  // namespace
