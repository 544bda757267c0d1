#include "shell/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/message_lines.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kPause = 20;  // the calibrated default in these tests

// A program directory with a DRALINFO.DTX of the given text.
class SettingsFile : public ::testing::Test {
 protected:
  Settings load(const std::string& text, const char* name = "DRALINFO.DTX") {
    scratch_.write(name, text);
    Settings s;
    loadSettings(s, m_, prog_, kPause);
    return s;
  }

  ScratchDir scratch_{"wb_settings_"};
  const fs::path& dir_ = scratch_.path;
  std::string prog_ = dir_.string() + "/";
  MessageLines m_;
};

bool noMessages(const MessageLines& m) {
  for (auto& l : m.line)
    if (!l.empty()) return false;
  return true;
}

}  // namespace

TEST_F(SettingsFile, MissingFileGivesTheDefaultsWithoutMessage) {
  Settings s;
  loadSettings(s, m_, prog_, kPause);
  EXPECT_TRUE(noMessages(m_));
  EXPECT_EQ(s.com, 1);
  EXPECT_EQ(s.code, 0xA000);
  EXPECT_EQ(s.runtime, 0x8000);
  EXPECT_EQ(s.delay, kPause);  // not scaled without a file
  EXPECT_EQ(s.speed, 8000000);
  EXPECT_EQ(s.bootFile, prog_ + "BOOT6811.DCD");
  EXPECT_EQ(s.monitorFile, prog_ + "SYS6811L.DCD");
  EXPECT_EQ(s.configFile, prog_ + "CONFIGF1.DCD");
  EXPECT_EQ(s.eepromFile, prog_ + "EEPR256.DCD");
  EXPECT_EQ(s.memory, "RAM");
  EXPECT_EQ(s.editor, "");
  EXPECT_EQ(s.port, "");
  EXPECT_EQ(s.drives[2], "/");
  EXPECT_EQ(s.drives[0], "");
}

TEST_F(SettingsFile, NumbersDecimalOrHexWithLeadingBlanks) {
  struct Case {
    const char* line;
    uint8_t com;
    uint16_t code, runtime;
  } cases[] = {
      {"CODE=$B000", 1, 0xB000, 0x8000},
      {"CODE=45056", 1, 0xB000, 0x8000},
      {"CODE= $B000", 1, 0xB000, 0x8000},
      {"code=$b000", 1, 0xB000, 0x8000},
      {"CODE=-1", 1, 0xFFFF, 0x8000},
      {"RUNTIME=$19000", 1, 0xA000, 0x9000},  // low 16 bits
      {"COM=258", 2, 0xA000, 0x8000},         // low 8 bits
      {"COM=+3", 3, 0xA000, 0x8000},
  };
  for (const Case& c : cases) {
    Settings s = load(std::string(c.line) + "\r\n");
    EXPECT_EQ(s.com, c.com) << c.line;
    EXPECT_EQ(s.code, c.code) << c.line;
    EXPECT_EQ(s.runtime, c.runtime) << c.line;
    EXPECT_TRUE(noMessages(m_)) << c.line;
  }
}

TEST_F(SettingsFile, TextAfterANumberMakesItAnUnknownTextKey) {
  // Also a trailing blank: the conversion wants nothing after the digits.
  for (const char* line : {"COM=2 ;COM2", "COM=A", "COM=2 ", "COM=$", "COM="}) {
    Settings s = load(std::string(line) + "\r\n");
    EXPECT_EQ(s.com, 1) << line;
    EXPECT_EQ(m_.line[4], " unbekannter Befehl <COM> in DRALINFO") << line;
    clearMessages(m_);
  }
  Settings s = load("EDITOR=12\r\nFOO=7\r\n");  // numbers for other keys
  EXPECT_EQ(s.editor, "");
  EXPECT_TRUE(noMessages(m_));
}

