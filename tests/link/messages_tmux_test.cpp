// The real workbench under tmux: a failed start-up of the Monitor leaves
// its messages, the code file's own line among them, in the message box
// until a key is pressed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/scratch_dir.h"
#include "support/tmux_session.h"

namespace {

TEST(MessagesTmux, AMissingBootFileStaysInTheBoxUntilAKey) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir("wb_messages_");
  dir.copyFromBuild({"workbench", "BOOTROM.DCD", "SYS6811L.DCD"});
  dir.write("DRALINFO.DTX", "PORT=SIM\r\nMEMORY=RAM\r\nBOOT=NOBOOT.DCD\r\n");

  TmuxSession t("messages");
  t.start(dir.path.string(), "./workbench");
  ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
  t.keys("M");
  ASSERT_TRUE(t.waitFor("Taste ...")) << t.screen();
  // Message lines 4 and 5 are rows 14 and 15, inside the frame.
  EXPECT_NE(t.line(14).find("File NOBOOT.DCD nicht vorhanden"),
            std::string::npos)
      << t.screen();
  EXPECT_NE(t.line(15).find("keine Datei NOBOOT.DCD auf Diskette gefunden"),
            std::string::npos)
      << t.screen();
  for (int row : {14, 15, 17})
    EXPECT_TRUE(t.line(row).ends_with(row == 17 ? "┘" : "│")) << row << "\n"
                                                              << t.screen();
  t.keys("x");
  ASSERT_TRUE(t.waitFor("[Text :")) << t.screen();
  EXPECT_EQ(t.screen().find("Taste ..."), std::string::npos) << t.screen();
  t.keys("Q");
}

}  // namespace

// A program that never ends, left with Esc under X and H: why it was left
// stands in the box while "Taste ..." waits (it came only on the main page
// after a further key, so the first Esc seemed to do nothing).
TEST(MessagesTmux, EscFromARunningProgramIsSaidBeforeTheKeyWait) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir("wb_messages_");
  dir.copyFromBuild({"workbench", "BOOTROM.DCD", "BOOT6811.DCD", "SYS6811L.DCD",
                     "SYS6811H.DCD"});
  dir.write("DRALINFO.DTX", "PORT=SIM\r\nMEMORY=RAM\r\nDELAY=18\r\n");
  dir.write("HANG.ASM", "         ORG $A000\nLOOP     BRA LOOP\n");
  ASSERT_EQ(std::system(("cd " + dir.path.string() +
                         " && ./workbench asm HANG.ASM >/dev/null")
                            .c_str()),
            0);

  TmuxSession t("messages");
  t.start(dir.path.string(), "./workbench");
  ASSERT_TRUE(t.waitFor("DRAL-light:")) << t.screen();
  t.keys("x");
  ASSERT_TRUE(t.waitFor("HANG.DCD")) << t.screen();
  t.keys("c");  // BOOT6811, BOOTROM, HANG, ...
  ASSERT_TRUE(t.waitFor("H(ostrechner")) << t.screen();
  t.keys("h");
  std::this_thread::sleep_for(std::chrono::seconds(1));  // it runs
  t.keys("Escape");
  ASSERT_TRUE(t.waitFor("Taste ...")) << t.screen();
  EXPECT_NE(t.screen().find("Abbruch mit Esc"), std::string::npos)
      << t.screen();
  EXPECT_NE(t.screen().find("Reset-Impuls an das simulierte Board gegeben"),
            std::string::npos)
      << t.screen();
  t.keys("x");
  ASSERT_TRUE(t.waitFor("[Text :")) << t.screen();
  t.keys("Q");
}
