// Breakpoints by line and name, N (step over) and W (variables by name)
// in the Monitor, on the simulated board with our firmware: a small
// program from the GNU assembler with its debug information made by hand
// from the addresses of its instructions.
#include "board/board.h"
#include "image/debug_info.h"
#include "link/board_session.h"
#include "link/board_startup.h"
#include "link/serial_port.h"
#include "monitor/debugged_program.h"
#include "monitor/download.h"
#include "monitor/host_service.h"
#include "monitor/monitor.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_rig.h"
#include "translators/common/real_format.h"

namespace {

using namespace debugged;

std::string debuggedProgram(MonitorRig& rig, const DebugInfo& extra = {}) {
  return writeDebuggedProgram(rig.dir, extra);
}

// NAME.DCD from GNU assembler source at $A000 and its NAME.DSY: line
// i + 1 of NAME.ASM begins at starts[i].
std::string programWithLines(MonitorRig& rig, const std::string& name,
                             const std::string& source,
                             std::initializer_list<uint16_t> starts) {
  std::string p = rig.program(name + ".DCD", source, 0xA000);
  DebugInfo info;
  info.files.push_back({1, name + ".ASM"});
  int line = 0;
  for (uint16_t a : starts) addLine(info, 1, ++line, a);
  EXPECT_TRUE(writeDebugInfo(info, p));
  return p;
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

// The Monitor's command steps driven one by one, each on a clear screen.
struct Session {
  MonitorRig& rig;
  BoardSession b = boardSession(rig.wb);
  HostService h;

  explicit Session(MonitorRig& r) : rig(r) {
    uint8_t ready = 1;
    EXPECT_TRUE(startBoard(b));
    EXPECT_TRUE(receiveByte(b.link, b.console, ready));
    EXPECT_EQ(ready, 0);
    h.commandMode = true;
  }
  // The screen after the command and whatever the program did up to the
  // next command mode; `then`: the keys for the program's prompts.
  std::string command(const std::string& line,
                      std::initializer_list<std::string_view> then = {}) {
    clearScreen(rig.wb.console.screen);
    rig.type({line + "\r"});
    rig.type(then);
    commandStep(b, h);
    while (!h.commandMode && !h.failed) hostServiceStep(b, h);
    return rig.screenText();
  }
};

TEST(LineBreakpoints, SettingListingAndRemovingWithTheirMessages) {
  MonitorRig rig;
  std::string p = debuggedProgram(rig);
  std::string bare = rig.program("BARE.DCD", sourceText(), 0xA000);
  Session m(rig);
  struct {
    std::string command, shows;
  } cases[] = {
      {"L" + bare, "Startadresse = A000\n#"},
      {"S 5", "\nKeine Debug-Information zu BARE.DCD"},
      {"W ZAHL", "\nKeine Debug-Information zu BARE.DCD"},
      {"L" + p, "Startadresse = A000\n#"},
      {"S", "Keine Haltepunkte gesetzt"},
      {"S 99", "\nZeile 99 erzeugt keinen Code"},
      {"S 123456", "\nZeile 123456 erzeugt keinen Code"},
      {"U 123456", "\nHaltepunkt 123456 ist nicht gesetzt"},
      {"S nirgends", "\nName nirgends unbekannt"},
      {"N", "BREAK ist nicht aktiv"},
      {"S 1", ""},
      {"S 1", "\nHaltepunkt bei $A000 ist schon gesetzt"},
      {"S 2", ""},
      {"S 3", ""},
      {"S 4", ""},
      {"S 5", ""},
      {"S 6", ""},
      {"S 7", ""},
      {"S LOOP", "\nHaltepunkt bei $A009 ist schon gesetzt"},
      {"S print", ""},
      {"S 9", "\nSchon 8 Haltepunkte gesetzt"},
      {"U 3", ""},
      {"U 3", "\nHaltepunkt 3 ist nicht gesetzt"},
      {"U 9", "\nHaltepunkt 9 ist nicht gesetzt"},
      {"U x", "\nHaltepunkt x ist nicht gesetzt"},
      {"S 9", ""},
      {"S",
       "1  A000  PROG.ASM   1\n2  A002  PROG.ASM   2\n3  A011  PROG.ASM   9\n"
       "4  A006  PROG.ASM   4\n5  A009  PROG.ASM   5\n6  A00C  PROG.ASM   6\n"
       "7  A00D  PROG.ASM   7\n8  A015  PROG.ASM  11  print"},
      {"U", ""},
      {"S", "Keine Haltepunkte gesetzt"},
  };
  for (const auto& c : cases) {
    std::string want = "?" + c.command;
    if (!c.shows.empty()) want += "\n" + c.shows;
    want += "\n";
    EXPECT_EQ(m.command(c.command), want) << c.command;
  }
}

TEST(LineBreakpoints, WShowsEachTypeFromTheBoardsBytes) {
  MonitorRig rig;
  DebugInfo vars;
  vars.variables = {
      {0x0200, "INTEGER", 2, "SUMME"}, {0x0202, "BYTE", 1, "B"},
      {0x0203, "CHAR", 1, "C"},        {0x0204, "BOOLEAN", 1, "T"},
      {0x0205, "BOOLEAN", 1, "F"},     {0x0206, "REAL", 4, "R"},
      {0x020A, "STRING", 21, "S"},     {0x0220, "ARRAY", 20, "FELD"},
      {0x0234, "FARBEN", 1, "FARBE"},  {0x0300, "STRING", 5000, "LANG"}};
  std::string p = debuggedProgram(rig, vars);
  rig.store(0x0200, {0xFF, 0xFE, 0xC8, 'x', 0x01, 0x00});
  TargetReal r = realToTarget(0.1);
  rig.store(0x0206, {r[0], r[1], r[2], r[3]});
  rig.store(0x020A, {4, 'I', 't', '\'', 's', 'Z'});
  std::vector<uint8_t> feld(20);
  for (size_t i = 0; i < feld.size(); ++i) feld[i] = static_cast<uint8_t>(i);
  rig.store(0x0220, feld);
  rig.store(0x0234, {2});
  rig.store(0x0300, {3, 'a', 'b', 'c'});
  Session m(rig);
  m.command("L" + p);
  struct {
    std::string command, shows;
  } cases[] = {
      {"W SUMME", "SUMME = -2"},
      {"W summe", "SUMME = -2"},
      {"W b", "B = 200"},
      {"W C", "C = 'x'"},
      {"W T", "T = TRUE"},
      {"W F", "F = FALSE"},
      {"W R", "R = 0.09999999"},
      {"W S", "S = 'It''s'"},
      {"W FELD",
       "FELD = ARRAY, 20 Bytes ab $0220\n"
       "0220:  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
       "0230:  10 11 12 13"},
      {"W FARBE", "FARBE = 2"},
      {"W LANG", "LANG = 'abc'"},  // read up to its 255 characters only
      {"W loop",
       "loop = $A009\n"
       "A009:  BD A0 15 09 26 FA 86\n"
       "A010:  5A B7 02 00 39 86 50 36 BD"},
      {"W nix", "\nName nix unbekannt"},
      {"W", "\nName erwartet"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(m.command(c.command), "?" + c.command + "\n" + c.shows + "\n")
        << c.command;
  // W leaves the current address where it was: the dump goes on from it.
  EXPECT_EQ(m.command("A00D.A00E"), "?A00D.A00E\nA00D:  26 FA\n");
  EXPECT_EQ(m.command("W SUMME"), "?W SUMME\nSUMME = -2\n");
  EXPECT_EQ(m.command(""), "?\nA00F:  86\n");
}

// Esc leaves a program that runs with the host's trap bytes in it: the
// simulated board's reset would keep them in its RAM, so they are put
// back into the program.
TEST(LineBreakpoints, EscLeavesNoBreakpointByteInTheProgram) {
  MonitorRig rig;
  rig.wb.files.codeName = programWithLines(rig, "ESC",
                                           "        .byte 0x4b, 0\n"
                                           "loop:   bra loop\n"
                                           "        rts\n",
                                           {0xA000, 0xA002, 0xA004});
  rig.wb.files.codeValid = true;
  rig.keys("h");
  rig.type({"S 3\r", "K\r\x1b"});  // Esc while the program loops
  ASSERT_TRUE(rig.run(downloadAndRun)) << rig.screenText();
  EXPECT_EQ(rig.wb.messages.line[2], "  Abbruch mit Esc") << rig.screenText();
  // RTS, as the program has it (read below the bus: the reset turned the
  // external memory off)
  EXPECT_EQ(rig.board().ext[0xA004 & 0x7FFF], 0x39);
}

// M takes the current code file's debug information, but the board may
// hold another program (one loaded since, or the text translated again):
// the host sees it by the bytes it would replace and writes nothing.
TEST(LineBreakpoints, AnotherProgramOnTheBoardGetsNoTrapBytes) {
  MonitorRig rig;
  std::string p = debuggedProgram(rig);
  Session m(rig);
  m.command("L" + p);
  m.command("A009:7E A0 15");  // now another program
  m.command("S 5");
  EXPECT_EQ(m.command("A000G"),
            "?A000G\n\nAuf dem Board steht nicht PROG.DCD: erst mit L laden\n");
  EXPECT_EQ(peek(rig.board(), 0xA009), 0x7E);
  EXPECT_TRUE(noBreakpointByteLeft(rig));
  // The debug information is gone until the program is loaded again.
  EXPECT_EQ(m.command("S"), "?S\n\nKeine Debug-Information zu PROG.DCD\n");
}

TEST(LineBreakpoints, A28C256BoardGetsNoBreakpointsByLine) {
  MonitorRig rig;
  std::string p = debuggedProgram(rig);
  Session m(rig);
  m.command("L" + p);
  rig.wb.settings.memory = "EEPR256";
  EXPECT_EQ(m.command("S 5"), "?S 5\n\nHaltepunkte nach Zeilen brauchen RAM\n");
  rig.wb.settings.memory = "EEPR256S";
  EXPECT_EQ(m.command("S loop"),
            "?S loop\n\nHaltepunkte nach Zeilen brauchen RAM\n");
  EXPECT_EQ(m.command("S"), "?S\nKeine Haltepunkte gesetzt\n");
}

TEST(LineBreakpoints, GAtTheStopGoesOnAndEveryStopPutsTheBytesBack) {
  MonitorRig rig;
  DebugInfo never;
  never.names.push_back({0xA01C, "nie"});  // behind the code: no instruction
  std::string p = debuggedProgram(rig, never);
  Session m(rig);
  m.command("L" + p);
  m.command("S 5");
  // A name where no line begins (data, a register, behind the code) gets
  // no trap byte.
  EXPECT_EQ(m.command("S nie"),
            "?S nie\n\nBei nie beginnt keine Programmzeile\n");
  EXPECT_NE(m.command("A000G").find(kStopAtLine5), std::string::npos);
  // G at the stop runs the instruction there: the next pass stops again.
  std::string again = m.command("A009G");
  EXPECT_NE(again.find("?A009G\nPA=A01B  X=0001"), std::string::npos) << again;
  EXPECT_NE(again.find(kStopAtLine5), std::string::npos) << again;
  m.command("U 1");
  EXPECT_EQ(m.command("K"), "?K\nP\n");  // to the program's end
  EXPECT_EQ(peek(rig.board(), 0xA01C), 0x00);
  EXPECT_TRUE(noBreakpointByteLeft(rig));
  EXPECT_EQ(peek(rig.board(), 0x0200), 0x5A);
  // Loaded again, the breakpoints of the same program stay (found by
  // their lines and names), and a load with G stops at them.
  m.command("S 6");
  std::string loaded = m.command("L" + p + ",G");
  EXPECT_NE(loaded.find("PROG.ASM   6:         dex"), std::string::npos)
      << loaded;
  EXPECT_EQ(m.command("S"), "?S\n1  A00C  PROG.ASM   6\n");
  // Loaded at another address, the program has no debug information.
  m.command("L" + p + ",B000");
  EXPECT_EQ(m.command("S"), "?S\n\nKeine Debug-Information zu PROG.DCD\n");
  EXPECT_TRUE(noBreakpointByteLeft(rig));
}

// A call of a routine whose lines loop 200 times, with a call inside.
TEST(LineBreakpoints, NRunsACallWithALoopAndANestedCallThrough) {
  MonitorRig rig;
  const char* source =
      "        jsr count\n"    // 1  A000
      "        ldaa #0x21\n"   // 2  A003
      "        staa 0x0201\n"  // 3  A005
      "        rts\n"          // 4  A008
      "count:  clrb\n"         // 5  A009
      "more:   bsr store\n"    // 6  A00A
      "        cmpb #200\n"    // 7  A00C
      "        bne more\n"     // 8  A00E
      "        rts\n"          // 9  A010
      "store:  incb\n"         // 10 A011
      "        stab 0x0200\n"  // 11 A012
      "        rts\n";         // 12 A015
  const std::initializer_list<uint16_t> starts = {
      0xA000, 0xA003, 0xA005, 0xA008, 0xA009, 0xA00A,
      0xA00C, 0xA00E, 0xA010, 0xA011, 0xA012, 0xA015};
  std::string p = programWithLines(rig, "LOOP", source, starts);
  Session m(rig);
  m.command("L" + p);
  m.command("S 1");
  m.command("A000G");
  std::string over = m.command("N");
  EXPECT_NE(over.find("LOOP.ASM   2:"), std::string::npos) << over;
  EXPECT_EQ(peek(rig.board(), 0x0200), 200);
  EXPECT_EQ(peek(rig.board(), 0x0201), 0);
  // From inside the loop, N stays in the routine's lines.
  m.command("U");
  m.command("S 7");
  m.command("A000G");
  std::string inside = m.command("N");
  EXPECT_NE(inside.find("LOOP.ASM   8:"), std::string::npos) << inside;
  EXPECT_NE(m.command("N").find("LOOP.ASM   6:"), std::string::npos);
  for (uint16_t a : starts) EXPECT_NE(peek(rig.board(), a), 0x4B);
}

TEST(LineBreakpoints, ATraceStepShowsTheProgramAsItIs) {
  MonitorRig rig;
  std::string p = programWithLines(rig, "TR",
                                   "        .byte 0x87\n"  // 1 A000 TRON
                                   "        ldaa #1\n"     // 2 A001
                                   "        rts\n",        // 3 A003
                                   {0xA000, 0xA001, 0xA003});
  Session m(rig);
  m.command("L" + p);
  m.command("S 2");
  // At the trace step Esc: the program runs on, traced no more.
  std::string run = m.command("A000G", {"\x1b"});
  EXPECT_NE(run.find("A001: 86 01         LDAA    #$01"), std::string::npos)
      << run;
  EXPECT_EQ(run.find("TR.ASM"), std::string::npos) << run;
  EXPECT_NE(peek(rig.board(), 0xA001), 0x4B);
}

TEST(LineBreakpoints, ABreakpointAtARuntimeEntryStopsAtEveryCall) {
  MonitorRig rig;
  DebugInfo entry;
  entry.names.push_back({0x8021, "WRCHR"});  // an EQU name of entry 11
  std::string p = debuggedProgram(rig, entry);
  Session m(rig);
  m.command("L" + p);
  m.command("S WRCHR");
  std::string first = m.command("A000G");
  EXPECT_NE(first.find("\n8021: 7E "), std::string::npos) << first;
  EXPECT_NE(m.command("K").find("?K\nAA="), std::string::npos);
  EXPECT_NE(m.command("K").find("?K\nPA="), std::string::npos);
  EXPECT_EQ(m.command("K"), "?K\nP\n");
  EXPECT_NE(peek(rig.board(), 0x8021), 0x4B);
}

// A loop that keeps its count on the stack, as a FOR keeps its limit:
// its lines lie below N's stack pointer without being a deeper call.
TEST(LineBreakpoints, NStopsAtLinesThatHoldValuesOnTheStack) {
  MonitorRig rig;
  std::string p = programWithLines(
      rig, "FOR",
      "        ldaa #2\n"    // 1 A000
      "        psha\n"       // 2 A002
      "again:  tsx\n"        // 3 A003
      "        dec 0,x\n"    // 4 A004
      "        bne again\n"  // 5 A006
      "        pula\n"       // 6 A008
      "        rts\n",       // 7 A009
      {0xA000, 0xA002, 0xA003, 0xA004, 0xA006, 0xA008, 0xA009});
  Session m(rig);
  m.command("L" + p);
  m.command("S 2");
  m.command("A000G");
  for (const char* line :
       {"FOR.ASM   3:", "FOR.ASM   4:", "FOR.ASM   5:", "FOR.ASM   3:",
        "FOR.ASM   4:", "FOR.ASM   5:", "FOR.ASM   6:", "FOR.ASM   7:"}) {
    std::string shown = m.command("N");
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  }
}

}  // namespace
