// The compiler driver: menu key P's entry with the code file, the error
// window and the editor line, include files, and the example program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/workbench.h"
#include "support.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

struct DriverTest : ::testing::Test {
  ScratchDir scratch{"wb_pascal_"};
  const fs::path& dir = scratch.path;
  Workbench wb;
  void SetUp() override { wb.batch = true; }
  std::string write(const std::string& name, const std::string& text) {
    return scratch.write(name, text);
  }
  void compile(const std::string& path) {
    wb.files.textName = path;
    wb.files.textValid = true;
    runPascal(wb);
  }
};

std::vector<uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p.string(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(DriverTest, WritesTheCodeFileBesideTheText) {
  compile(write("TEST.PAS", "PROGRAM t;\r\nBEGIN\r\n  WRITELN\r\nEND.\r\n"));
  EXPECT_EQ(wb.messages.line[3], "0 Fehler, Codedatei gespeichert");
  EXPECT_TRUE(wb.files.codeValid);
  EXPECT_EQ(wb.files.codeName, (dir / "TEST.DCD").string());
  std::vector<uint8_t> f = fileBytes(dir / "TEST.DCD");
  ASSERT_EQ(f.size(), 256u);
  EXPECT_EQ(f[0], 0x00);  // start $A000, low byte first
  EXPECT_EQ(f[1], 0xA0);
  EXPECT_EQ(f[2], 19);  // start-up 10, slot 4, call 3, end 2
  EXPECT_EQ(hexBytes(f, 128, 19),
            "30 09 6F 00 09 8C 00 7F 26 F8 30 FF 00 7E BD 80 1E C7 39");
}

TEST_F(DriverTest, UsesTheCodeAndRuntimeSettings) {
  wb.settings.code = 0x9000;
  wb.settings.runtime = 0xC000;
  compile(write("SET.PAS", "PROGRAM t; BEGIN STOP END."));
  std::vector<uint8_t> f = fileBytes(dir / "SET.DCD");
  ASSERT_GE(f.size(), 256u);
  EXPECT_EQ(f[1], 0x90);
  EXPECT_EQ(hexBytes(f, 128 + 14, 3), "BD C0 09");
}

TEST_F(DriverTest, AnErrorShowsTheWindowAndSetsTheEditorLine) {
  wb.files.codeName = "ALT.DCD";
  wb.files.codeValid = true;
  compile(write(
      "FEHLER.PAS",
      "PROGRAM t;\nVAR i : INTEGER;\nBEGIN\n  i := 'x' + 1; i := 2\nEND.\n"));
  EXPECT_EQ(wb.messages.line[0], "Fehler in Zeile : 4");
  EXPECT_EQ(wb.messages.line[4], "  i := 'x' + 1; ");
  EXPECT_EQ(wb.messages.line[5], "Typenkonflikt");
  EXPECT_EQ(wb.files.editLine, 4);
  // the code file of an earlier run stays the current one
  EXPECT_EQ(wb.files.codeName, "ALT.DCD");
  EXPECT_TRUE(wb.files.codeValid);
  EXPECT_FALSE(fs::exists(dir / "FEHLER.DCD"));
}

TEST_F(DriverTest, AMissingTextFile) {
  compile((dir / "FEHLT.PAS").string());
  EXPECT_EQ(wb.messages.line[2], " Textdatei nicht gefunden");
  EXPECT_FALSE(wb.files.codeValid);
}

TEST_F(DriverTest, IncludeFiles) {
  write("TEILE.PAS", "PROCEDURE hallo;\nBEGIN WRITELN END;\n");
  compile(
      write("HAUPT.PAS", "PROGRAM t;\n{$I TEILE.PAS }\nBEGIN hallo END.\n"));
  EXPECT_EQ(wb.messages.line[3], "0 Fehler, Codedatei gespeichert");

  // an error inside the include file reports its own line number
  write("KAPUTT.PAS", "PROCEDURE hallo;\nBEGIN\n  zz := 1\nEND;\n");
  compile(write("HAUPT2.PAS", "PROGRAM t;\n{$I KAPUTT.PAS }\nBEGIN END.\n"));
  EXPECT_EQ(wb.messages.line[0], "Fehler in Zeile (Include): 3");
  EXPECT_EQ(wb.messages.line[5], "Bezeichner unbekannt");
  // the editor opens the main text at the directive's line
  EXPECT_EQ(wb.files.editLine, 2);
  // a type known only at the next line's symbol: the expression's line
  write("TYP.PAS",
        "PROCEDURE hallo;\nVAR r : REAL; i : INTEGER;\nBEGIN\n  i := r\n"
        "END;\n");
  compile(write("HAUPT4.PAS", "PROGRAM t;\n\n{$I TYP.PAS }\nBEGIN END.\n"));
  EXPECT_EQ(wb.messages.line[0], "Fehler in Zeile (Include): 4");
  EXPECT_EQ(wb.messages.line[4], "  i := r");
  EXPECT_EQ(wb.files.editLine, 3);

  write("INNEN.PAS", "{$I TEILE.PAS }\n");
  compile(write("HAUPT3.PAS", "PROGRAM t;\n{$I INNEN.PAS }\nBEGIN END.\n"));
  EXPECT_EQ(wb.messages.line[5], "verschachtelte Include-Datei");
}

TEST_F(DriverTest, TheExampleProgramCompiles) {
  fs::copy_file(fs::path(WB_SOURCE_DIR) / "examples" / "PASDEMO.PAS",
                dir / "DEMO.PAS");
  compile((dir / "DEMO.PAS").string());
  EXPECT_EQ(wb.messages.line[3], "0 Fehler, Codedatei gespeichert");
  EXPECT_TRUE(fs::exists(dir / "DEMO.DCD"));
}
