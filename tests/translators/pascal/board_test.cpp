// Compiled code run on the simulated board's processor (`boardsim
// --exec`), for programs that need no runtime system: the variables'
// values at the end show that the generated code computes what the
// source says. The closing TROFF byte (a trap the runtime system
// handles) is replaced by a NOP for these runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/screen.h"
#include "support.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBoardsim = fs::path(WB_BUILD_DIR) / "boardsim";

struct Var {
  const char* name;
  int size;  // 1 or 2
};

// Runs the program; every variable of the main program is declared in a
// group of its own, in the order of `vars`, so the first lies at offset 0.
// Returns the variables' values (words signed), or an error text.
std::map<std::string, int> runOnBoard(const std::string& program,
                                      const std::vector<Var>& vars,
                                      std::string& failure) {
  std::map<std::string, int> values;
  PascalResult r = compileText(program);
  if (!r.noError) {
    failure = "compile error: " + r.errorBlock.line[5];
    return values;
  }
  uint32_t n = r.image.count;
  if (n < 2 || byteAt(r.image, n - 2) != 0xC7) {
    failure = "no TROFF at the end";
    return values;
  }
  patchByte(r.image, 0x01, CodePosition{n - 2});
  ScratchDir dir("wb_pascal_board_", ScratchDir::ShortName{});
  fs::path file = dir.path / "PROG.DCD";
  ScreenGrid screen;
  if (!writeCodeFile(r.image, file.string(), screen)) {
    failure = "cannot write the code file";
    return values;
  }
  std::string cmd = "'" + kBoardsim.string() + "' --exec '" + file.string() +
                    "' --max-cycles 20000000 --dump 0000:1024 2>&1";
  CommandOutput run = runCommandLine(cmd);
  const std::string& out = run.out;
  fs::remove(file);
  if (run.code != 0) {
    failure = "boardsim: " + out;
    return values;
  }
  std::vector<int> mem;
  size_t colon = out.find("0000:");
  if (colon == std::string::npos) {
    failure = "no dump: " + out;
    return values;
  }
  std::istringstream dump(out.substr(colon + 5));
  std::string hex;
  while (dump >> hex && mem.size() < 1024)
    mem.push_back(std::stoi(hex, nullptr, 16));
  if (mem.size() < 1024) {
    failure = "short dump: " + out;
    return values;
  }
  int base = mem[0x7E] << 8 | mem[0x7F];
  int offset = 0;
  for (const Var& v : vars) {
    int a = base + offset;
    if (a + v.size > 1024) break;
    values[v.name] =
        v.size == 1 ? mem[a] : static_cast<int16_t>(mem[a] << 8 | mem[a + 1]);
    offset += v.size;
  }
  return values;
}

struct BoardCase {
  const char* what;
  std::string program;
  std::vector<Var> vars;
  std::map<std::string, int> expected;
};

}  // namespace

