// The simulated board's stack guard: a program whose stack grows into its
// variables (below the stack floor of its NAME.DSY, the end of the
// variables there) stops with "Stapelüberlauf"; on the simulated board
// with our firmware.
#include "image/debug_info.h"
#include "monitor/download.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"

namespace {

void monitor(MonitorRig& rig, std::initializer_list<std::string_view> keys) {
  rig.type(keys);
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
}

// The program's code file with a NAME.DSY holding one variable of `size`
// bytes at `address`, the stack's floor at its end.
std::string withVariable(MonitorRig& rig, const std::string& name,
                         const std::string& source, uint16_t address,
                         uint16_t size) {
  std::string path = rig.program(name, source, 0xA000);
  DebugInfo info;
  info.variables.push_back({address, "ARRAY", size, "FELD"});
  info.stackFloor = static_cast<uint16_t>(address + size);
  EXPECT_TRUE(writeDebugInfo(info, path));
  return path;
}

// Pushes A and calls itself until the stack runs out.
const char* const kEndless =
    "start:  ldaa #5\n"
    "rec:    psha\n"
    "        jsr rec\n";

// Writes "A", reads a key, goes eight calls deep and stops there at BKPT
// #7 (S = $03ED), then writes "B" and a line end and returns.
const char* const kEightDeep =
    "        ldaa #0x41\n"
    "        psha\n"
    "        jsr 0x8021\n"
    "        jsr 0x8033\n"
    "        pula\n"
    "        ldx #8\n"
    "        bsr down\n"
    "        ldaa #0x42\n"
    "        psha\n"
    "        jsr 0x8021\n"
    "        jsr 0x801e\n"
    "        rts\n"
    "down:   dex\n"
    "        beq bottom\n"
    "        bsr down\n"
    "        rts\n"
    "bottom: .byte 0x4b, 7\n"
    "        rts\n";

TEST(StackGuard, AProgramWhoseStackReachesItsVariablesStops) {
  MonitorRig rig;
  // The variables end at $02D0, the board's room for its report lies
  // above them up to $0310: the push that would take S below that is not
  // carried out, and the report shows the registers before it.
  std::string p = withVariable(rig, "REC.DCD", kEndless, 0x02C0, 0x10);
  monitor(rig, {"L" + p + ",G\r", "R\r", "Q\r"});
  EXPECT_TRUE(
      rig.shows("Stapel\xC3\xBC"
                "berlauf\n"
                "A=0500  X=0000  Y=0000  S=0310    "
                "S1 X1 H0 I0 N0 Z0 V0 C0\n"
                "A002: 36            PSHA                           6\n"
                "?R\nA=0500  X=0000  Y=0000  S=0310"))
      << rig.screenText();
  EXPECT_FALSE(rig.shows("Illegaler Opcode")) << rig.screenText();
}

TEST(StackGuard, WorkbenchRunReportsTheOverflowAndStops) {
  MonitorRig rig;
  std::string p = withVariable(rig, "REC.DCD", kEndless, 0x02C0, 0x10);
  testing::internal::CaptureStdout();
  int code = runBatch(rig.wb, p);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out,
            "Stapel\xC3\xBC"
            "berlauf\n"
            "A=0500  X=0000  Y=0000  S=0310    S1 X1 H0 I0 N0 Z0 V0 C0\n"
            "A002: 36            PSHA                           6    \n");
}

// A stack that may go down to the system's cells (Pascal's, whose
// variables lie above it): the report and the commands on the stopped
// program leave the cells whole, so the program loads and runs again as
// before.
TEST(StackGuard, TheReportLeavesTheSystemCellsWhole) {
  MonitorRig rig;
  std::string p = rig.program("REC.DCD", kEndless, 0xA000);
  DebugInfo info;
  info.variables.push_back({0x03F0, "ARRAY", 0x10, "FELD"});
  info.stackFloor = 0x0040;
  ASSERT_TRUE(writeDebugInfo(info, p));
  monitor(rig, {"L" + p + ",G\r", "R\r", "0400:11 22 33\r", "L" + p + "\r",
                "A000G\r", "Q\r"});
  EXPECT_EQ(rig.screenText().find("Fehlerhafte"), std::string::npos)
      << rig.screenText();
  EXPECT_EQ(rig.screenText().find("Illegaler Opcode"), std::string::npos)
      << rig.screenText();
  std::string text = rig.screenText();
  size_t first = text.find(
      "Stapel\xC3\xBC"
      "berlauf");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("Stapel\xC3\xBC"
                      "berlauf",
                      first + 1),
            std::string::npos)
      << text;
}

TEST(StackGuard, AnIllegalOpcodeIsStillOne) {
  MonitorRig rig;
  std::string p = withVariable(rig, "IL.DCD",
                               "        ldaa #5\n"
                               "        .byte 0x41\n"
                               "        rts\n",
                               0x0300, 0x10);
  monitor(rig, {"L" + p + ",G\r", "Q\r"});
  EXPECT_TRUE(rig.shows("Illegaler Opcode\nA=0500")) << rig.screenText();
  EXPECT_FALSE(rig.shows("Stapel")) << rig.screenText();
}

TEST(StackGuard, TheFirmwareServingTheHostNeverTripsIt) {
  MonitorRig rig;
  // The variables end 20 bytes below the deepest point of the program
  // (S = $03ED at its breakpoint). The firmware's prints, its key read
  // and its breakpoint stay above them; the Monitor's commands at the
  // breakpoint run on the stack below the program's and go far deeper
  // (a write copies its routine onto the stack) without a report.
  std::string p = withVariable(rig, "DEEP.DCD", kEightDeep, 0x03C0, 0x19);
  monitor(rig, {"L" + p + ",G\r", "x", "R\r", "A100:12 34\r", "A100.A101\r",
                "K\r", "Q\r"});
  EXPECT_TRUE(rig.shows("K.\n?R\nA=7809  X=0000  Y=0000  S=03ED"))
      << rig.screenText();
  EXPECT_TRUE(rig.shows("A100:  12 34\n")) << rig.screenText();
  EXPECT_TRUE(rig.shows("?K\nB\n?Q")) << rig.screenText();
  EXPECT_FALSE(rig.shows("Stapel")) << rig.screenText();
  EXPECT_FALSE(rig.shows("Illegaler")) << rig.screenText();
}

TEST(StackGuard, AProgramWithoutVariablesRemovesTheGuard) {
  MonitorRig rig;
  // The first program's variables would stop the second one, which has
  // no debug information, at its breakpoint eight calls deep.
  std::string first = withVariable(rig, "VARS.DCD", kEightDeep, 0x03E0, 0x18);
  std::string second = rig.program("PLAIN.DCD", kEightDeep, 0xA000);
  monitor(rig, {"L" + first + "\r", "L" + second + ",G\r", "x", "K\r", "Q\r"});
  EXPECT_TRUE(rig.shows("=bkpt   #$07")) << rig.screenText();
  EXPECT_TRUE(rig.shows("?K\nB\n?Q")) << rig.screenText();
  EXPECT_FALSE(rig.shows("Stapel")) << rig.screenText();
}

}  // namespace