TEST_F(SettingsFile, OnlyTheLastUnknownKeySurvivesCutTo76) {
  std::string longKey(80, 'K');
  load("AAA=x\r\n" + longKey + "=y\r\nCOM=2\r\n");
  std::string expected = (" unbekannter Befehl <" + longKey).substr(0, 76);
  EXPECT_EQ(m_.line[4], expected);
  EXPECT_EQ(m_.line[4].size(), 76u);
}

TEST_F(SettingsFile, RemLinesAndEmptyLinesSwallowTheNextKey) {
  Settings s = load("REM ohne Gleichheitszeichen\r\nCOM=2\r\nCODE=$B000\r\n");
  EXPECT_EQ(s.com, 1);  // COM's value went to REM
  EXPECT_EQ(s.code, 0xB000);
  EXPECT_TRUE(noMessages(m_));
  s = load("REM COM = Schnittstelle\r\nCOM=2\r\n");
  EXPECT_EQ(s.com, 2);
  s = load("COM=3\r\n\r\nCODE=$B000\r\nRUNTIME=$9000\r\n");
  EXPECT_EQ(s.com, 3);
  EXPECT_EQ(s.code, 0xA000);  // lost after the empty line
  EXPECT_EQ(s.runtime, 0x9000);
}

TEST_F(SettingsFile, LaterEntriesWinAndLineFeedsEndLinesToo) {
  Settings s = load("COM=2\nCOM=4\nCODE=$B000\nMEMORY=eepr256s\n");
  EXPECT_EQ(s.com, 4);
  EXPECT_EQ(s.code, 0xB000);
  EXPECT_EQ(s.memory, "EEPR256S");
  EXPECT_TRUE(noMessages(m_));
}

TEST_F(SettingsFile, SpeedScalesThePause) {
  EXPECT_EQ(load("SPEED=4000000\r\n").delay, 2 * kPause);
  EXPECT_EQ(load("DELAY=18\r\nSPEED=4000000\r\n").delay, 36);
  EXPECT_EQ(load("DELAY=18\r\nSPEED=16000000\r\n").delay, 9);
  // Long pauses do not overflow the scaling.
  EXPECT_EQ(load("DELAY=1000\r\nSPEED=4000000\r\n").delay, 2000);
  EXPECT_EQ(load("DELAY=60000\r\nSPEED=4000000\r\n").delay, 0xFFFF);
}

TEST_F(SettingsFile, ZeroOrNegativeSpeedIsRejectedAndTheDefaultKept) {
  for (const char* line : {"SPEED=0", "SPEED=-8000000", "SPEED=$FFFFFFFF"}) {
    clearMessages(m_);
    Settings s = load("DELAY=18\r\n" + std::string(line) + "\r\n");
    EXPECT_EQ(s.speed, 8000000) << line;
    EXPECT_EQ(s.delay, 18) << line;
    EXPECT_NE(m_.line[3].find("SPEED"), std::string::npos) << line;
    EXPECT_NE(m_.line[3].find("DRALINFO"), std::string::npos) << line;
  }
}

TEST_F(SettingsFile, MemoryChoosesTheEepromLoader) {
  struct Case {
    const char* text;
    const char* file;
  } cases[] = {{"MEMORY=EEPR256S\r\n", "EEPR256S.DCD"},
               {"MEMORY=EEPR256\r\n", "EEPR256.DCD"},
               {"MEMORY=RAM\r\nEEPR256S=/x/Y.DCD\r\n", "EEPR256.DCD"},
               {"EEPR256=/x/Y.DCD\r\nMEMORY=EEPR256S\r\n", "EEPR256S.DCD"}};
  for (const Case& c : cases)
    EXPECT_EQ(load(c.text).eepromFile, prog_ + c.file) << c.text;
}

