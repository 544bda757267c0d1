// Reals as text in compiled programs on the simulated board: a Basic and
// a Pascal program compute some hundred values over the whole range (LN
// among them, from the runtime system's top page) and
// print each one's four bytes, its free form, its fixed forms with 6 and 3
// decimals (PRINT and WRITEREAL, entry 13) and STR$ or STR (entry 25).
// Every text must be the exact value of those bytes, correctly rounded.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_output.h"
#include "support/real_text_oracle.h"
#include "support/scratch_dir.h"

namespace {

const char* const kBasicProgram =
    "REM Reals as text: their bytes, the free form, 6 and 3 decimals, STR$\r\n"
    "X=0:A%=ADDR(X)\r\n"
    "X=1.3E-37\r\n"
    "FOR I%=1 TO 140:X=-X*3.3:GOSUB ZEIGE:NEXT I%\r\n"
    "FOR I%=1 TO 120:X=I%/7+I%*0.37-20:GOSUB ZEIGE:NEXT I%\r\n"
    "FOR I%=1 TO 100:X=SIN(I%)*EXP(I%/9):GOSUB ZEIGE:NEXT I%\r\n"
    "FOR I%=1 TO 40:X=LN(I%*7.3)*ATN(I%/4-5):GOSUB ZEIGE:NEXT I%\r\n"
    "PRINT \"#ENDE\"\r\n"
    "END\r\n"
    "ZEIGE: PRINT \"#\";PEEK(A%);\"|\";PEEK(A%+1);\"|\";PEEK(A%+2);\"|\";"
    "PEEK(A%+3);\"|\";X;\"|\";X\\0\\6;\"|\";X\\0\\3;\"|\";STR$(X)\r\n"
    "RETURN\r\n";

// Pascal reaches the bytes through a record laid over the real.
const char* const kPascalProgram =
    "PROGRAM reelltext;\r\n"
    "TYPE vier = RECORD b0, b1, b2, b3 : BYTE END;\r\n"
    "     zeiger = ^vier; reell = ^REAL;\r\n"
    "VAR x : reell; t : zeiger; p : POINTER; i : INTEGER; y : REAL;\r\n"
    "PROCEDURE zeige;\r\n"
    "BEGIN\r\n"
    "  WRITECHR('#'); WRITEINT(t^.b0, 0); WRITECHR('|'); WRITEINT(t^.b1, "
    "0);\r\n"
    "  WRITECHR('|'); WRITEINT(t^.b2, 0); WRITECHR('|'); WRITEINT(t^.b3, "
    "0);\r\n"
    "  WRITECHR('|'); WRITEREAL(x^, 1, 0, 0);\r\n"
    "  WRITECHR('|'); WRITEREAL(x^, 2, 0, 6);\r\n"
    "  WRITECHR('|'); WRITEREAL(x^, 2, 0, 3);\r\n"
    "  WRITECHR('|'); WRITESTR(STR(x^, 1, 0, 0), 0);\r\n"
    "  WRITECHR('|'); WRITESTR(STR(x^, 2, 12, 2), 0);\r\n"
    "  WRITELN\r\n"
    "END;\r\n"
    "BEGIN\r\n"
    "  ALLOCATE(x, 4); p := x; t := p;\r\n"
    "  y := 2.7E-36;\r\n"
    "  FOR i := 1 TO 120 DO BEGIN y := -y * 3.7; x^ := y; zeige END;\r\n"
    "  FOR i := 1 TO 60 DO BEGIN\r\n"
    "    x^ := FLOAT(i) / 9.0 + FLOAT(i) * 0.61 - 15.0; zeige END;\r\n"
    "  FOR i := 1 TO 50 DO BEGIN\r\n"
    "    x^ := COS(FLOAT(i)) * EXP(FLOAT(i) / 8.0); zeige END;\r\n"
    "  FOR i := 1 TO 30 DO BEGIN\r\n"
    "    x^ := LN(FLOAT(i) * 7.3) * ARCTAN(FLOAT(i) / 4.0 - 5.0); zeige "
    "END;\r\n"
    "  WRITESTR('#ENDE', 0); WRITELN\r\n"
    "END.\r\n";

struct RealTextProgram {
  const char* translator;  // the batch command
  const char* file;        // the source file; the code file is REALTEXT.DCD
  const char* text;
  int values;
  size_t fields;  // per line: Pascal adds STR with 12, 2
};

const RealTextProgram kPrograms[] = {
    {"basic", "REALTEXT.BAS", kBasicProgram, 400, 8},
    {"pascal", "REALTEXT.PAS", kPascalProgram, 260, 9},
};

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream in(line);
  std::string part;
  while (std::getline(in, part, '|')) f.push_back(part);
  return f;
}

}  // namespace

TEST(RealTextProgram, EveryPrintedRealIsItsExactValueRounded) {
  const std::string wb = std::string(WB_BUILD_DIR) + "/workbench";
  ASSERT_TRUE(std::filesystem::exists(wb));
  ASSERT_TRUE(
      std::filesystem::exists(std::string(WB_BUILD_DIR) + "/SYS6811L.DCD"));
  for (const RealTextProgram& p : kPrograms) {
    SCOPED_TRACE(p.translator);
    ScratchDir dir("wb_real_text_");
    std::string src = dir.write(p.file, p.text);
    CommandOutput c =
        runCommandLine(wb + " " + p.translator + " '" + src + "' 2>&1");
    ASSERT_EQ(c.code, 0) << c.out;
    CommandOutput r = runCommandLine("timeout 300 " + wb + " run '" +
                                     (dir.path / "REALTEXT.DCD").string() +
                                     "' </dev/null 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream out(r.out);
    std::string line;
    int values = 0;
    bool ended = false;
    while (std::getline(out, line)) {
      while (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind('#', 0) != 0) continue;
      if (line == "#ENDE") {
        ended = true;
        break;
      }
      std::vector<std::string> f = fields(line.substr(1));
      ASSERT_EQ(f.size(), p.fields) << line;
      std::array<uint8_t, 4> t;
      for (int i = 0; i < 4; ++i) t[i] = static_cast<uint8_t>(std::stoi(f[i]));
      EXPECT_EQ(f[4], freeRealText(t)) << line;
      EXPECT_EQ(f[5], fixedRealText(t, 6)) << line;
      EXPECT_EQ(f[6], fixedRealText(t, 3)) << line;
      EXPECT_EQ(f[7], freeRealText(t)) << line;
      if (f.size() > 8) {
        EXPECT_EQ(f[8], fixedRealText(t, 2, 12)) << line;
      }
      ++values;
    }
    EXPECT_TRUE(ended) << r.out;
    EXPECT_EQ(values, p.values);
  }
}
