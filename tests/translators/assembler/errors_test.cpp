// Error messages, the error window and the standalone run's results,
// through runAssembler on small files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "asm_test_util.h"
#include "platform/console.h"
#include "shell/workbench.h"
#include "support/error_line.h"
#include "support/scratch_dir.h"
#include "translators/assembler/assembler.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, std::string_view text) {
  std::ofstream(p, std::ios::binary) << text;
}

struct AsmRunOnFile {
  Workbench wb;
  fs::path code;
  // Short and of each run its own: a test may hold more than one.
  ScratchDir scratch{"wb_asm_errors_", ScratchDir::ShortName{}};
};

// Assembles the text as FILE.ASM in a fresh directory.
void runOn(AsmRunOnFile& run, std::string_view text,
           const char* name = "PROG.ASM") {
  fs::path dir = run.scratch.path / "run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  writeFile(dir / name, text);
  run.wb.batch = true;
  run.wb.printer.target = (dir / "LPT1.PRN").string();
  run.wb.files.textName = (dir / name).string();
  run.wb.files.textValid = true;
  run.wb.files.codeValid = false;
  run.code = dir / "PROG.DCD";
  runAssembler(run.wb);
}

struct ErrorCase {
  const char* source;
  const char* message;
};

TEST(Errors, MessagesOfTheInstructionsAndOperands) {
  ErrorCase cases[] = {
      {" STAA #1", "Kein Imm-Modus erlaubt"},
      {" CLR #1", "Kein Imm-Modus erlaubt"},
      {" STY #1", "kein Imm-Modus erlaubt"},
      {" LDAA 1,Z", "Indizierung falsch"},
      {" LDAA $100,X", "Adresse zu gross"},
      {" BSET $100 1", "Adresse zu gross"},
      {" BSET 1,X $100", "Maske zu gross"},
      {" BSET 1", "Operand fehlt"},
      {" BKPT 1", "# erwartet"},
      {" LDAA", "Operand fehlt"},
      {" LDAA\n", "Operand fehlt"},
      {" LDAA #5+", "Rechenausdruck oder Operand fehlerhaft"},
      {" LDAA #5+\n", "Operand nicht erlaubt"},
      {" LDAA #-1", "Operand nicht erlaubt"},
      {" LDAA #(1)", "Operand nicht erlaubt"},
      {" LDAA #'", "Rechenausdruck oder Operand fehlerhaft"},
      {" LDX #$10/0", "Division durch 0 verboten"},
      {" LDX #LATER+1\nLATER NOP",
       "kein Rechenausdruck mit unbekanntem Label erlaubt"},
      {" LDX #1+LATER\nLATER NOP",
       "kein Rechenausdruck mit unbekanntem Label erlaubt"},
      {" FOO BAR", "unbekannte Anweisung"},
      {"L NOP\nL NOP", "Label L bereits deklariert"},
      {" FCC x", "Hochkomma erwartet"},
      {" FCC 'abc", "Hochkomma fehlt"},
      {" STR 'abc\n", "Hochkomma fehlt"},
      {" DS LATER\nLATER NOP", "unbekanntes Label"},
      {" EQU 5", "Labelname fehlt"},
      {" VS 5", "Label erwartet"},
      {" RMB 5", "Label erwartet"},
      {"X EQU LATER\nLATER NOP", "keine FORWARD-Referenz erlaubt"},
      {" VARD LATER\nLATER NOP", "keine FORWARD-Referenz erlaubt"},
      {"X VS LATER\nLATER NOP", "keine FORWARD-Referenz erlaubt"},
      {" ORG LATER\nLATER NOP", "unbrauchbarer Operand"},
      {" IF LATER\nLATER NOP", "unbrauchbarer Operand"},
      {" IF 1\n IF 1", "keine IF-Schachtelung erlaubt"},
      {" ELSE", "ELSE ohne IF"},
      {" ENDIF", "ENDIF ohne IF"},
      {" INCL", "INCL-Name fehlt"},
      {" INCL NOSUCH.ASM", "Includefile nicht gefunden"},
      {" LDAA #ZZ\nZZ EQU 256", "Adresse von ZZ nicht DIR"},  // fixups
      {" LDAA #LATER\nLATER EQU $1234", "Adresse von LATER nicht DIR"},
      {" LDAA NO,X\nNO EQU $100", "Adresse von NO nicht IND,X bzw IND,Y"},
      {" JMP A\n JMP B", "A nicht deklariert"},
  };
  for (const ErrorCase& c : cases) {
    AsmResult r = assembleText(c.source);
    EXPECT_FALSE(r.ok) << c.source;
    EXPECT_EQ(errorOf(r), c.message) << c.source;
  }
}

