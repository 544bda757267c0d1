// The real workbench under tmux: a failed start-up of the Monitor leaves
// its messages, the code file's own line among them, in the message box
// until a key is pressed.
#include <gtest/gtest.h>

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
