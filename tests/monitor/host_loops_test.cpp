// The host service loop after download and run with H and after EEPROM
// programming with H: the program's reports lead into the Monitor's
// command step, and the board's 0x00 ends the loop.
#include "link/board_session.h"
#include "link/board_startup.h"
#include "monitor/download.h"
#include "monitor/host_service.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"
#include "monitor/test_programs.h"

namespace {

TEST(HostLoops, DownloadAndRunWithHServesABreakpointWithTheMonitor) {
  MonitorRig rig;
  rig.wb.files.codeName = rig.program("BK.DCD", programs::kBreakpoint, 0xA000);
  rig.wb.files.codeValid = true;
  rig.type({"h", "R\r", "K\r"});
  ASSERT_TRUE(rig.run(downloadAndRun)) << rig.screenText();
  EXPECT_TRUE(
      rig.shows("=bkpt   #$07                   K.\n?R\n"
                "A=A006  X=0000  Y=0000  S=03FD    S1 X1 H0 I0 N1 Z0 "
                "V0 C1    BKPT=A008\n?K\nB\n"))
      << rig.screenText();
  // The loop ended with the program and said 0x05: the board's command
  // interpreter answers the next command at once.
  EXPECT_TRUE(rig.wb.console.laterKeys.empty());
  sendByte(serialLink(rig.wb), 0x04);
  uint8_t v = 0;
  EXPECT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, v, 100));
}

TEST(HostLoops, AfterEepromProgrammingTheLoopEndsWithTheProgram) {
  MonitorRig rig;
  ASSERT_TRUE(startBoard(boardSession(rig.wb)));
  uint8_t ready = 1;
  ASSERT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, ready));
  EXPECT_EQ(ready, 0);
  CodeImage img;
  ASSERT_TRUE(readCodeFile(img,
                           rig.program("BK.DCD", programs::kBreakpoint, 0xA000),
                           rig.wb.console.screen));
  Transfer t;
  sendCodeImage(serialLink(rig.wb), rig.wb.console, rig.wb.progress, img, true,
                t);
  clearScreen(rig.wb.console.screen);  // as the start answer H does
  rig.type({"K\r"});
  ASSERT_TRUE(rig.run(hostServiceLoop)) << rig.screenText();
  EXPECT_TRUE(rig.shows("AA=A006")) << rig.screenText();
  EXPECT_TRUE(rig.shows("=bkpt   #$07                   K.\n?K\nB\n"))
      << rig.screenText();
  // Nothing was sent at the end: the interpreter has no 0x05 waiting.
  EXPECT_FALSE(byteWaiting(serialLink(rig.wb)));
}

// Esc typed while the program runs ends the host service whatever was
// typed before it and however busy the program keeps the line; the board
// is then reset, and the next start-up finds it ready. Each program would
// end by itself some seconds later (the loop would then end without the
// message).
struct EscCase {
  const char* name;
  std::string source;
  const char* typed;       // after the question's answer h
  const char* later = "";  // typed when the workbench waits for a key
};
const EscCase kEscCases[] = {
    {"a key before Esc, a program that computes",
     "        ldab #15\n"
     "o:      ldx #0\n"
     "i:      dex\n"
     "        bne i\n"
     "        decb\n"
     "        bne o\n"
     "        rts\n",
     "a\x1b"},
    {"a program that writes without pause", programs::writeXs(3000), "\x1b"},
    // Entry 19 (key waiting?) until a key, entry 17 reads it, entry 11
    // writes it back.
    {"a program that polls the keyboard",
     "w:      jsr 0x8039\n"
     "        pula\n"
     "        tsta\n"
     "        beq w\n"
     "        jsr 0x8033\n"
     "        jsr 0x8021\n"
     "        rts\n",
     "a\x1b"},
    // Entry 17 waits for a key; Esc is the key.
    {"a program that reads a key",
     "        jsr 0x8033\n"
     "        jsr 0x8021\n"
     "        rts\n",
     "", "\x1b"},
};

TEST(HostLoops, EscLeavesTheRunningProgramAtOnce) {
  for (const EscCase& c : kEscCases) {
    SCOPED_TRACE(c.name);
    MonitorRig rig;
    rig.wb.files.codeName = rig.program("RUN.DCD", c.source, 0xA000);
    rig.wb.files.codeValid = true;
    rig.keys(std::string("h") + c.typed);
    if (*c.later) rig.type({c.later});
    uint64_t resets = rig.board().resets;
    ASSERT_TRUE(rig.run(downloadAndRun)) << rig.screenText();
    EXPECT_EQ(rig.wb.messages.line[2], "  Abbruch mit Esc");
    EXPECT_EQ(rig.wb.messages.line[3],
              "  Reset-Impuls an das simulierte Board gegeben");
    EXPECT_TRUE(rig.wb.console.keys.empty());
    EXPECT_EQ(rig.board().resets, resets + 1);
    clearMessages(rig.wb.messages);
    ASSERT_TRUE(startBoard(boardSession(rig.wb))) << rig.wb.messages.line[2];
    uint8_t ready = 1;
    EXPECT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, ready));
    EXPECT_EQ(ready, 0);
  }
}

TEST(HostLoops, EachCharacterIsEchoedTheMomentItHasArrived) {
  // 200 characters, each sent at 9600 baud and echoed, take their wire
  // time, 200 x 2 x 1.04 ms, and not a moment more for the host's waits.
  MonitorRig rig;
  ASSERT_TRUE(startBoard(boardSession(rig.wb)));
  uint8_t ready = 1;
  ASSERT_TRUE(receiveByte(serialLink(rig.wb), rig.wb.console, ready));
  CodeImage img;
  ASSERT_TRUE(readCodeFile(img,
                           rig.program("W.DCD", programs::writeXs(200), 0xA000),
                           rig.wb.console.screen));
  Transfer t;
  sendCodeImage(serialLink(rig.wb), rig.wb.console, rig.wb.progress, img, false,
                t);
  sendStart(serialLink(rig.wb), img.start);
  HostService h;
  h.out = std::tmpfile();
  h.in = std::tmpfile();
  uint64_t c0 = rig.board().cpu.cycles;
  runHostService(boardSession(rig.wb), h, HostLoopForm::Download);
  double ms = (rig.board().cpu.cycles - c0) / 2000.0;
  EXPECT_TRUE(h.stop);
  EXPECT_GT(ms, 200 * 2 * 1.04);
  EXPECT_LT(ms, 200 * 2 * 1.04 * 1.1);
  std::fclose(h.out);
  std::fclose(h.in);
}

TEST(HostLoops, ABoardThatStopsAnsweringEndsTheMonitorWithAMessage) {
  MonitorRig rig;
  // Says 0x00 as if its command interpreter were ready, then nothing.
  std::string p = rig.program("MUTE.DCD",
                              "        ldx #0x1000\n"
                              "w:      brclr 0x2e,x,#0x80,w\n"
                              "        clr 0x2f,x\n"
                              "s:      bra s\n",
                              0xA000);
  rig.type({"L" + p + ",G\r", "R\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  EXPECT_EQ(rig.wb.messages.line[2], "  Board antwortet nicht");
}

TEST(HostLoops, EscLeavesAProgramThatSaysNothing) {
  MonitorRig rig;
  std::string p = rig.program("LOOP.DCD", "w:      bra w\n", 0xA000);
  rig.type({"L" + p + ",G\r"});
  rig.keys("\x1b");  // typed while the program runs
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  EXPECT_EQ(rig.wb.messages.line[2], "  Abbruch mit Esc");
}

}  // namespace
