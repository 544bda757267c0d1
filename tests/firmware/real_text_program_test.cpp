// Reals as text in a compiled program on the simulated board: a Basic
// program computes some hundred values over the whole range and prints
// each one's four bytes, its free form, its fixed forms with 6 and 3
// decimals (PRINT, entry 13) and STR$ (entry 25). Every text must be the
// exact value of those bytes, correctly rounded.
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

const char* const kProgram =
    "REM Reals as text: their bytes, the free form, 6 and 3 decimals, STR$\r\n"
    "X=0:A%=ADDR(X)\r\n"
    "X=1.3E-37\r\n"
    "FOR I%=1 TO 140:X=-X*3.3:GOSUB ZEIGE:NEXT I%\r\n"
    "FOR I%=1 TO 120:X=I%/7+I%*0.37-20:GOSUB ZEIGE:NEXT I%\r\n"
    "FOR I%=1 TO 100:X=SIN(I%)*EXP(I%/9):GOSUB ZEIGE:NEXT I%\r\n"
    "PRINT \"#ENDE\"\r\n"
    "END\r\n"
    "ZEIGE: PRINT \"#\";PEEK(A%);\"|\";PEEK(A%+1);\"|\";PEEK(A%+2);\"|\";"
    "PEEK(A%+3);\"|\";X;\"|\";X\\0\\6;\"|\";X\\0\\3;\"|\";STR$(X)\r\n"
    "RETURN\r\n";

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
  if (!std::filesystem::exists(wb) ||
      !std::filesystem::exists(std::string(WB_BUILD_DIR) + "/SYS6811L.DCD"))
    GTEST_SKIP() << "workbench or runtime system not built";
  ScratchDir dir("wb_real_text_");
  std::string src = dir.write("REALTEXT.BAS", kProgram);
  CommandOutput c = runCommandLine(wb + " basic '" + src + "' 2>&1");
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
    ASSERT_EQ(f.size(), 8u) << line;
    std::array<uint8_t, 4> t;
    for (int i = 0; i < 4; ++i) t[i] = static_cast<uint8_t>(std::stoi(f[i]));
    EXPECT_EQ(f[4], freeRealText(t)) << line;
    EXPECT_EQ(f[5], fixedRealText(t, 6)) << line;
    EXPECT_EQ(f[6], fixedRealText(t, 3)) << line;
    EXPECT_EQ(f[7], freeRealText(t)) << line;
    ++values;
  }
  EXPECT_TRUE(ended) << r.out;
  EXPECT_EQ(values, 360);
}