TEST_F(SettingsFile, PathValuesKeepTheirCase) {
  Settings s = load(
      "EDITOR= /usr/bin/nano \r\nBOOT=/opt/Dral/boot.dcd\r\n"
      "MONITOR=sys.dcd\r\nPORT=/dev/ttyUSB0\r\nPRINTER=|lp -d Buero\r\n"
      "DRIVEA=/media/floppy\r\ndrivec=/home\r\nDRIVEF=/x\r\n");
  EXPECT_EQ(s.editor, "/usr/bin/nano");
  EXPECT_EQ(s.bootFile, "/opt/Dral/boot.dcd");
  EXPECT_EQ(s.monitorFile, "sys.dcd");
  EXPECT_EQ(s.port, "/dev/ttyUSB0");
  EXPECT_EQ(s.printer, "|lp -d Buero");
  EXPECT_EQ(s.drives[0], "/media/floppy");
  EXPECT_EQ(s.drives[2], "/home");
  EXPECT_EQ(m_.line[4], " unbekannter Befehl <DRIVEF> in DRALINFO");
  EXPECT_EQ(load("PORT=sim\r\n").port, "SIM");
}

TEST_F(SettingsFile, FileNameInAnyCaseAndCtrlZEndsTheText) {
  Settings s = load(
      "COM=2\r\n\x1A"
      "COM=3\r\n",
      "dralinfo.dtx");
  EXPECT_EQ(s.com, 2);
  EXPECT_TRUE(noMessages(m_));
}

TEST_F(SettingsFile, OtherSettingsFileByName) {
  std::ofstream(dir_ / "other.dtx") << "COM=4\r\n";
  Settings s;
  loadSettings(s, m_, prog_, kPause, (dir_ / "other.dtx").string());
  EXPECT_EQ(s.com, 4);
  EXPECT_EQ(s.bootFile, prog_ + "BOOT6811.DCD");
}

TEST(SettingsText, AnyBytesAreReadWithoutHarm) {
  const char alphabet[] = "=  \r\n$-+09AFZaz;\x1A\x00\xFF\x81";
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245 + 12345; };
  for (int round = 0; round < 500; ++round) {
    std::string text;
    size_t len = next() % 300;
    for (size_t i = 0; i < len; ++i)
      text += alphabet[(next() >> 16) % (sizeof alphabet - 1)];
    Settings s;
    defaultSettings(s, "/p/", 18);
    MessageLines m;
    readSettingsEntries(s, m, text);
    for (const std::string& l : m.line) ASSERT_LE(l.size(), 76u) << round;
    ASSERT_GT(s.speed, 0) << round;
  }
}

TEST(Calibration, PauseFromTwoClockReadings) {
  struct Case {
    unsigned a, b;
    uint16_t pause;
  } cases[] = {
      {100, 150, 18},  // an exact 500 ms pause
      {100, 100, 18},  // the clock did not move
      {5990, 40, 18},  // the minute turned over
      {0, 100, 9},     // the pause routine is twice as slow
      {0, 25, 36},    {0, 1000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pauseFromReadings(c.a, c.b), c.pause) << c.a << " " << c.b;
}

TEST(ShippedSettings, LoadWithoutMessageAndGiveTheSimulatedBoard) {
  std::string dir = std::string(WB_BUILD_DIR) + "/";
  ASSERT_TRUE(fs::exists(dir + "DRALINFO.DTX"));
  MessageLines m;
  Settings s;
  loadSettings(s, m, dir, 18);
  EXPECT_TRUE(noMessages(m)) << m.line[3] << m.line[4];
  EXPECT_EQ(s.port, "SIM");
  EXPECT_EQ(s.com, 1);
  EXPECT_EQ(s.code, 0xA000);
  EXPECT_EQ(s.runtime, 0x8000);
  EXPECT_EQ(s.speed, 8000000);
  EXPECT_EQ(s.delay, 18);
  EXPECT_EQ(s.memory, "RAM");
  EXPECT_EQ(s.editor, "");
  EXPECT_EQ(s.printer, "");
  EXPECT_EQ(s.bootFile, dir + "BOOT6811.DCD");
  EXPECT_EQ(s.drives[2], "/");
}
