// The GNU disassembler for the 68HC11 as an independent check of the
// generated code: every byte of a program that holds no inline data
// decodes as an instruction, and every jump, call and branch inside the
// program lands on the start of one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const char* const kProgram = R"(PROGRAM ora;
TYPE farbe = (ROT, GRUEN, BLAU); pt = RECORD x, y : INTEGER; z : REAL END;
VAR i, j : INTEGER; b : BYTE; c : CHAR; r : REAL; f : farbe; ok : BOOLEAN;
    a : ARRAY [1..10] OF INTEGER; m : SET OF CHAR; q : ^pt; p : pt;
    big : ARRAY [0..200] OF BYTE;
LABEL 5;
FUNCTION fak(n : INTEGER) : INTEGER;
BEGIN IF n <= 1 THEN fak := 1 ELSE fak := n * fak(n - 1) END;
PROCEDURE w(VAR x : INTEGER; y : REAL); FORWARD;
PROCEDURE v; BEGIN w(i, 2.5) END;
PROCEDURE w(VAR x : INTEGER; y : REAL); VAR h : INTEGER;
  PROCEDURE innen; BEGIN h := h + 1; IF h > 3 THEN EXIT(w) END;
BEGIN h := x; x := h DIV 2 + h MOD 3; innen; IF y > 1.0 THEN EXIT(w) END;
INTERRUPT PROCEDURE tick 7; BEGIN i := i + 1 END;
BEGIN
  tick; v;
  FOR i := 1 TO 10 DO a[i] := -i;
  FOR b := 10 DOWNTO 1 DO big[b] := b;
  WHILE i > 0 DO i := i - 1;
  REPEAT j := j + 1 UNTIL j >= 10;
  CASE f OF ROT: i := 1; GRUEN, BLAU: i := 2 ELSE i := 3 END;
  CASE i OF 1, 2, 300: j := 0 END;
  r := -r * FLOAT(i) / 2.0 + SIN(r) - 1.5;
  m := ['A'..'Z', 'a'] + m - [c]; ok := (c IN m) AND NOT (m <= m) OR (m = m);
  q^.x := p.y; p := q^; ok := r < 1.0; ok := p = q^;
  w(j, r);
  5: IF ok THEN GOTO 5;
  i := fak(5); ok := b > 3; ok := c <> 'x'; ok := q = NIL
END.
)";

std::string runCommand(const std::string& command) {
  return runCommandLine(command).out;
}

}  // namespace

TEST(PascalOracle, CodeDecodesAndJumpsLandOnInstructions) {
  if (runCommand("command -v m68hc11-objdump").empty())
    GTEST_SKIP() << "m68hc11-objdump is not installed";
  PascalResult r = compileText(kProgram);
  ASSERT_TRUE(r.noError) << r.errorBlock.line[5];
  std::vector<uint8_t> code = imageBytes(r.image);
  ASSERT_GE(code.size(), 2u);
  code.resize(code.size() - 2);  // the closing TROFF trap and RTS
  ScratchDir dir("wb_pascal_oracle_");
  fs::path bin = dir.path / "code.bin";
  std::ofstream(bin.string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(code.data()),
             static_cast<long>(code.size()));
  std::string dis = runCommand(
      "m68hc11-objdump -D -b binary -m m68hc11 --adjust-vma=0xA000 '" +
      bin.string() + "'");
  fs::remove(bin);

  std::set<unsigned> starts;
  std::vector<std::pair<unsigned, unsigned>> targets;  // (from, to)
  std::regex line(R"(^\s*([0-9a-f]+):\s+((?:[0-9a-f]{2} )+)\s*(\S+)\s*(.*)$)");
  std::istringstream in(dis);
  std::string l;
  unsigned decoded = 0;
  while (std::getline(in, l)) {
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    unsigned at = std::stoul(m[1], nullptr, 16);
    std::string op = m[3], args = m[4];
    EXPECT_EQ(op.find(".byte"), std::string::npos) << l;
    starts.insert(at);
    decoded += static_cast<unsigned>(m[2].length() / 3);
    bool transfer = op == "jmp" || op == "jsr" ||
                    (op.size() == 3 && op[0] == 'b' && op != "bit" &&
                     op != "bsr" && args.find(',') == std::string::npos);
    if (transfer && args.find(",x") == std::string::npos &&
        args.find(",y") == std::string::npos) {
      size_t h = args.rfind("0x");
      if (h != std::string::npos)
        targets.emplace_back(at, std::stoul(args.substr(h + 2), nullptr, 16));
    }
  }
  EXPECT_EQ(decoded, code.size());
  unsigned end = 0xA000 + static_cast<unsigned>(code.size());
  int inside = 0;
  for (auto [from, to] : targets) {
    if (to < 0xA000 || to >= end) continue;  // runtime entries
    ++inside;
    EXPECT_TRUE(starts.count(to))
        << std::hex << "transfer at " << from << " to " << to;
  }
  EXPECT_GT(inside, 20);
}
