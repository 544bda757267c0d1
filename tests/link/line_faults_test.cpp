// A byte lost or changed on the line never ends in a reported success:
// the download, EEPROM programming and CONFIG programming on the
// simulated board with our firmware, with a fault of the simulated line
// (link/line_fault.h).
#include <gtest/gtest.h>

#include <filesystem>

#include "link/board_session.h"
#include "link/board_startup.h"
#include "link/config_programming.h"
#include "link/eeprom_programming.h"
#include "monitor/download.h"
#include "monitor/monitor_rig.h"
#include "monitor/test_programs.h"
#include "support/runtime_system.h"

namespace {

constexpr int kSyncAndBootBlock = 1 + 256;

// The bytes the start-up of a cold RAM board sends: sync byte, boot
// block, then the runtime system's top page (if it needs one) and the
// system with the load protocol (set address, data commands of 128 bytes)
// and its start.
uint64_t startUpBytes(MonitorRig& rig) {
  RuntimeSystemFiles sys;
  EXPECT_EQ(readRuntimeSystem(rig.wb.settings.monitorFile, sys), "");
  auto loaded = [](const CodeImage& img) -> uint64_t {
    return img.count == 0 ? 0 : 3 + 130 * ((img.count + 127) / 128);
  };
  return kSyncAndBootBlock + loaded(sys.top) + loaded(sys.system) + 4;
}

TEST(LineFaults, ADownloadThatDidNotArriveIsNeverStarted) {
  struct Case {
    bool drop;
    const char* line3;
  } cases[] = {{false,
                "  Fehlerhafte \x9A"
                "bertragung von "},
               {true, "  Board antwortet nicht"}};
  for (const Case& c : cases) {
    MonitorRig rig;
    std::string hi = rig.program("HI.DCD", programs::kWriteHi, 0xA000);
    SerialLink& l = serialLink(rig.wb);
    // The program's set address (3 bytes), its data command (2), then
    // the fifth of its bytes.
    l.fault.atByte = static_cast<int64_t>(startUpBytes(rig) + 3 + 2 + 4);
    l.fault.drops = c.drop;
    testing::internal::CaptureStdout();
    int code = runBatch(rig.wb, hi);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1) << c.drop;
    EXPECT_EQ(out, "") << c.drop;  // the program never ran
    EXPECT_EQ(rig.wb.messages.line[2].rfind(c.line3, 0), 0u)
        << rig.wb.messages.line[2];
    EXPECT_EQ(rig.wb.messages.line[3], "  Das Programm wird nicht gestartet");
  }
}

TEST(LineFaults, AProgramOutsideTheMemoryIsNotStarted) {
  MonitorRig rig;
  std::string nowhere = rig.program("NOWHERE.DCD", programs::kWriteHi, 0x7000);
  testing::internal::CaptureStdout();
  int code = runBatch(rig.wb, nowhere);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(rig.wb.messages.line[2],
            "  Fehlerhafte \x9A"
            "bertragung von " +
                nowhere);
}

TEST(LineFaults, EscEndsADownloadBetweenTwoBlocks) {
  MonitorRig rig;
  ASSERT_TRUE(startBoard(boardSession(rig.wb)));
  uint8_t ready = 0xEE;
  ASSERT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, ready));
  std::vector<uint8_t> bytes(1500, 0x5A);
  CodeImage img;
  ASSERT_TRUE(readCodeFile(img, rig.codeFile("BIG.DCD", 0xA000, bytes),
                           rig.wb.console.screen));
  rig.keys("\x1b");  // typed while the first block goes
  Transfer t;
  uint64_t before = serialLink(rig.wb).fault.sentBytes;
  EXPECT_FALSE(sendCodeImage(serialLink(rig.wb), rig.wb.console,
                             rig.wb.progress, img, true, t));
  EXPECT_EQ(receiveFailure(serialLink(rig.wb)), "Abbruch mit Esc");
  // The set address and the first block's four data commands, no more.
  EXPECT_EQ(serialLink(rig.wb).fault.sentBytes - before, 3u + 4 * 130);
}

