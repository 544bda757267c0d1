// Breakpoints by line and name, N (step over) and W (variables by name)
// in the Monitor, on the simulated board with our firmware: a small
// program from the GNU assembler with its debug information made by hand
// from the addresses of its instructions.
#include <fstream>

#include "board/board.h"
#include "image/debug_info.h"
#include "link/board_session.h"
#include "monitor/host_service.h"
#include "monitor/monitor.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_rig.h"

namespace {

// Writes "A", calls `print` ("P") twice in a loop, stores $5A at $0200.
struct SourceLine {
  const char* text;
  uint16_t address;
};
const SourceLine kLines[] = {
    {"        ldaa #0x41", 0xA000},   // 1
    {"        psha", 0xA002},         // 2
    {"        jsr 0x8021", 0xA003},   // 3
    {"        ldx #2", 0xA006},       // 4
    {"loop:   jsr print", 0xA009},    // 5
    {"        dex", 0xA00C},          // 6
    {"        bne loop", 0xA00D},     // 7
    {"        ldaa #0x5a", 0xA00F},   // 8
    {"        staa 0x0200", 0xA011},  // 9
    {"        rts", 0xA014},          // 10
    {"print:  ldaa #0x50", 0xA015},   // 11
    {"        psha", 0xA017},         // 12
    {"        jsr 0x8021", 0xA018},   // 13
    {"        rts", 0xA01B},          // 14
};

std::string sourceText() {
  std::string s;
  for (const SourceLine& l : kLines) s += std::string(l.text) + "\n";
  return s;
}

// The program PROG.DCD with PROG.DSY and PROG.ASM; returns the code
// file's path.
std::string debuggedProgram(MonitorRig& rig, const DebugInfo& extra = {}) {
  std::string code = rig.program("PROG.DCD", sourceText(), 0xA000);
  std::ofstream(rig.dir + "PROG.ASM") << sourceText();
  DebugInfo info = extra;
  info.files.push_back({1, "PROG.ASM"});
  for (size_t i = 0; i < std::size(kLines); ++i)
    addLine(info, 1, static_cast<int>(i + 1), kLines[i].address);
  info.names.push_back({0xA009, "loop"});
  info.names.push_back({0xA015, "print"});
  EXPECT_TRUE(writeDebugInfo(info, code));
  return code;
}

void monitor(MonitorRig& rig, std::initializer_list<std::string_view> keys) {
  rig.type(keys);
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
}

bool noBreakpointByteLeft(MonitorRig& rig) {
  for (const SourceLine& l : kLines)
    if (peek(rig.board(), l.address) == 0x4B) return false;
  return true;
}

const std::string kStopAtLine5 =
    "PROG.ASM   5: loop:   jsr print\n"
    "A009: BD A0 15      JSR     $A015                  ...\n";

TEST(LineBreakpoints, StopAtALineThenKStopsAgainOnTheNextPass) {
  MonitorRig rig;
  std::string p = debuggedProgram(rig);
  monitor(rig,
          {"L" + p + "\r", "S 5\r", "A000G\r", "A009\r", "K\r", "K\r", "Q\r"});
  // The register line, the source line, the instruction; the byte at the
  // breakpoint reads as the program's own while it stands there.
  EXPECT_TRUE(rig.shows("?A000G\nAA=A006  X=0002  Y=0000  S=03FD    S1 X1 H0 "
                        "I0 N0 Z0 V0 C1\n" +
                        kStopAtLine5 +
                        "?A009\nA009:  BD\n?K\nPA=A01B  X=0001") &&
              rig.shows(kStopAtLine5 + "?K\nP?Q"))
      << rig.screenText();
  EXPECT_TRUE(noBreakpointByteLeft(rig));
  EXPECT_EQ(peek(rig.board(), 0x0200), 0x5A);  // the program ran to its end
}

TEST(LineBreakpoints, QLeavesNoBreakpointByteAndBreakpointsByName) {
  MonitorRig rig;
  std::string p = debuggedProgram(rig);
  monitor(rig, {"L" + p + ",G\r", "S PRINT\r", "S 9\r", "A000G\r", "Q\r"});
  // The name found without regard to case; the stop shows the line.
  EXPECT_TRUE(
      rig.shows("PROG.ASM  11: print:  ldaa #0x50\n"
                "A015: 86 50         LDAA    #$50"))
      << rig.screenText();
  EXPECT_TRUE(noBreakpointByteLeft(rig));
}

TEST(LineBreakpoints, NStepsOverACallAndFromAReturnToTheCallersNextLine) {
  MonitorRig rig;
  std::string p = debuggedProgram(rig);
  monitor(rig, {"L" + p + "\r", "S 4\r", "A000G\r", "N\r", "N\r", "S 14\r",
                "K\r", "N\r", "Q\r"});
  // Line 4 to 5; over the call on line 5 (its "P" appears) to line 6 with
  // the stack as before; from 14 (RTS) to 6, the caller's next line.
  EXPECT_TRUE(
      rig.shows("?N\nA=A006  X=0002  Y=0000  S=03FD    S1 X1 H0 I0 "
                "N0 Z0 V0 C1\n" +
                kStopAtLine5 +
                "?N\nPA=A01B  X=0002  Y=0000  S=03FD"
                "    S1 X1 H0 I0 N1 Z0 V0 C1\n"
                "PROG.ASM   6:         dex\n"))
      << rig.screenText();
  EXPECT_TRUE(
      rig.shows("?K\nPA=A01B  X=0001  Y=0000  S=03FB"
                "    S1 X1 H0 I0 N1 Z0 V0 C1\n"
                "PROG.ASM  14:         rts\n"
                "A01B: 39            RTS                            9\n"
                "?N\nA=A01B  X=0001  Y=0000  S=03FD"
                "    S1 X1 H0 I0 N1 Z0 V0 C1\n"
                "PROG.ASM   6:         dex\n"))
      << rig.screenText();
  EXPECT_TRUE(noBreakpointByteLeft(rig));
}

}  // namespace
