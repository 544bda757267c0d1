// What the simulated board does on its own after the host's last byte
// (a CONFIG or EEPROM write) is finished and saved before the board is
// put away, as when the workbench ends right after C or S.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "link/board_session.h"
#include "link/config_programming.h"
#include "link/eeprom_programming.h"
#include "monitor/monitor_rig.h"
#include "monitor/test_programs.h"

namespace {

// The state file of a board that was put away (the workbench ended).
std::vector<uint8_t> stateAfterPutAway(MonitorRig& rig) {
  std::string path = serialLink(rig.wb).boardSetup.statePath;
  rig.wb.serialLink.reset();
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

constexpr size_t kConfigCell = 8, kChip = 528;

TEST(BoardWork, ConfigWrittenByOurLoaderSurvivesTheEnd) {
  MonitorRig rig;
  rig.wb.settings.configFile = std::string(WB_BUILD_DIR) + "/CONFIGF1.DCD";
  rig.type({"\r", "05\r"});
  ASSERT_TRUE(rig.run(programConfig));
  ASSERT_EQ(rig.wb.messages.line[1], "Configprogrammierung durchgef\x81hrt");
  std::vector<uint8_t> state = stateAfterPutAway(rig);
  ASSERT_GT(state.size(), kConfigCell);
  EXPECT_EQ(state[kConfigCell] & 0x0F, 0x05);
}

TEST(BoardWork, StartAddressBurntByTheStandaloneStartSurvivesTheEnd) {
  MonitorRig rig("EEPR256");
  bool start = false;
  rig.wb.files.codeName = rig.program("HI.DCD", programs::kWriteHi, 0xA000);
  rig.type({"\r", "s"});
  ASSERT_TRUE(rig.run([&](Workbench& wb) { programEeprom(wb, start); }));
  ASSERT_EQ(rig.wb.messages.line[2],
            "  Programm als Standalone-Sytem gestartet....");
  std::vector<uint8_t> state = stateAfterPutAway(rig);
  ASSERT_GT(state.size(), kChip + 0x8000 - 1);
  EXPECT_EQ(state[kChip + 0x2000], 0x86);  // the program's first byte
  EXPECT_EQ(state[kChip + 0x7FBE], 0xA0);  // its start address at $FFBE
  EXPECT_EQ(state[kChip + 0x7FBF], 0x00);
}

}  // namespace
