// EEPROM programming with our firmware's programming blocks (EEPR256 and
// EEPR256S): the runtime system and a program burnt into the simulated
// 28C256, the standalone start, and after a power cycle the start from
// the reset without the PC. A runtime system that uses its top page is
// burnt with it in the same session, up to $FFBD and no further; a
// missing or misplaced top page stops before anything is burnt.
#include <gtest/gtest.h>

#include <filesystem>

#include "link/board_session.h"
#include "link/eeprom_programming.h"
#include "link/runtime_top_pair.h"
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

uint8_t& ext(MonitorRig& rig, uint16_t address) {
  return rig.board().ext[address - 0x8000];
}

TEST(EepromFirmware, TheWholeSystemIsBurntAndRunsStandingAlone) {
  for (const char* memory : {"EEPR256", "EEPR256S"}) {
    SCOPED_TRACE(memory);
    MonitorRig rig(memory);
    std::string system = toptest::makePair(rig.dir);
    // The start address of a program burnt before stays where it is.
    ext(rig, 0xFFBE) = 0xA0;
    ext(rig, 0xFFBF) = 0x00;
    ASSERT_TRUE(burn(rig, system, "n")) << rig.screenText();
    EXPECT_EQ(rig.wb.messages.line[2],
              "DRAL-light kurz ausschalten oder RESET geben");
    toptest::Bytes top = toptest::fileBytes(rig.dir + "SYS6811H.DCD");
    for (int i = 0; i < toptest::kTopLength; ++i)
      ASSERT_EQ(ext(rig, 0xFE00 + i), top[128 + i]) << i;
    EXPECT_EQ(ext(rig, 0xFFBE), 0xA0);
    EXPECT_EQ(ext(rig, 0xFFBF), 0x00);

    std::string prog = rig.codeFile("PROG.DCD", 0xA000,
                                    {0xBD, 0x80, 0x06, 0xBD, 0x80, 0x1E, 0x39});
    ASSERT_TRUE(burn(rig, prog, "s")) << rig.screenText();
    EXPECT_EQ(programOutput(rig.wb, 5), "TOP\r\n");

    // Power off; the jumper to normal mode; power on.
    std::string state = serialLink(rig.wb).boardSetup.statePath;
    serialLink(rig.wb).sim.reset();
    MonitorRig again(memory, state, true);
    ASSERT_TRUE(openPort(serialLink(again.wb), again.wb.settings, kWorkingSpeed,
                         again.wb.messages));
    EXPECT_EQ(programOutput(again.wb, 5), "TOP\r\n");
  }
}

TEST(EepromFirmware, AMissingOrMisplacedTopPageStopsBeforeAnythingIsBurnt) {
  struct Case {
    const char* top;  // its source, null: none
    const char* message;
  } cases[] = {
      {nullptr, "keine Monitordatei "},
      {" ORG $FF00\n RTS\n", "liegt nicht bei $FE00-$FFBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MonitorRig rig("EEPR256");
    std::string system = toptest::systemFile(rig.dir, 0xFE00);
    if (c.top) toptest::assembleFile(rig.dir, "SYS6811H", c.top);
    ASSERT_TRUE(burn(rig, system, "n"));
    EXPECT_NE(rig.wb.messages.line[2].find(c.message), std::string::npos)
        << rig.wb.messages.line[2];
    EXPECT_NE(rig.wb.messages.line[2].find(rig.dir + "SYS6811H.DCD"),
              std::string::npos);
    EXPECT_EQ(ext(rig, 0x8000), 0xFF);  // the EEPROM as it came
    EXPECT_FALSE(rig.shows("Daten korrekt"));
  }
}

}  // namespace