TEST(PascalOnTheBoard, ProgramsComputeTheirResults) {
  ASSERT_TRUE(fs::exists(kBoardsim)) << kBoardsim;
  const BoardCase cases[] = {
      {"integer and byte arithmetic",
       "PROGRAM p; VAR a : INTEGER; b : BYTE; c : INTEGER; d : INTEGER; e : "
       "BYTE;\n"
       "BEGIN a := 30000; a := a + 10000; b := 250; b := b + 10; c := -a;\n"
       "d := 7 - 10; e := 300 END.",
       {{"a", 2}, {"b", 1}, {"c", 2}, {"d", 2}, {"e", 1}},
       {{"a", -25536}, {"b", 4}, {"c", 25536}, {"d", -3}, {"e", 44}}},
      {"IF, WHILE, REPEAT and GOTO",
       "PROGRAM p; VAR i : INTEGER; s : INTEGER; r : INTEGER; g : INTEGER; f : "
       "INTEGER;\n"
       "LABEL 10;\n"
       "BEGIN i := 0; s := 0; WHILE i < 10 DO BEGIN i := i + 1; s := s + i "
       "END;\n"
       "r := 1; REPEAT r := r + r UNTIL r > 1000;\n"
       "g := 0; 10: g := g + 3; IF g < 20 THEN GOTO 10;\n"
       "IF s = 55 THEN IF r = 1024 THEN f := 1 ELSE f := 2 ELSE f := 3 END.",
       {{"i", 2}, {"s", 2}, {"r", 2}, {"g", 2}, {"f", 2}},
       {{"i", 10}, {"s", 55}, {"r", 1024}, {"g", 21}, {"f", 1}}},
      {"FOR loops up and down, byte and word",
       "PROGRAM p; VAR i : INTEGER; b : BYTE; s : INTEGER; t : INTEGER; c : "
       "CHAR; n : INTEGER;\n"
       "BEGIN s := 0; FOR i := 300 DOWNTO 290 DO s := s + 1;\n"
       "t := 0; FOR b := 1 TO 200 DO t := t + b;\n"
       "n := 0; FOR c := 'a' TO 'z' DO n := n + 1;\n"
       "FOR i := 5 TO 1 DO n := 0 END.",
       {{"i", 2}, {"b", 1}, {"s", 2}, {"t", 2}, {"c", 1}, {"n", 2}},
       {{"i", 5},
        {"b", 201},
        {"s", 11},
        {"t", 20100},
        {"c", 'z' + 1},
        {"n", 26}}},
      {"CASE on integers, characters and enumerations",
       "PROGRAM p; VAR i : INTEGER; s : INTEGER; c : CHAR; x : INTEGER; f : "
       "(ROT, GELB, BLAU);\n"
       "y : INTEGER;\n"
       "BEGIN s := 0;\n"
       "FOR i := 1 TO 5 DO CASE i OF 1: s := s + 1; 2, 300: s := s + 10 ELSE s "
       ":= s + 100 END;\n"
       "c := 'K'; CASE c OF 'A', 'K': x := 7; 'Z': x := 8 END;\n"
       "f := BLAU; CASE f OF ROT: y := 1; GELB: y := 2; BLAU: y := 3 END END.",
       {{"i", 2}, {"s", 2}, {"c", 1}, {"x", 2}, {"f", 1}, {"y", 2}},
       {{"s", 311}, {"x", 7}, {"y", 3}}},
      {"comparisons and booleans",
       "PROGRAM p; VAR a : BOOLEAN; b : BOOLEAN; c : BOOLEAN; d : BOOLEAN; ch "
       ": CHAR;\n"
       "e : BOOLEAN; i : INTEGER; k : 1..10; f : BOOLEAN;\n"
       "BEGIN i := -1; ch := #200; k := 7;\n"
       "a := i < 1; b := ch > 'z'; c := (i <= -1) AND NOT (i >= 0);\n"
       "d := (i = 0) OR (ch <> #200); e := k = 7; f := (k > 3) AND (k < 8) "
       "END.",
       {{"a", 1},
        {"b", 1},
        {"c", 1},
        {"d", 1},
        {"ch", 1},
        {"e", 1},
        {"i", 2},
        {"k", 1},
        {"f", 1}},
       {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 0}, {"e", 1}, {"f", 1}}},
      {"recursion, VAR parameters, nested routines, FORWARD and EXIT",
       "PROGRAM p; VAR f : INTEGER; x : INTEGER; y : INTEGER; s : INTEGER; m : "
       "INTEGER;\n"
       "e : INTEGER;\n"
       "FUNCTION fib(n : INTEGER) : INTEGER;\n"
       "BEGIN IF n < 2 THEN fib := n ELSE fib := fib(n - 1) + fib(n - 2) END;\n"
       "PROCEDURE tausche(VAR a, b : INTEGER); VAR h : INTEGER;\n"
       "BEGIN h := a; a := b; b := h END;\n"
       "PROCEDURE aussen(a : INTEGER); VAR summe : INTEGER;\n"
       "  PROCEDURE innen(b : INTEGER); BEGIN summe := summe + a + b END;\n"
       "BEGIN summe := 0; innen(1); innen(2); s := summe END;\n"
       "FUNCTION gerade(n : INTEGER) : BOOLEAN; FORWARD;\n"
       "FUNCTION ungerade(n : INTEGER) : BOOLEAN;\n"
       "BEGIN IF n = 0 THEN ungerade := FALSE ELSE ungerade := gerade(n - 1) "
       "END;\n"
       "FUNCTION gerade(n : INTEGER) : BOOLEAN;\n"
       "BEGIN IF n = 0 THEN gerade := TRUE ELSE gerade := ungerade(n - 1) "
       "END;\n"
       "FUNCTION suche(n : INTEGER) : INTEGER; VAR k : INTEGER;\n"
       "  PROCEDURE pruefe(k : INTEGER);\n"
       "  BEGIN IF k + k > n THEN BEGIN suche := k; EXIT(suche) END END;\n"
       "BEGIN suche := -1; FOR k := 1 TO 100 DO pruefe(k) END;\n"
       "BEGIN f := fib(12); x := 1; y := 2; tausche(x, y); aussen(10);\n"
       "IF gerade(7) THEN m := 0 ELSE m := 1; e := suche(21) END.",
       {{"f", 2}, {"x", 2}, {"y", 2}, {"s", 2}, {"m", 2}, {"e", 2}},
       {{"f", 144}, {"x", 2}, {"y", 1}, {"s", 23}, {"m", 1}, {"e", 11}}},
      {"arrays, records and pointers",
       "PROGRAM p; TYPE pt = RECORD x : INTEGER; y : BYTE; z : INTEGER END;\n"
       "VAR a : ARRAY [1..5] OF INTEGER; m : ARRAY [1..3] OF ARRAY [0..3] OF "
       "BYTE;\n"
       "r : pt; i : INTEGER; j : INTEGER; s : INTEGER; q : ^pt; t : INTEGER;\n"
       "BEGIN FOR i := 1 TO 5 DO a[i] := i + i + i;\n"
       "FOR i := 1 TO 3 DO FOR j := 0 TO 3 DO m[i, j] := i + j + j;\n"
       "r.x := 1000; r.y := 7; r.z := r.x - r.y;\n"
       "s := a[2] + a[5] + m[3, 3] + m[2][1];\n"
       "q := $0300; q^.z := 4321; q^.x := r.z; t := q^.z - q^.x END.",
       {{"a", 10},
        {"m", 12},
        {"r", 5},
        {"i", 2},
        {"j", 2},
        {"s", 2},
        {"q", 2},
        {"t", 2}},
       {{"s", 6 + 15 + 9 + 4}, {"q", 0x0300}, {"t", 4321 - 993}}},
      {"a FOR variable beyond offset 255",
       "PROGRAM p; VAR a : ARRAY [0..199] OF BYTE; b : ARRAY [0..99] OF BYTE;\n"
       "i : INTEGER; s : INTEGER;\n"
       "BEGIN s := 0; FOR i := 1 TO 10 DO BEGIN s := s + i; b[99] := i END "
       "END.",
       {{"a", 200}, {"b", 100}, {"i", 2}, {"s", 2}},
       {{"i", 11}, {"s", 55}}},
      {"an inline assembler block with the variables",
       "PROGRAM p; VAR a : INTEGER; b : INTEGER;\n"
       "BEGIN b := 41;\nASSEMBLER\n  TSX\n  LDD a,X\n  ADDD #1\n  STD "
       "b,X\nENDASS\nEND.",
       {{"a", 2}, {"b", 2}},
       {{"a", 0}, {"b", 1}}},
      {"inline assembler inside a routine and inside a FOR loop",
       "PROGRAM p; VAR r : INTEGER; i : INTEGER; k : INTEGER;\n"
       "PROCEDURE q(x : INTEGER); VAR y : INTEGER;\n"
       "BEGIN\nASSEMBLER\n  TSX\n  LDD x,X\n  ADDD #5\n  STD y,X\nENDASS\n"
       "  r := y\nEND;\n"
       "BEGIN q(10); k := 0;\nFOR i := 1 TO 3 DO BEGIN\nASSEMBLER\n  TSX\n  "
       "LDD k,X\n"
       "  ADDD #100\n  STD k,X\nENDASS\nEND\nEND.",
       {{"r", 2}, {"i", 2}, {"k", 2}},
       {{"r", 15}, {"k", 300}}},
  };
  for (const BoardCase& c : cases) {
    std::string failure;
    std::map<std::string, int> got = runOnBoard(c.program, c.vars, failure);
    if (!failure.empty()) {
      ADD_FAILURE() << c.what << ": " << failure;
      continue;
    }
    for (const auto& [name, value] : c.expected)
      EXPECT_EQ(got[name], value) << c.what << ": " << name;
  }
}
