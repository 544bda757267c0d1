// The Monitor's commands against the simulated board with our firmware.
#include "monitor/monitor_commands.h"

#include "link/board_session.h"
#include "link/board_startup.h"
#include "monitor/disassembler.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"
#include "monitor/test_programs.h"

namespace {

// Scripted command lines drive the Monitor on a simulated board, and the tests check the text left
// on the screen grid, in places also the board's memory. A test builds its own rig, may store
// bytes directly in the board, then queues its lines and runs the entry until it returns. A script
// for runMonitor has to end with Q, because a run that asks for more keys than were queued counts
// as failed. The board lives as long as its rig, so a second run in the same test finds the memory
// and state the first one left.
TEST(MonitorCommands, RegistersAndATwoLineDump) {
  MonitorRig rig;
  std::vector<uint8_t> bytes;
  // The largest value is 31 * 3 = 93 = 0x5D, so nothing wraps in a byte and every position in the
  // dump has its own value.
  for (int i = 0; i < 32; ++i) bytes.push_back(i * 3);
  rig.store(0xA000, bytes);
  rig.type({"R\r", "A000.A01F\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  EXPECT_EQ(rig.row(1), "Monitor") << rig.screenText();
  EXPECT_EQ(rig.row(2), "?R");
  EXPECT_EQ(rig.row(3),
            "A=0000  X=0000  Y=0000  S=03FF    S1 X1 H0 I0 N0 Z0 V0 C0");
  EXPECT_EQ(rig.row(4), "?A000.A01F");
  EXPECT_EQ(rig.row(5),
            "A000:  00 03 06 09 0C 0F 12 15 18 1B 1E 21 24 27 2A 2D");
  EXPECT_EQ(rig.row(6),
            "A010:  30 33 36 39 3C 3F 42 45 48 4B 4E 51 54 57 5A 5D");
  EXPECT_EQ(rig.row(7), "?Q");
}

}  // namespace

namespace {

// Runs the Monitor on the lines given; each line is typed at its prompt.
void monitor(MonitorRig& rig, std::initializer_list<std::string_view> lines) {
  rig.type(lines);
  // A failed ASSERT here leaves only this helper; the calling test goes on to its own checks.
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
}

// The current address moves on with each dump. A002 shows one byte, the first empty line goes from
// A003 to the row's end at A00F, the next takes the full row from A010. Prompts fill the rows
// between, hence rows 3, 5 and 7.
TEST(MonitorCommands, EmptyLineDumpsToTheEndOfTheRow) {
  MonitorRig rig;
  rig.store(0xA000, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
                     0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20});
  monitor(rig, {"A002\r", "\r", "\r", "Q\r"});
  EXPECT_EQ(rig.row(3), "A002:  12");
  EXPECT_EQ(rig.row(5), "A003:  13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
  EXPECT_EQ(rig.row(7),
            "A010:  20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(MonitorCommands, WriteBytesAtAnAddressAndAtTheCurrentOne) {
  MonitorRig rig;
  // One-digit values count as bytes (3 gives 03), and ":44" goes on at A003, just after the three
  // bytes written before. 3A020 is cut to A020.
  monitor(rig, {"a000:11 22 3\r", ":44\r", "A010:55 \r", "A000.A011\r",
                "3A020:6 7\r", "A020.A021\r", "Q\r"});
  EXPECT_EQ(rig.board().ext[0x2000], 0x11);
  EXPECT_TRUE(
      rig.shows("A000:  11 22 03 44 00 00 00 00 00 00 00 00 00 00 00 00\n"
                "A010:  55 00\n"))
      << rig.screenText();
  // The trailing blank: an alert, and 0 into the next byte.
  EXPECT_TRUE(rig.shows("?A010:55\n\nHexwert erwartet\n?"));
  EXPECT_GE(rig.wb.console.screen.bells, 1u);
  // Only the last four digits of a hex value count.
  EXPECT_TRUE(rig.shows("?A020.A021\nA020:  06 07\n")) << rig.screenText();
}

// The check ends before the byte's value, so it doesn't depend on what address 0 holds.
TEST(MonitorCommands, AnUnknownLetterReadsTheByteAtZero) {
  MonitorRig rig;
  monitor(rig, {"P\r", "Q\r"});
  EXPECT_TRUE(rig.shows("?P\n\nHexwert erwartet\n0000:  "));
}

TEST(MonitorCommands, SetRegistersChangesOnlyWhatIsNamed) {
  MonitorRig rig;
  // Blanks after the colon are optional and registers and condition bits mix in one line. The
  // second R comes after both refused lines and must show the same values as the first.
  monitor(rig, {"R: A 1234 C1\r", "R:Y 55 Z1 I1\r", "R\r", "R:Q1\r", "R:C2\r",
                "R\r", "Q\r"});
  EXPECT_TRUE(rig.shows(
      "?R\nA=1234  X=0000  Y=0055  S=03FF    S1 X1 H0 I1 N0 Z1 V0 C1\n"
      "?R:Q1\n\nRegister unbekannt\n?R:C2\n\nFehler im Condition-Bit\n?R\n"
      "A=1234  X=0000  Y=0055  S=03FF    S1 X1 H0 I1 N0 Z1 V0 C1\n"))
      << rig.screenText();
}

TEST(MonitorCommands, DisassemblesTwentyLinesFromAnAddress) {
  MonitorRig rig;
  std::vector<uint8_t> code = {0x86, 0x41, 0xCC, 0x12, 0x34, 0x18,
                               0x1E, 0x10, 0x40, 0xFC, 0x20, 0xFE};
  // Four instructions take the first 12 bytes (2 + 3 + 5 + 2) and 16 NOPs complete the twenty
  // lines, 28 bytes in all, so 40 is enough.
  code.resize(40, 0x01);  // NOPs
  rig.store(0xA000, code);
  monitor(rig, {"A000Z\r", "Q\r"});
  MemorySpan span{code.data(), code.size(), 0xA000};
  int first = rig.rowStarting("A000:");
  // rowStarting gives -1 when no row matches; the loop below needs a real row to count from.
  ASSERT_GT(first, 0) << rig.screenText();
  uint16_t at = 0xA000;
  for (int i = 0; i < 20; ++i) {
    // The expected text comes from the disassembler itself, stepping by each instruction's length.
    // The LDD check at the end pins one line to a fixed text.
    DisassemblyLine d = disassembleMemory(span, at);
    std::string line = formatDisassemblyLine(d);
    // Screen rows come without trailing blanks, so the padding of the formatted line has to go
    // before comparing.
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(rig.row(first + i), line) << i;
    at = static_cast<uint16_t>(at + d.length);
  }
  EXPECT_EQ(rig.row(first + 20), "?Q");
  EXPECT_NE(rig.row(first + 1).find("LDD     #$1234"), std::string::npos);
}

TEST(MonitorCommands, EscStopsALongDump) {
  MonitorRig rig;
  // Esc is in the same text as the command, so it is already waiting when the dump starts. A
  // separate text would only be typed at the next wait for a key. Undisturbed, the dump would take
  // 16 rows.
  monitor(rig, {"A000.A0FF\r\x1b", "Q\r"});
  EXPECT_EQ(rig.row(3).substr(0, 5), "A000:");
  EXPECT_EQ(rig.row(4), "?Q");
}

TEST(MonitorCommands, MoveThenCompareShowsTheDifferences) {
  MonitorRig rig;
  rig.store(0xA000, {1, 2, 3, 4, 5, 6, 7, 8});
  // The first compare runs on equal blocks and prints nothing. Then two bytes of the copy are
  // changed, so the second must list exactly A003 and A005.
  monitor(rig, {"A000.A007MA100\r", "A100.A107\r", "A000.A007VA100\r",
                "A103:99\r", "A105:98\r", "A000.A007VA100\r", "Q\r"});
  EXPECT_TRUE(rig.shows("A100:  01 02 03 04 05 06 07 08\n"));
  EXPECT_TRUE(rig.shows("?A000.A007VA100\n?A103:99"));  // no difference
  EXPECT_TRUE(
      rig.shows("?A000.A007VA100\nA003: 04    A103: 99\n"
                "A005: 06    A105: 98\n?Q"))
      << rig.screenText();
}

TEST(MonitorCommands, KWithoutABreakpoint) {
  MonitorRig rig;
  monitor(rig, {"K\r", "Q\r"});
  EXPECT_TRUE(rig.shows("?K\nBREAK ist nicht aktiv\n?Q"));
}

TEST(MonitorCommands, LoadAndGoRunsTheProgramAndComesBack) {
  MonitorRig rig;
  std::string path = rig.program("HI.DCD", programs::kWriteHi, 0xA000);
  // The four lines cover load and go at the file's own address, load at another address without
  // starting, a start by hand there, and all of it in one lower-case line.
  monitor(rig, {"L" + path + ",G\r", "L" + path + ",B000\r", "B000G\r",
                "l" + path + ",b000,g\r", "Q\r"});
  EXPECT_TRUE(rig.shows("Startadresse = A000\n"));
  EXPECT_TRUE(rig.shows("Startadresse = B000\n"));
  EXPECT_TRUE(rig.shows("Hi\n?L")) << rig.screenText();
  EXPECT_TRUE(rig.shows("?B000G\nHi\n?l")) << rig.screenText();
  // Only the end of the typed line is matched, as the path before it contains the scratch
  // directory.
  EXPECT_TRUE(rig.shows(",b000,g\nStartadresse = B000\n#\nHi\n?Q"))
      << rig.screenText();
  // External memory is indexed from 0x8000, so 0x3000 is address B000, the program's first byte.
  EXPECT_EQ(rig.board().ext[0x3000], 0x86);
}

TEST(MonitorCommands, LoadOfAMissingFileStaysInTheMonitor) {
  MonitorRig rig;
  // A blank name loads and starts nothing and gives no message; the prompt just returns.
  monitor(rig, {"L" + rig.dir + "NONE.DCD\r", "L ,G\r", "Q\r"});
  EXPECT_TRUE(rig.shows("NONE.DCD nicht vorhanden")) << rig.screenText();
  EXPECT_TRUE(rig.shows("?L ,G\n?Q"));
}

}  // namespace

namespace {

TEST(MonitorCommands, ASecondMonitorFindsTheBoardRunning) {
  MonitorRig rig;
  rig.type({"A000:42\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  // Read after the first run, so that only resets caused by the second one would show.
  uint64_t resets = rig.board().resets;
  rig.type({"A000\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  EXPECT_EQ(rig.board().resets, resets);  // not booted again
  EXPECT_TRUE(rig.shows("Monitor\n?A000\nA000:  42\n?Q")) << rig.screenText();
}

TEST(MonitorCommands, AnAnswerThatCameTwiceDoesNotPutLaterOnesOutOfStep) {
  MonitorRig rig;
  rig.type({"A000:42 43\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  // A line fault doubled the last answer: a byte waits that nobody asked
  // for. The next command still shows what the board holds.
  serialLink(rig.wb).sim->uart.received.push_back(0x99);
  HostService h;
  h.commandMode = true;
  rig.type({"A001\r"});
  // A single command is run on the session the first run left open. It reads one line, so the
  // script needs no Q.
  ASSERT_TRUE(
      rig.run([&h](Workbench& wb) { commandStep(boardSession(wb), h); }));
  // Had the waiting 0x99 been taken for the answer, 99 would stand here in place of 43.
  EXPECT_TRUE(rig.shows("?A001\nA001:  43\n")) << rig.screenText();
}

}  // namespace
