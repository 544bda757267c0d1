// Download and run on the simulated board: menu key X with its three
// answers, the start-up's failures with their messages, Esc, and
// `workbench run` over PORT=SIM and over boardsim's pseudo-terminal.
#include "monitor/download.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "firmware/firmware_rig.h"
#include "link/board_session.h"
#include "platform/screen.h"
#include "shell/main/menu.h"

namespace {

struct DownloadRig : FirmwareRig {
  std::string code;
  DownloadRig() {
    code = dir + "HALLO.DCD";
    CodeImage img = assembled(kHalloSource);
    EXPECT_TRUE(writeCodeFile(img, code, wb.console.screen));
    wb.files.codeName = code;
    wb.files.codeValid = true;
  }
  bool menuKey(uint8_t key) {
    return dispatchMenuKey(wb, subsystemEntries(), key);
  }
  std::string row(int r) { return rowUtf8(wb.console.screen, r); }
};

TEST(Download, XWithHRunsTheProgramOnTheScreenThenTasteAndTheMenu) {
  DownloadRig rig;
  pushKeys(rig.wb.console, "h ");
  EXPECT_TRUE(rig.menuKey('X'));
  EXPECT_EQ(rig.row(1), "HALLO");
  EXPECT_EQ(rig.row(25).rfind("Taste ...", 0), 0u) << rig.row(25);
  EXPECT_TRUE(rig.wb.console.keys.empty());
  drawMainPage(rig.wb);
  EXPECT_NE(rig.row(2).find("DRAL-light: Edit"), std::string::npos);
  // A second X finds the system running and runs the program again.
  pushKeys(rig.wb.console, "H ");
  uint64_t resets = rig.board().resets;
  EXPECT_TRUE(rig.menuKey('X'));
  EXPECT_EQ(rig.row(1), "HALLO");
  EXPECT_EQ(rig.board().resets, resets);
}

TEST(Download, SStartsStandingAloneAndNLeavesTheProgramLoaded) {
  DownloadRig rig;
  pushKeys(rig.wb.console, "N");
  downloadAndRun(rig.wb);
  EXPECT_TRUE(rig.wb.console.keys.empty());
  EXPECT_EQ(peek(rig.board(), 0xA000), 0xCE);  // LDX # of the program
  EXPECT_TRUE(rig.quiet(50));                  // nothing started
  pushKeys(rig.wb.console, "s");
  downloadAndRun(rig.wb);
  EXPECT_EQ(rig.wb.messages.line[2], "Programm gestartet...");
  EXPECT_EQ(rig.get(), 'H');  // the program runs and waits for its host
}

TEST(Download, MissingFilesGiveTheirMessages) {
  DownloadRig rig;
  rig.wb.settings.bootFile = rig.dir + "NOBOOT.DCD";
  pushKeys(rig.wb.console, "H");
  downloadAndRun(rig.wb);
  ScreenGrid& s = rig.wb.console.screen;
  bool fileLine = false;
  for (int r = 1; r <= 25; ++r)
    fileLine |= rowUtf8(s, r).find("nicht vorhanden") != std::string::npos;
  EXPECT_TRUE(fileLine);

  DownloadRig rig2;
  rig2.wb.settings.monitorFile = rig2.dir + "NOSYS.DCD";
  EXPECT_FALSE(startBoard(boardSession(rig2.wb)));
  EXPECT_EQ(rig2.wb.messages.line[4],
            "keine Monitordatei " + rig2.dir + "NOSYS.DCD vorhanden");

  DownloadRig rig3;
  rig3.wb.files.codeName = rig3.dir + "FEHLT.DCD";
  pushKeys(rig3.wb.console, "H");
  downloadAndRun(rig3.wb);
  EXPECT_EQ(rig3.wb.messages.line[4],
            "Fehler beim Einlesen von " + rig3.dir + "FEHLT.DCD");
  EXPECT_EQ(rig3.wb.console.keys.size(), 1u);  // no question was asked

  // Through the menu: a code file that cannot be read is told in the box
  // under which "Taste ..." waits, not behind the start-up's last step.
  DownloadRig rig4;
  std::ofstream(rig4.dir + "BAD.DCD") << "junk!!!";
  rig4.wb.files.codeName = rig4.dir + "BAD.DCD";
  pushKeys(rig4.wb.console, " ");
  EXPECT_TRUE(rig4.menuKey('X'));
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += rig4.row(r) + "\n";
  EXPECT_NE(screen.find("Fehler beim Einlesen von"), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("Lade Monitor"), std::string::npos) << screen;
}

// A boot block that the loader takes but that never answers.
std::string silentBootBlock(const std::string& dir) {
  std::string src;
  src = "        ORG 0\nSTAY    BRA STAY\n        DS 254\n";
  CodeImage img = assembled(src);
  std::string path = dir + "SILENT.DCD";
  ScreenGrid s;
  EXPECT_TRUE(writeCodeFile(img, path, s));
  return path;
}

TEST(Download, ABoardThatDoesNotAnswerIsReported) {
  // The boot block is echoed but gives no answer.
  DownloadRig rig;
  rig.wb.settings.bootFile = silentBootBlock(rig.dir);
  EXPECT_FALSE(startBoard(boardSession(rig.wb)));
  EXPECT_EQ(rig.wb.messages.line[2],
            " Bootdaten konnten nicht \x81"
            "bertragen werden");
  // The simulated board got its reset, as the user of a real one would
  // give it; the proper boot block then starts it.
  rig.wb.settings.bootFile = std::string(WB_BUILD_DIR) + "/BOOT6811.DCD";
  rig.boot();

  // A board that runs a program deaf to the line does not echo the boot
  // block.
  DownloadRig deaf;
  ASSERT_TRUE(openPort(serialLink(deaf.wb), deaf.wb.settings, kSlowSpeed,
                       deaf.wb.messages));
  pauseMs(serialLink(deaf.wb), 18);
  sendByte(serialLink(deaf.wb), 0xFF);
  CodeImage stay;
  ASSERT_TRUE(
      readCodeFile(stay, silentBootBlock(deaf.dir), deaf.wb.console.screen));
  for (uint8_t v : imageBytes(stay)) sendByte(serialLink(deaf.wb), v);
  pauseMs(serialLink(deaf.wb), 100);
  EXPECT_FALSE(startBoard(boardSession(deaf.wb)));
  EXPECT_EQ(deaf.wb.messages.line[2],
            "  Bootdaten konnten nicht \x81"
            "bertragen werden");
}

TEST(Download, TheStartUpEndsOnEsc) {
  DownloadRig rig;
  rig.wb.settings.bootFile = silentBootBlock(rig.dir);
  // Esc typed while the board is waited for.
  rig.wb.console.keys.push_back(Key::Esc);
  EXPECT_FALSE(startBoard(boardSession(rig.wb)));
  EXPECT_EQ(rig.wb.messages.line[2], "  Abbruch mit Esc");
}

TEST(Download, EepromBoardGetsTheStartOfItsSystem) {
  FirmwareRig rig("EEPR256");
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  // A system in the EEPROM that only says it is there.
  CodeImage sys = assembled(
      "        ORG $8000\n"
      "        LDX #$1000\n"
      "W       BRCLR $2E,X $80 W\n"
      "        LDAA #$5A\n"
      "        STAA $2F,X\n"
      "S       BRA S\n");
  std::vector<uint8_t> bytes = imageBytes(sys);
  for (size_t i = 0; i < bytes.size(); ++i)
    storeDirect(rig.board(), 0x8000 + i, bytes[i]);
  ASSERT_TRUE(startBoard(boardSession(rig.wb)));
  EXPECT_EQ(rig.get(), 0x5A);
}

}  // namespace

namespace {

TEST(Download, EscLeavesTheHostOfAProgramThatNeverEnds) {
  DownloadRig rig;
  CodeImage img = assembled("        ORG $A000\nLOOP    BRA LOOP\n");
  ASSERT_TRUE(writeCodeFile(img, rig.code, rig.wb.console.screen));
  pushKeys(rig.wb.console, "H\x1b ");
  EXPECT_TRUE(rig.menuKey('X'));
  EXPECT_TRUE(rig.wb.console.keys.empty());
  drawMainPage(rig.wb);
  bool shown = false;
  for (int r = 10; r <= 17; ++r)
    shown |= rig.row(r).find("Abbruch mit Esc") != std::string::npos;
  EXPECT_TRUE(shown);
}

}  // namespace
