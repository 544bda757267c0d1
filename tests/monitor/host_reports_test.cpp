// The reports of the host service loop in the Monitor: breakpoints with
// K, the trace stepped with keys, illegal opcodes, interrupts without a
// handler; programs on the simulated board with our firmware.
#include "board/board.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"
#include "monitor/test_programs.h"

namespace {

void monitor(MonitorRig& rig, std::initializer_list<std::string_view> keys) {
  rig.type(keys);
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
}

TEST(HostReports, BreakpointThenKContinues) {
  MonitorRig rig;
  std::string p = rig.program("BK.DCD", programs::kBreakpoint, 0xA000);
  monitor(rig, {"L" + p + ",G\r", "R\r", "K\r", "K\r", "Q\r"});
  // The report: registers, the instruction at the PC; the breakpoint
  // address lies behind it and shows in the register line from then on.
  EXPECT_TRUE(
      rig.shows("\nAA=A006  X=0000  Y=0000  S=03FD    S1 X1 H0 I0 N1 Z0 V0 C1\n"
                "A006: 4B 07         =bkpt   #$07                   K.\n"
                "?R\nA=A006  X=0000  Y=0000  S=03FD    S1 X1 H0 I0 N1 Z0 V0 C1"
                "    BKPT=A008\n"
                "?K\nB\n?K\nBREAK ist nicht aktiv\n?Q\n"))
      << rig.screenText();
}

TEST(HostReports, AfterABreakpointTheDumpStartsAtTheCurrentAddress) {
  MonitorRig rig;
  std::string p = rig.program("BK.DCD", programs::kBreakpoint, 0xA000);
  rig.store(0xB000, {0x5A});
  monitor(rig, {"B000\r", "L" + p + ",G\r", "\r", "Q\r"});
  // B000 showed the byte and moved the current address to $B001; the
  // report does not move it.
  EXPECT_TRUE(
      rig.shows("=bkpt   #$07                   K.\n?\n"
                "B001:  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
                "?Q"))
      << rig.screenText();
}

// TRON, three instructions, TROFF, return.
const char* kTraced =
    "        .byte 0x87\n"
    "        ldaa #1\n"
    "        ldab #2\n"
    "        inca\n"
    "        .byte 0xc7\n"
    "        rts\n";

TEST(HostReports, TraceStepsWithKeysAndEscRunsOn) {
  MonitorRig rig;
  std::string p = rig.program("TR.DCD", kTraced, 0xA000);
  monitor(rig, {"L" + p + ",G\r", " ", "\x1b", "R\r", "Q\r"});
  EXPECT_TRUE(
      rig.shows("A=0000  X=0000  Y=0000  S=03FD    S1 X1 H0 I0 N0 Z0 V0 C0\n"
                "A001: 86 01         LDAA    #$01                   ..\n"
                "A=0100  X=0000  Y=0000  S=03FD    S1 X1 H0 I0 N0 Z0 V0 C0\n"
                "A003: C6 02         LDAB    #$02                   ..\n"
                "?R\nA=0202  X=0000  Y=0000  S=03FF"))
      << rig.screenText();
}

TEST(HostReports, CtrlXAtATraceStepEntersCommandModeAndGContinues) {
  MonitorRig rig;
  std::string p = rig.program("TR.DCD", kTraced, 0xA000);
  monitor(rig, {"L" + p + ",G\r", " ", "\x18", "R\r", "A005G\r", "R\r", "Q\r"});
  // Stopped before LDAB with A = 1; run on from INCA: A = 2, B untouched.
  EXPECT_TRUE(
      rig.shows("A003: C6 02         LDAB    #$02                   ..\n"
                "?R\nA=0100  X=0000  Y=0000  S=03FD"))
      << rig.screenText();
  EXPECT_TRUE(rig.shows("?A005G\n?R\nA=0200")) << rig.screenText();
}

TEST(HostReports, IllegalOpcode) {
  MonitorRig rig;
  std::string p = rig.program("IL.DCD",
                              "        ldaa #5\n"
                              "        .byte 0x41\n"
                              "        rts\n",
                              0xA000);
  monitor(rig, {"L" + p + ",G\r", "Q\r"});
  EXPECT_TRUE(
      rig.shows("Illegaler Opcode\n"
                "A=0500  X=0000  Y=0000  S=03FD    S1 X1 H0 I0 N0 Z0 V0 C0\n"
                "A002: 41            ILL-P1                         A\n?Q"))
      << rig.screenText();
}

TEST(HostReports, InterruptsWithoutAHandler) {
  MonitorRig rig;
  std::string swi = rig.program("SW.DCD", "        swi\n        rts\n", 0xA000);
  std::string irq = rig.program("IR.DCD",
                                "        cli\n"
                                "w:      bra w\n",
                                0xA100);
  rig.type({"L" + swi + ",G\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor));
  unsigned bells = rig.wb.console.screen.bells;
  EXPECT_TRUE(rig.shows("\nnicht initialisierter SWI-Interrupt\n?Q"))
      << rig.screenText();
  EXPECT_GT(bells, 0u);
  setIrqPin(rig.board(), true);
  rig.type({"L" + irq + ",G\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  EXPECT_TRUE(rig.shows("\nnicht initialisierter externer IRQ-Interrupt\n?Q"))
      << rig.screenText();
  EXPECT_GT(rig.wb.console.screen.bells, bells);
}

}  // namespace

namespace {

TEST(HostReports, ClearBackspaceAndCursorPlacement) {
  MonitorRig rig;
  auto put = [](int c) {
    return "        ldaa #" + std::to_string(c) +
           "\n        psha\n        jsr 0x8021\n";
  };
  std::string p =
      rig.program("SCR.DCD",
                  put(12) + put('X') + put(8) + put('Y') +
                      "        ldd #10\n        pshb\n        psha\n"  // column
                      "        ldd #5\n        pshb\n        psha\n"   // row
                      "        jsr 0x802d\n" +
                      put('Z') + "        rts\n",
                  0xA000);
  monitor(rig, {"L" + p + ",G\r", "Q\r"});
  EXPECT_EQ(rig.row(1), "Y") << rig.screenText();
  EXPECT_EQ(rig.row(5), "         Z?Q") << rig.screenText();
}

}  // namespace