TEST(Errors, WindowHeadingLinesAndEditLine) {
  AsmRunOnFile run;
  runOn(run, " NOP\r\n INX\r\n DEX\r\n LDAA #1\r\n BOGUS X ;c\r\n NOP\r\n");
  const auto& m = run.wb.messages.line;
  EXPECT_EQ(m[0], "Fehler in Zeile : 5");
  EXPECT_EQ(m[1], " INX");
  EXPECT_EQ(m[2], " DEX");
  EXPECT_EQ(m[3], " LDAA #1");
  EXPECT_EQ(m[4], " BOGUS X ");
  EXPECT_EQ(m[5], "unbekannte Anweisung");
  EXPECT_EQ(run.wb.files.editLine, 5);
  EXPECT_FALSE(run.wb.files.codeValid);
  EXPECT_FALSE(fs::exists(run.code));
}

// Errors found only after the line end was read stand in their own line,
// and the window shows that line last.
TEST(Errors, ErrorFoundAfterTheLineEndStandsInItsLine) {
  const ErrorLineCase cases[] = {
      // LF line ends; the second word is read up to the line end
      {" NOP\n LDAA\n BAD OP\n", "Operand fehlt", 2, " LDAA"},
      {" NOP\r\n LDAA\r\n", "Operand fehlt", 2, " LDAA"},
      {" NOP\r\n\r\n LDAA", "Operand fehlt", 3, " LDAA"},
      // a label is entered when its line has ended
      {"EINS NOP\r\n NOP\r\n NOP\r\nEINS NOP\r\n NOP\r\n",
       "Label EINS bereits deklariert", 4, "EINS NOP"},
      // the file is looked for when its name has ended with the line
      {" NOP\r\n INCL FEHLT.ASM\r\n NOP\r\n", "Includefile nicht gefunden", 2,
       " INCL FEHLT.ASM"},
  };
  for (const ErrorLineCase& c : cases) {
    AsmRunOnFile run;
    runOn(run, c.text);
    expectErrorLine(run.wb.messages, run.wb.files.editLine, c);
  }
}

TEST(Errors, ErrorInAnIncludeFile) {
  AsmRunOnFile run;
  fs::path dir = run.scratch.path / "inc";
  fs::create_directories(dir);
  writeFile(dir / "part.asm", " NOP\r\n BAD OP ;c\r\n");
  runOn(run, " NOP\r\n INCL " + (dir / "PART.ASM").string() + "\r\n NOP\r\n");
  const auto& m = run.wb.messages.line;
  EXPECT_EQ(m[0], "Fehler in Zeile (Include): 2");
  EXPECT_EQ(m[1], "");
  EXPECT_EQ(m[2], "");
  EXPECT_EQ(m[3], " NOP");
  EXPECT_EQ(m[4], " BAD OP ");
  EXPECT_EQ(run.wb.files.editLine, 2);  // the INCL line
}

TEST(Standalone, IncludeFileIsReadAfterTheInclLine) {
  AsmRunOnFile run;
  fs::path dir = run.scratch.path / "inc2";
  fs::create_directories(dir);
  writeFile(dir / "Defs.asm", "PORT EQU $1000\n INX");  // no final line end
  runOn(run, " INCL " + (dir / "Defs.asm").string() +
                 " ; the rest is comment\n LDAA PORT\nLAST NOP\n");
  ASSERT_TRUE(run.wb.files.codeValid) << run.wb.messages.line[5];
  std::ifstream in(run.code, std::ios::binary);
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(file.size(), 256u);
  EXPECT_EQ(file[2], 5);  // INX, LDAA $1000, NOP
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 128, file.begin() + 133),
            (std::vector<uint8_t>{0x08, 0xB6, 0x10, 0x00, 0x01}));
}

