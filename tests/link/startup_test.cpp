// The board start-up with every DELAY, on the simulated board with our
// firmware: it works from DELAY = 0 up, and each failure says in one
// line what did not answer.
#include <gtest/gtest.h>

#include "link/board_session.h"
#include "link/board_startup.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"

namespace {

TEST(StartUp, TheMonitorStartsWithEveryDelay) {
  for (int delay : {0, 1, 2, 3, 5, 7, 8, 18, 60, 200}) {
    MonitorRig rig;
    rig.wb.settings.delay = static_cast<uint16_t>(delay);
    rig.store(0xA000, {0x5A});
    // A cold board (boot block and runtime system), then one that runs.
    for (int pass = 0; pass < 2; ++pass) {
      rig.type({"A000\r", "Q\r"});
      ASSERT_TRUE(rig.run(runMonitor)) << delay << "\n" << rig.screenText();
      EXPECT_TRUE(rig.shows("?A000\nA000:  5A\n?Q"))
          << "DELAY " << delay << " pass " << pass << "\n"
          << rig.screenText() << rig.wb.messages.line[2];
    }
  }
}

TEST(StartUp, ABootBlockThatAnswersWronglyIsNamed) {
  MonitorRig rig;
  // Echoed by the loader, then at 9600 baud $55 instead of $00.
  rig.wb.settings.bootFile = rig.program("WRONG.DCD",
                                         "        ldx #0x1000\n"
                                         "w1:     brclr 0x2e,x,#0x40,w1\n"
                                         "        ldaa #0x30\n"
                                         "        staa 0x2b,x\n"
                                         "        ldy #30000\n"
                                         "w2:     dey\n"
                                         "        bne w2\n"
                                         "        ldaa #0x55\n"
                                         "w3:     brclr 0x2e,x,#0x80,w3\n"
                                         "        staa 0x2f,x\n"
                                         "w4:     bra w4\n",
                                         0x0000);
  EXPECT_FALSE(startBoard(boardSession(rig.wb)));
  EXPECT_EQ(rig.wb.messages.line[2],
            "  Der Boot-Block meldet sich falsch: $55 statt $00");
}

// The simulated board without its boot ROM: the reason stands in the
// message box only, and the page around it stays whole (no "File ...
// nicht vorhanden" written at the cursor into the menu's frame).
TEST(StartUp, AMissingBootRomIsToldInTheMessageBoxOnly) {
  Workbench wb;
  wb.batch = true;
  wb.programDir = std::string(WB_BUILD_DIR) + "/";
  defaultSettings(wb.settings, wb.programDir, 18);
  wb.settings.port = "SIM";
  serialLink(wb).boardSetup.romPath = "/nonexistent/BOOTROM.DCD";
  gotoXY(wb.console.screen, 78, 2);  // where the main page leaves it
  pushKeysLater(wb.console, "\r");   // "Taste ..."
  runMonitor(wb);
  std::string page;
  for (int r = 1; r <= ScreenGrid::kRows; ++r)
    page += rowUtf8(wb.console.screen, r) + "\n";
  EXPECT_NE(page.find("Boot-ROM /nonexistent/BOOTROM.DCD des simulierten "
                      "Boards fehlt"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("nicht vorhanden"), std::string::npos) << page;
}

}  // namespace
