// Z with the debug information: names in the operands, "NAME:" lines and
// source lines before the instructions; on the simulated board with our
// firmware, for a program of our own assembler.
#include "monitor/source_listing.h"

#include <filesystem>

#include "image/code_image.h"
#include "image/debug_info.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"
#include "monitor/source_debug.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "support/command_output.h"

namespace {

TEST(SourceListing, OperandAddressesAreShownByTheirNames) {
  DebugInfo info;
  info.names = {{0x0040, "COUNT"},
                {0x0041, "FLAGS"},
                {0xA000, "LOOP"},
                {0x8021, "WRCHR"},
                {0x1234, "BIG"}};
  struct Case {
    std::vector<uint8_t> bytes;
    const char* operand;
  };
  const Case cases[] = {
      {{0x96, 0x40}, "COUNT"},                       // direct
      {{0xB7, 0x00, 0x40}, "COUNT"},                 // extended
      {{0xBD, 0x80, 0x21}, "WRCHR"},                 // JSR extended
      {{0x20, 0xFE}, "LOOP"},                        // a branch at $A000
      {{0x12, 0x41, 0x01, 0xFC}, "FLAGS $01 LOOP"},  // BRSET direct
      {{0x18, 0x1E, 0x41, 0x01, 0xFB}, "$41,Y $01 LOOP"},
      {{0x14, 0x41, 0x01}, "FLAGS $01"},  // BSET direct
      {{0x86, 0x40}, "#$40"},             // immediate values stay
      {{0xCC, 0x12, 0x34}, "#$1234"},
      {{0xA6, 0x40}, "$40,X"},        // and indexed offsets
      {{0xFE, 0x12, 0x35}, "$1235"},  // no name there
  };
  for (const Case& c : cases) {
    MemorySpan span{c.bytes.data(), c.bytes.size(), 0xA000};
    EXPECT_EQ(namedOperand(disassembleMemory(span, 0xA000), info), c.operand)
        << c.operand;
  }
}

// examples/HALLO.ASM assembled by our assembler in the rig's folder, with
// the debug information its listing gives (lines 13-21 of the text).
std::string hallo(MonitorRig& rig) {
  std::filesystem::copy_file(std::string(WB_SOURCE_DIR) + "/examples/HALLO.ASM",
                             rig.dir + "HALLO.ASM");
  CommandOutput r = runCommandLine(
      "cd " + rig.dir + " && " WB_BUILD_DIR "/workbench asm HALLO.ASM");
  EXPECT_EQ(r.code, 0) << r.out;
  DebugInfo info;
  info.files = {{1, "HALLO.ASM"}};
  const std::pair<int, uint16_t> lines[] = {
      {13, 0xA000}, {14, 0xA003}, {15, 0xA005}, {16, 0xA007}, {17, 0xA008},
      {18, 0xA00B}, {19, 0xA00C}, {20, 0xA00E}, {21, 0xA011}};
  for (auto [line, address] : lines) addLine(info, 1, line, address);
  info.names = {{0x8021, "WRCHR"}, {0x801E, "WRLN"},   {0xA000, "START"},
                {0xA003, "LOOP"},  {0xA00E, "FERTIG"}, {0xA012, "TEXT"}};
  std::string code = rig.dir + "HALLO.DCD";
  EXPECT_TRUE(writeDebugInfo(info, code));
  return code;
}

void monitor(MonitorRig& rig, std::initializer_list<std::string_view> keys) {
  rig.type(keys);
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
}

// The lines of `count` instructions from $A000 of the code file, listed
// on the host.
std::vector<std::string> listedOnTheHost(const std::string& code, int count) {
  CodeImage img;
  ScreenGrid messages;
  EXPECT_TRUE(readCodeFile(img, code, messages));
  std::vector<uint8_t> bytes = imageBytes(img);
  MemorySpan span{bytes.data(), bytes.size(), img.start};
  SourceDebug d;
  loadSourceDebug(d, code);
  std::vector<std::string> lines;
  uint16_t at = img.start;
  for (int i = 0; i < count; ++i) {
    DisassemblyLine line = disassembleMemory(span, at);
    for (std::string& text : listingLines(d, line)) {
      text.erase(text.find_last_not_of(' ') + 1);  // as the screen keeps it
      lines.push_back(text);
    }
    at = static_cast<uint16_t>(at + line.length);
  }
  return lines;
}

TEST(SourceListing, LabelsSourceLinesAndNamedOperandsBeforeTheInstructions) {
  MonitorRig rig;
  std::vector<std::string> lines = listedOnTheHost(hallo(rig), 9);
  const std::vector<std::string> expected = {
      "START:",
      "HALLO.ASM  13: START   LDX  #TEXT",
      "A000: CE A0 12      LDX     #$A012                 ...",
      "LOOP:",
      // a source line is cut to one screen row
      "HALLO.ASM  14: LOOP    LDAA 0,X            ; naechstes Zeichen, 0 "
      "beendet den T",
      "A003: A6 00         LDAA    $00,X                  ..",
      "HALLO.ASM  15:         BEQ  FERTIG",
      "A005: 27 07         BEQ     FERTIG                 '.",
      "HALLO.ASM  16:         PSHA                ; das Zeichen als Argument "
      "auf den S",
      "A007: 36            PSHA                           6",
      "HALLO.ASM  17:         JSR  WRCHR          ; nimmt das Zeichen wieder "
      "vom Stack",
      "A008: BD 80 21      JSR     WRCHR                  .\x80!",
      "HALLO.ASM  18:         INX                 ; laesst Eintrag 11 "
      "unveraendert",
      "A00B: 08            INX                            .",
      "HALLO.ASM  19:         BRA  LOOP",
      "A00C: 20 F5         BRA     LOOP                    .",
      "FERTIG:",
      "HALLO.ASM  20: FERTIG  JSR  WRLN",
      "A00E: BD 80 1E      JSR     WRLN                   .\x80.",
      "HALLO.ASM  21:         RTS                 ; zurueck ins Laufzeitsystem",
      "A011: 39            RTS                            9",
  };
  EXPECT_EQ(lines, expected);
}

TEST(SourceListing, ZOnTheBoardListsTwentyRowsWithTheirLines) {
  MonitorRig rig;
  std::string code = hallo(rig);
  monitor(rig, {"L" + code + "\r", "A000Z\r", "Q\r"});
  // With names and source lines Z writes at most 20 rows of whole
  // instructions with their lines, so that the listing fits the screen:
  // here 19, up to JSR WRLN; RTS with its source line would make 21.
  std::vector<std::string> lines = listedOnTheHost(code, 20);
  int z = rig.rowStarting("?A000Z"), prompt = rig.rowStarting("?Q");
  ASSERT_GE(z, 0) << rig.screenText();
  EXPECT_EQ(prompt - z - 1, 19) << rig.screenText();
  for (int i = 1; i < prompt - z; ++i)
    EXPECT_EQ(cp437ToUtf8(lines[i - 1]), rig.row(z + i)) << i;
  EXPECT_TRUE(rig.shows("JSR     WRCHR")) << rig.screenText();
}

TEST(SourceListing, EscEndsTheListingAtAnExtraLine) {
  MonitorRig rig;
  std::string code = hallo(rig);
  monitor(rig, {"L" + code + "\r", "A000Z\r\x1b", "Q\r"});
  EXPECT_TRUE(rig.shows("?A000Z\nSTART:\n?Q")) << rig.screenText();
}

}  // namespace
