// EEPROM programming with our firmware's programming blocks (EEPR256 and
// EEPR256S): the runtime system and a program burnt into the simulated
// 28C256, the standalone start, and after a power cycle the start from
// the reset without the PC.
#include <gtest/gtest.h>

#include <filesystem>

#include "link/board_session.h"
#include "link/eeprom_programming.h"
#include "monitor/host_service.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"
#include "monitor/test_programs.h"

namespace {

bool burn(MonitorRig& rig, const std::string& code, const char* answer) {
  rig.wb.files.codeName = code;
  rig.wb.files.codeValid = true;
  bool start = false;
  rig.type({"\r", answer});
  return rig.run([&](Workbench& wb) { programEeprom(wb, start); });
}

// The program's characters as host service requests: each is echoed.
std::string programOutput(Workbench& wb, size_t count) {
  std::string out;
  uint8_t v = 0;
  while (out.size() < count &&
         receiveByte(serialLink(wb), wb.console, v, 3000)) {
    sendByte(serialLink(wb), v);
    out += static_cast<char>(v);
  }
  return out;
}

TEST(EepromFirmware, BurntProgramStartsStandaloneAndAfterAPowerCycle) {
  for (const char* memory : {"EEPR256", "EEPR256S"}) {
    std::string block = std::string(WB_BUILD_DIR) + "/" + memory + ".DCD";
    ASSERT_TRUE(std::filesystem::exists(block)) << block;
    MonitorRig rig(memory);
    ASSERT_TRUE(burn(rig, rig.wb.settings.monitorFile, "n")) << memory;
    EXPECT_EQ(rig.wb.messages.line[2],
              "DRAL-light kurz ausschalten oder RESET geben");
    std::string hi = rig.program("HI.DCD", programs::kWriteHi, 0xA000);
    ASSERT_TRUE(burn(rig, hi, "s")) << memory;
    EXPECT_EQ(rig.wb.messages.line[2],
              "  Programm als Standalone-Sytem gestartet....");
    EXPECT_EQ(programOutput(rig.wb, 4), "Hi\r\n") << memory;
    EXPECT_EQ(rig.board().ext[0x2000], 0x86);

    // Power off; the jumper to normal mode; power on.
    std::string state = serialLink(rig.wb).boardSetup.statePath;
    serialLink(rig.wb).sim.reset();
    MonitorRig again(memory, state, true);
    ASSERT_TRUE(openPort(serialLink(again.wb), again.wb.settings, kWorkingSpeed,
                         again.wb.messages));
    EXPECT_EQ(programOutput(again.wb, 4), "Hi\r\n") << memory;
  }
}

TEST(EepromFirmware, StartWithThePcAsHostRunsTheHostServiceLoop) {
  std::string block = std::string(WB_BUILD_DIR) + "/EEPR256.DCD";
  ASSERT_TRUE(std::filesystem::exists(block)) << block;
  MonitorRig rig("EEPR256");
  ASSERT_TRUE(burn(rig, rig.wb.settings.monitorFile, "n"));
  std::string bk = rig.program("BK.DCD", programs::kBreakpoint, 0xA000);
  rig.wb.files.codeName = bk;
  bool start = false;
  rig.type({"\r", "h", "K\r"});
  ASSERT_TRUE(rig.run([&](Workbench& wb) {
    programEeprom(wb, start);
    if (start) hostServiceLoop(wb);  // as the menu does
  })) << rig.screenText();
  EXPECT_TRUE(start);
  EXPECT_TRUE(rig.shows("=bkpt   #$07                   K.\n?K\nB\n"))
      << rig.screenText();
}

TEST(EepromFirmware, MonitorOnTheBurntRuntimeSystem) {
  std::string block = std::string(WB_BUILD_DIR) + "/EEPR256.DCD";
  ASSERT_TRUE(std::filesystem::exists(block)) << block;
  MonitorRig rig("EEPR256");
  ASSERT_TRUE(burn(rig, rig.wb.settings.monitorFile, "n"));
  // The Monitor starts the runtime system in the EEPROM at $8000.
  resetSimulatedBoard(serialLink(rig.wb));
  rig.type({"8000.8002\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  EXPECT_TRUE(rig.shows("8000:  7E")) << rig.screenText();
}

}  // namespace