TEST(Standalone, PageAndEscDuringTheListing) {
  AsmRunOnFile run;
  pushKeys(run.wb.console, "a");  // a key other than ESC is just read
  runOn(run, " LISTP\r\n PAGE\r\n NOP\r\n");
  ASSERT_TRUE(run.wb.files.codeValid);
  EXPECT_TRUE(run.wb.console.keys.empty());
  closePrinter(run.wb.printer);
  std::ifstream in(run.wb.printer.target, std::ios::binary);
  std::string all{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(all.find("\r\n\f0000:"), std::string::npos) << all;

  AsmRunOnFile esc;
  pushKeys(esc.wb.console, "\x1B");
  runOn(esc, " LISTP\r\n NOP\r\n NOP\r\n");
  EXPECT_EQ(esc.wb.messages.line[5], "Assembler mit ESC abgebrochen");
  EXPECT_FALSE(esc.wb.files.codeValid);
  EXPECT_FALSE(fs::exists(esc.code));
}

TEST(Errors, MissingFileAndFixupFailures) {
  AsmRunOnFile run;
  run.wb.files.textName = "/nonexistent/X.ASM";
  runAssembler(run.wb);
  EXPECT_EQ(run.wb.messages.line[4],
            "Datei /nonexistent/X.ASM existiert nicht");
  EXPECT_EQ(run.wb.files.editLine, 1);
  EXPECT_FALSE(run.wb.files.codeValid);

  AsmRunOnFile fix;
  runOn(fix, " JMP NOWHERE\n");
  EXPECT_EQ(fix.wb.messages.line[4], "NOWHERE nicht deklariert");
  EXPECT_EQ(fix.wb.messages.line[0], "");
  EXPECT_FALSE(fix.wb.files.codeValid);
  EXPECT_FALSE(fs::exists(fix.code));
}

TEST(Standalone, SummaryAndCodeFile) {
  AsmRunOnFile run;
  std::string text = " ORG $A000\r\n";
  for (int i = 0; i < 100; ++i) text += " LDX #$1234\r\n";
  runOn(run, text);
  EXPECT_EQ(run.wb.messages.line[1],
            "0 Fehler   Codedatei mit 300 Bytes erzeugt");
  EXPECT_EQ(run.wb.messages.line[3], "");
  EXPECT_TRUE(run.wb.files.codeValid);
  EXPECT_EQ(run.wb.files.codeName, run.code.string());
  std::ifstream in(run.code, std::ios::binary);
  std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(file.size(), 128u + 3 * 128u);
  EXPECT_EQ(file[0], 0x00);
  EXPECT_EQ(file[1], 0xA0);
  EXPECT_EQ(file[2], 300 & 0xFF);
  EXPECT_EQ(file[3], 300 >> 8);
  EXPECT_EQ(file[128], 0xCE);
}

TEST(Standalone, WarningsAtTheTopOfMemory) {
  AsmRunOnFile run;
  runOn(run, " ORG $FDFF\r\n DS 513\r\n NOP\r\n");
  const auto& m = run.wb.messages.line;
  EXPECT_EQ(m[1], "0 Fehler   Codedatei mit 514 Bytes erzeugt");
  EXPECT_EQ(m[3], "Warnung: Code im Bereich $FE00..$FFFF erzeugt\x07");
  EXPECT_EQ(m[4],
            "Warnung: Code-\x9A"
            "berlauf $FFFF..$0000\x07");
  EXPECT_TRUE(run.wb.files.codeValid);
}

TEST(Standalone, ListingOnThePrinter) {
  AsmRunOnFile run;
  runOn(run,
        " LISTP\r\n"
        "START LDAA #$12 ; load\r\n"
        "VAL EQU $1234\r\n"
        " JMP LATER\r\n"
        " DB 1,2,3,4,5,6,7,8\r\n"
        " NOLIST\r\n"
        " NOP\r\n"
        " LISTP\r\n"
        "LATER RTS\r\n");
  ASSERT_TRUE(run.wb.files.codeValid) << run.wb.messages.line[5];
  closePrinter(run.wb.printer);
  std::ifstream in(run.wb.printer.target, std::ios::binary);
  std::string all{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> lines;
  for (size_t p = 0, q; (q = all.find("\r\n", p)) != std::string::npos;
       p = q + 2)
    lines.push_back(all.substr(p, q - p));
  std::vector<std::string> want = {
      "                                LISTP           ",
      "0000: 86 12          START      LDAA  #$12      ; load",
      "0002:          1234  VAL        EQU   $1234     ",
      "0002: 7E xx xx                  JMP   LATER     ",
      "0005: 01 02 03 04 05 ",
      "000A: 06 07 08                  DB    1,2,3,4,5,6,7,8 ",
      "                                LISTP           ",
      "000E: 39             LATER      RTS             ",
      "000F:                                           ",
      "",
      "",
      "Sprunglabel:",
      "LATER     $000E   START     $0000   VAL       $1234   ",
      "",
      "Variable:",
  };
  EXPECT_EQ(lines, want);
}

}  // namespace