bool burn(MonitorRig& rig, const std::string& code, const char* answer,
          bool& start) {
  rig.wb.files.codeName = code;
  rig.wb.files.codeValid = true;
  rig.type({"\r", answer});
  return rig.run([&](Workbench& wb) { programEeprom(wb, start); });
}

TEST(LineFaults, EepromProgrammingChecksTheStartAddressAndTheStartCommand) {
  std::string block = std::string(WB_BUILD_DIR) + "/EEPR256.DCD";
  ASSERT_TRUE(std::filesystem::exists(block)) << block;
  {
    // The start address's high byte $A0 arrives as $A1.
    MonitorRig rig("EEPR256");
    std::string hi = rig.program("HI.DCD", programs::kWriteHi, 0xA000);
    serialLink(rig.wb).fault.atByte = kSyncAndBootBlock;
    bool start = true;
    ASSERT_TRUE(burn(rig, hi, "s", start)) << rig.screenText();
    EXPECT_FALSE(start);
    EXPECT_FALSE(rig.shows("Daten korrekt"));
    EXPECT_EQ(rig.wb.messages.line[1],
              "Fehlerhafte \x9A"
              "bertragung");
    EXPECT_EQ(rig.wb.messages.line[2],
              "  Das Board erhielt die Startadresse $A100 statt $A000");
    EXPECT_EQ(rig.board().ext[0x2100], 0xFF);  // nothing burnt there
  }
  // The start command after the address (2), the check (1) and one
  // packet (65) is changed: the host says what the board got.
  struct Case {
    const char* key;
    const char* line3;
  } cases[] = {{"s", "  Das Board erhielt $FE statt $FF"},
               {"h", "  Das Board erhielt $F1 statt $F0"},
               {"n", "  Das Board erhielt $01 statt $00"}};
  for (const Case& c : cases) {
    MonitorRig rig("EEPR256");
    std::string hi = rig.program("HI.DCD", programs::kWriteHi, 0xA000);
    serialLink(rig.wb).fault.atByte = kSyncAndBootBlock + 2 + 65 + 1;
    bool start = true;
    ASSERT_TRUE(burn(rig, hi, c.key, start)) << rig.screenText();
    EXPECT_FALSE(start) << c.key;
    EXPECT_EQ(rig.wb.messages.line[1], "  Startbefehl nicht best\x84tigt");
    EXPECT_EQ(rig.wb.messages.line[2], c.line3);
    EXPECT_EQ(rig.wb.messages.line[3],
              "DRAL-light kurz ausschalten oder RESET geben");
  }
}

TEST(LineFaults, ConfigProgrammingIsReportedOnlyWhenTheLoaderDidIt) {
  std::string loader = std::string(WB_BUILD_DIR) + "/CONFIGF1.DCD";
  ASSERT_TRUE(std::filesystem::exists(loader)) << loader;
  struct Case {
    const char* name;
    int64_t faultAt;
    bool normalMode;
    const char* line6;
  } cases[] = {
      {"no board in bootstrap mode", -1, true,
       "  Der Bootstrap-Lader antwortet nicht"},
      {"the value changed on the line", 2, false,
       "  Der Bootstrap-Lader gibt den Lader falsch zur\x81"
       "ck"},
  };
  for (const Case& c : cases) {
    MonitorRig rig;
    rig.wb.settings.configFile = loader;
    if (c.normalMode) rig.wb.settings.jumper = "NORMAL";
    serialLink(rig.wb).fault.atByte = c.faultAt;
    rig.type({"\r", "05\r"});
    ASSERT_TRUE(rig.run(programConfig)) << c.name;
    EXPECT_EQ(rig.wb.messages.line[4],
              "\aConfigprogrammierung nicht m\x94glich")
        << c.name;
    EXPECT_EQ(rig.wb.messages.line[5], c.line6) << c.name;
    EXPECT_NE(rig.wb.messages.line[1], "Configprogrammierung durchgef\x81hrt");
  }
}

}  // namespace
