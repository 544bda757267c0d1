// A start-up that finds the simulated board busy with a program of its
// own (started standalone, it takes the start-up's bytes for echoes)
// offers the reset; Enter gives it and the start-up goes on, Esc gives up.
#include "link/board_startup.h"
#include "monitor/download.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"

namespace {

// Writes "x" for ever, each time waiting for the host's echo.
const char* const kWriter =
    "w:      ldaa #0x78\n"
    "        psha\n"
    "        jsr 0x8021\n"
    "        bra w\n";

TEST(BoardReset, StartUpAfterAStandaloneProgramOffersTheReset) {
  for (bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Esc");
    MonitorRig rig;
    rig.wb.batch = false;  // the user is there to answer
    rig.wb.files.codeName = rig.program("W.DCD", kWriter, 0xA000);
    rig.wb.files.codeValid = true;
    rig.type({"s"});
    ASSERT_TRUE(rig.run(downloadAndRun));
    ASSERT_EQ(rig.wb.messages.line[2], "Programm gestartet...");
    clearMessages(rig.wb.messages);
    uint64_t resets = rig.board().resets;
    rig.type({enter ? "\r" : "\x1b", "Q\r"});
    ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
    EXPECT_EQ(rig.wb.messages.line[3], "");
    EXPECT_EQ(rig.wb.messages.line[4], "");
    if (enter) {
      EXPECT_EQ(rig.board().resets, resets + 1);
      EXPECT_EQ(rig.row(1), "Monitor");
      EXPECT_EQ(rig.row(2), "?Q");
      EXPECT_EQ(rig.wb.messages.line[2], "");
    } else {
      EXPECT_EQ(rig.board().resets, resets);
      EXPECT_NE(rig.wb.messages.line[2], "");          // what did not answer
      EXPECT_EQ(rig.wb.console.laterKeys.size(), 1u);  // no Monitor
    }
  }
}

}  // namespace
