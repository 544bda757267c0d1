// Menu key B's entry: the code file, the summary, the error window and the
// editor line, include files, inline assembler blocks and the listing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/workbench.h"
#include "support.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

struct BasicDriver : ::testing::Test {
  ScratchDir scratch{"wb_basic_"};
  const fs::path& dir = scratch.path;
  Workbench wb;
  void SetUp() override { wb.batch = true; }
  void TearDown() override { closePrinter(wb.printer); }
  std::string write(const std::string& name, const std::string& text) {
    return scratch.write(name, text);
  }
  void compile(const std::string& path) {
    wb.files.textName = path;
    wb.files.textValid = true;
    runBasic(wb);
  }
};

std::string fileText(const fs::path& p) {
  std::ifstream in(p.string(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(BasicDriver, WritesTheCodeFileAndTheSummary) {
  wb.settings.code = 0x9000;
  wb.settings.runtime = 0xC000;
  compile(write("TEST.BAS", "PRINT\r\n"));
  EXPECT_EQ(wb.messages.line[0], "0 Fehler   Codedatei mit 27 Bytes erzeugt");
  EXPECT_EQ(wb.messages.line[1], "");
  EXPECT_EQ(wb.messages.line[3],
            "Monitor-Var: 48     Basic-Var: 20     freier Stack: 955");
  EXPECT_TRUE(wb.files.codeValid);
  EXPECT_EQ(wb.files.codeName, (dir / "TEST.DCD").string());
  std::string f = fileText(dir / "TEST.DCD");
  ASSERT_EQ(f.size(), 256u);
  EXPECT_EQ(f.substr(0, 3), std::string("\x00\x90\x1B", 3));
  EXPECT_EQ(f.substr(128 + 19, 3), "\xBD\xC0\x1E");  // entry 10 at $C000
}

TEST_F(BasicDriver, CodeAtFE00GivesTheWarning) {
  wb.settings.code = 0xFDF0;
  compile(write("HIGH.BAS", "RETURN"));
  EXPECT_EQ(wb.messages.line[1],
            "   Warnung: Code im verbotenen Bereich $FE00..$FFFF\x07");
  EXPECT_TRUE(wb.files.codeValid);
}

TEST_F(BasicDriver, CodePastFFFFGivesTheWarning) {
  wb.settings.code = 0xFFF0;
  compile(write("WRAP.BAS", "RETURN"));
  EXPECT_EQ(wb.messages.line[2],
            "   Warnung: Code-\x9A"
            "berlauf $FFFF..$0000\x07");
}

TEST_F(BasicDriver, AnErrorShowsTheWindowAndTheEditorLine) {
  wb.files.codeName = "ALT.DCD";
  wb.files.codeValid = true;
  compile(write("FEHLER.BAS", "A=1\nB=2\nC=3\nD=4\nE=5\nF=6\nG=*9\nH=8\n"));
  EXPECT_EQ(wb.messages.line[0], "Fehler in Zeile : 7");
  EXPECT_EQ(wb.messages.line[1], "D=4");
  EXPECT_EQ(wb.messages.line[4], "G=*9");
  EXPECT_EQ(wb.messages.line[5], "Zahl/Funktion erwartet");
  EXPECT_EQ(wb.files.editLine, 7);
  EXPECT_FALSE(wb.files.codeValid);
  EXPECT_FALSE(fs::exists(dir / "FEHLER.DCD"));
}

TEST_F(BasicDriver, MissingTextOrLabelLeavesTheCurrentFiles) {
  wb.files.codeName = "ALT.DCD";
  wb.files.codeValid = true;
  compile((dir / "FEHLT.BAS").string());
  EXPECT_EQ(wb.messages.line[4],
            ("Das File " + (dir / "FEHLT.BAS").string() + " existiert nicht")
                .substr(0, 76));
  compile(write("LABEL.BAS", "GOSUB WEG\n"));
  EXPECT_EQ(wb.messages.line[4], "WEG nicht deklariert");
  EXPECT_EQ(wb.messages.line[0], "");
  EXPECT_TRUE(wb.files.codeValid);
  EXPECT_EQ(wb.files.codeName, "ALT.DCD");
  EXPECT_FALSE(fs::exists(dir / "LABEL.DCD"));
}

TEST_F(BasicDriver, IncludeFilesStandInPlaceOfTheirLine) {
  write("TEIL.BAS", "20 B%=2\nC%=3");
  compile(write("HAUPT.BAS", "A%=1:INCLUDE \"TEIL.BAS\"\nGOTO 20\n"));
  ASSERT_EQ(wb.messages.line[0], "0 Fehler   Codedatei mit 42 Bytes erzeugt")
      << wb.messages.line[5];
  std::string f = fileText(dir / "HAUPT.DCD");
  // A%=1, B%=2 (line 20 at $A01E), C%=3, GOTO 20.
  EXPECT_EQ(hexBytes({f.begin(), f.end()}, 128 + 19, 18),
            "CE 00 01 DF 44 CE 00 02 DF 46 CE 00 03 DF 48 7E A0 18");
}

TEST_F(BasicDriver, ErrorsInIncludeFiles) {
  write("INNEN.BAS", "X=1\n");
  write("TEIL.BAS", "A=1\nB=\n");
  write("NEST.BAS", "A=1\nINCLUDE \"INNEN.BAS\"\n");
  compile(write("HAUPT.BAS", "REM\nREM\nINCLUDE \"TEIL.BAS\"\n"));
  // B= ends in line 2 of the include; the editor opens at the INCLUDE
  EXPECT_EQ(wb.messages.line[0], "Fehler in Zeile (Include): 2");
  EXPECT_EQ(wb.messages.line[4], "B=");
  EXPECT_EQ(wb.messages.line[5], "Zahl/Funktion erwartet");
  EXPECT_EQ(wb.files.editLine, 3);
  compile(write("HAUPT2.BAS", "INCLUDE \"NEST.BAS\"\n"));
  EXPECT_EQ(wb.messages.line[5], "Keine geschachtelten Includes erlaubt");
}

TEST_F(BasicDriver, AssemblerBlocksShareNamesAndVariables) {
  compile(write("ASM.BAS",
                "A%=1\nASSEMBLER\n LDD A%\n JMP WEITER\nZELLE RMB 2\n ENDASS\n"
                "WEITER: B%=ADDR(ZELLE)\n"));
  ASSERT_EQ(wb.messages.line[0], "0 Fehler   Codedatei mit 39 Bytes erzeugt")
      << wb.messages.line[5] << wb.messages.line[4];
  std::string f = fileText(dir / "ASM.DCD");
  // LDD $44 (direct), JMP $A01D, then B% at $48 gets $0046.
  EXPECT_EQ(hexBytes({f.begin(), f.end()}, 128 + 24, 11),
            "DC 44 7E A0 1D CE 00 46 DF 48 BE");
}

TEST_F(BasicDriver, ListingShowsEveryLineWithItsAddress) {
  setPrinterTarget(wb.printer, (dir / "LISTE.PRN").string());
  write("TEIL.BAS", "B%=2\n");
  compile(write("LIST.BAS",
                "LISTP\nA%=1:INCLUDE \"TEIL.BAS\"\nSCHLEIFE: GOTO SCHLEIFE\n"));
  closePrinter(wb.printer);
  EXPECT_EQ(fileText(dir / "LISTE.PRN"),
            "$A013: A%=1:INCLUDE \"TEIL.BAS\"\r\n"
            "\r\n\n"
            "i $A018: B%=2\r\n"
            "$A01D: SCHLEIFE: GOTO SCHLEIFE\r\n"
            "\r\n\r\nSprunglabel:\r\n"
            "SCHLEIFE  $A01D   \r\n"
            "\r\nVariable:\r\n"
            "A%        $0044   B%        $0046   \r\n");
}

TEST_F(BasicDriver, ListingOfALongFileShowsEveryLineWhole) {
  // Long enough for the text to be read in several pieces.
  std::vector<std::string> lines;
  std::string text = "LISTP\n";
  for (int i = 0; i < 6000; ++i) {
    lines.push_back("REM line " + std::to_string(i) + std::string(20, '.'));
    text += lines.back() + "\n";
  }
  setPrinterTarget(wb.printer, (dir / "LISTE.PRN").string());
  compile(write("LANG.BAS", text));
  closePrinter(wb.printer);
  ASSERT_EQ(wb.messages.line[0].rfind("0 Fehler", 0), 0u)
      << wb.messages.line[5];
  std::string listing = fileText(dir / "LISTE.PRN");
  size_t at = 0;
  for (const std::string& line : lines) {
    size_t end = listing.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << line;
    std::string shown = listing.substr(at, end - at);
    ASSERT_EQ(shown.substr(shown.find(": ") + 2), line);
    at = end + 2;
  }
}

TEST_F(BasicDriver, TheExampleCompiles) {
  fs::copy_file(fs::path(WB_SOURCE_DIR) / "examples/BASDEMO.BAS",
                dir / "DEMO.BAS");
  compile((dir / "DEMO.BAS").string());
  EXPECT_EQ(wb.messages.line[0].rfind("0 Fehler   Codedatei mit ", 0), 0u)
      << wb.messages.line[0] << wb.messages.line[5];
  EXPECT_TRUE(fs::exists(dir / "DEMO.DCD"));
}
