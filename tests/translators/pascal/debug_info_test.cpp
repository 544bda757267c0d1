// The debug information the compiler hands back with the code (NAME.DSY):
// each line record at the first instruction of its line's code, a name
// at each routine's entry, each global variable where the program keeps
// it on the board, and the file beside the code file written and removed
// by `workbench pascal`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "isa/op_names.h"
#include "platform/screen.h"
#include "support.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"
#include "translators/common/real_format.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = WB_BUILD_DIR;

uint8_t codeByte(const CodeImage& image, uint32_t address) {
  return byteAt(image, address - image.start);
}
uint16_t codeWord(const CodeImage& image, uint32_t address) {
  return static_cast<uint16_t>(codeByte(image, address) << 8 |
                               codeByte(image, address + 1));
}

// The instructions that can run, found by following the code from the
// program's entry and from the extra entries (an interrupt handler)
// along every jump, branch and call within the image: data placed in the
// code (string literals, an inline block's bytes) is never reached.
std::set<uint16_t> reachableInstructions(const CodeImage& image,
                                         std::vector<uint16_t> todo) {
  std::set<uint16_t> seen;
  uint16_t start = image.start;
  uint32_t end = start + image.count;
  auto inImage = [&](uint32_t a) { return a >= start && a < end; };
  auto byte = [&](uint32_t a) { return codeByte(image, a); };
  while (!todo.empty()) {
    uint32_t a = todo.back();
    todo.pop_back();
    while (inImage(a) && seen.insert(static_cast<uint16_t>(a)).second) {
      uint8_t op = byte(a);
      OpcodePage page = pageOfPrebyte(op);
      uint32_t at = page == kPage1 ? a : a + 1;
      const OpcodeInfo& info = kOpcodeTable[page][byte(at)];
      uint32_t next = a + info.length;
      std::string name = info.mnemonic ? info.mnemonic : "";
      if (info.mode == AddressMode::Relative)
        todo.push_back(
            static_cast<uint16_t>(next + static_cast<int8_t>(byte(at + 1))));
      if ((name == "JMP" || name == "JSR") &&
          info.mode == AddressMode::Extended)
        todo.push_back(codeWord(image, at + 1));
      if (name == "RTS" || name == "RTI" || name == "BRA" || name == "JMP")
        break;
      a = next;
    }
  }
  return seen;
}

const DebugName* nameRecord(const DebugInfo& d, const std::string& name) {
  for (const DebugName& n : d.names)
    if (n.name == name) return &n;
  return nullptr;
}

// The mnemonic of the instruction at addr.
std::string mnemonicAt(const CodeImage& image, uint16_t addr) {
  uint8_t op = codeByte(image, addr);
  OpcodePage page = pageOfPrebyte(op);
  if (page != kPage1) op = codeByte(image, addr + 1u);
  const char* m = kOpcodeTable[page][op].mnemonic;
  return m ? m : "?";
}

struct LineCase {
  int line;
  const char* first;  // the first instruction of its code; null: no record
};

// Routines (nested, FORWARD, a function, an interrupt procedure), every
// statement, string literals inside the code and an inline block with
// data between its instructions.
const char* const kProgram =
    "PROGRAM summe;\n"                                    // 1 start-up code
    "VAR i, summe : INTEGER; s : STRING;\n"               // 2
    "PROCEDURE spaeter(n : INTEGER); FORWARD;\n"          // 3
    "PROCEDURE zeige(n : INTEGER);\n"                     // 4
    "BEGIN\n"                                             // 5
    "  WRITESTR('Wert: ', 0);\n"                          // 6
    "  WRITEINT(n, 0); WRITELN\n"                         // 7
    "END;\n"                                              // 8 return
    "FUNCTION doppelt(n : INTEGER) : INTEGER;\n"          // 9 jump over innen
    "  PROCEDURE innen;\n"                                // 10
    "  BEGIN i := i + 1 END;\n"                           // 11
    "BEGIN\n"                                             // 12
    "  innen;\n"                                          // 13
    "  doppelt := n * 2\n"                                // 14
    "END;\n"                                              // 15
    "PROCEDURE spaeter(n : INTEGER);\n"                   // 16
    "BEGIN IF n > 0 THEN zeige(n) ELSE zeige(-n) END;\n"  // 17
    "INTERRUPT PROCEDURE tick 7;\n"                       // 18 installation
    "BEGIN summe := 0 END;\n"                             // 19
    "BEGIN\n"                                             // 20 frame and slot
    "  summe := 0; s := 'abc';\n"                         // 21
    "  FOR i := 1 TO 3 DO\n"                              // 22
    "    summe := summe + doppelt(i);\n"                  // 23
    "  (* a comment *)\n"                                 // 24
    "\n"                                                  // 25
    "  WHILE summe > 0 DO\n"                              // 26
    "  BEGIN\n"                                           // 27
    "    summe := summe - 5\n"                            // 28
    "  END;\n"                                            // 29 jump back
    "  REPEAT\n"                                          // 30
    "    summe := summe + 1\n"                            // 31
    "  UNTIL summe > 3;\n"                                // 32
    "  CASE summe OF 4: spaeter(1) ELSE tick END;\n"      // 33
    "  ASSEMBLER\n"                                       // 34
    "  BRA WEITER\n"                                      // 35
    "  FCB $01,$02\n"                                     // 36 data
    "WEITER LDAA #1\n"                                    // 37
    "  ENDASS;\n"                                         // 38
    "  zeige(summe)\n"                                    // 39
    "END.\n";                                             // 40

}  // namespace

TEST(PascalDebugInfo, LinesBeginWithTheFirstInstructionOfTheirCode) {
  PascalResult r = compileText(kProgram);
  ASSERT_TRUE(r.noError) << r.errorBlock.line[5];
  const DebugInfo& d = r.debug;
  const DebugName* tick = nameRecord(d, "TICK");
  ASSERT_TRUE(tick);
  std::set<uint16_t> code = reachableInstructions(
      r.image, {r.image.start, static_cast<uint16_t>(tick->address + 12)});
  for (const DebugLine& l : d.lines) {
    EXPECT_EQ(l.file, 1);
    EXPECT_TRUE(code.count(l.address))
        << "line " << l.line << " at " << std::hex << l.address;
  }
  const LineCase cases[] = {
      {1, "TSX"},    {2, nullptr},  {3, nullptr},  {4, nullptr},  {5, nullptr},
      {6, "LDX"},    {7, "LDX"},    {8, "PULY"},   {9, "JMP"},    {10, nullptr},
      {11, "LDD"},   {12, nullptr}, {13, "LDY"},   {14, "LDD"},   {15, "PULY"},
      {16, nullptr}, {17, "LDX"},   {18, "LDX"},   {19, "LDX"},   {20, "TSX"},
      {21, "LDX"},   {22, "LDD"},   {23, "LDX"},   {24, nullptr}, {25, nullptr},
      {26, "LDX"},   {27, nullptr}, {28, "LDX"},   {29, "JMP"},   {30, nullptr},
      {31, "LDX"},   {32, "LDX"},   {33, "LDX"},   {34, nullptr}, {35, "BRA"},
      {36, nullptr}, {37, "LDAA"},  {38, nullptr}, {39, "LDX"},   {40, "TSX"},
  };
  for (const LineCase& c : cases) {
    std::optional<uint16_t> a = lineAddress(d, 1, c.line);
    if (!c.first) {
      EXPECT_FALSE(a) << "line " << c.line;
      continue;
    }
    ASSERT_TRUE(a) << "line " << c.line;
    EXPECT_EQ(mnemonicAt(r.image, *a), c.first) << "line " << c.line;
  }
  // Addresses grow with the lines of straight code.
  EXPECT_LT(*lineAddress(d, 1, 21), *lineAddress(d, 1, 22));
  EXPECT_LT(*lineAddress(d, 1, 6), *lineAddress(d, 1, 7));
}

TEST(PascalDebugInfo, NamesStandAtTheRoutinesEntries) {
  PascalResult r = compileText(kProgram);
  ASSERT_TRUE(r.noError) << r.errorBlock.line[5];
  // Every call's target: a JSR to an address in the program.
  std::set<uint16_t> called;
  std::set<uint16_t> code = reachableInstructions(r.image, {r.image.start});
  for (uint16_t a : code)
    if (codeByte(r.image, a) == 0xBD)  // JSR extended
      called.insert(codeWord(r.image, a + 1u));
  const char* const routines[] = {"ZEIGE", "DOPPELT", "INNEN", "SPAETER",
                                  "TICK"};
  for (const char* name : routines) {
    const DebugName* n = nameRecord(r.debug, name);
    ASSERT_TRUE(n) << name;
    EXPECT_TRUE(called.count(n->address)) << name;
  }
  // The FORWARD routine's name stands at its body, which every call
  // reaches (the early ones through the jump at its declaration).
  EXPECT_EQ(nameRecord(r.debug, "SPAETER")->address,
            *lineAddress(r.debug, 1, 17));
  const DebugName* program = nameRecord(r.debug, "SUMME");
  ASSERT_TRUE(program);
  EXPECT_EQ(program->address, r.image.start);
}

TEST(PascalDebugInfo, IncludeFilesHaveTheirOwnNumberAndLines) {
  ScratchDir dir("wb_pascal_dsy_");
  dir.write("TEIL.INC",
            "PROCEDURE teil;\r\n"
            "BEGIN\r\n"
            "  WRITELN\r\n"
            "END;\r\n");
  std::string main = dir.write("HAUPT.PAS",
                               "PROGRAM haupt;\r\n"
                               "{$I TEIL.INC }\r\n"
                               "BEGIN\r\n"
                               "  teil\r\n"
                               "END.\r\n");
  PascalResult r = compilePascalFile(main, PascalOptions{});
  ASSERT_TRUE(r.noError) << r.errorBlock.line[5];
  const DebugInfo& d = r.debug;
  EXPECT_EQ(sourcePath(d, 1), main);
  EXPECT_EQ(sourcePath(d, 2), (dir.path / "TEIL.INC").string());
  std::optional<uint16_t> body = lineAddress(d, 2, 3);
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, *addressOfName(d, "TEIL"));
  EXPECT_TRUE(lineAddress(d, 2, 4));   // its return
  EXPECT_FALSE(lineAddress(d, 2, 1));  // no code of its own
  EXPECT_EQ(mnemonicAt(r.image, *lineAddress(d, 1, 3)), "TSX");
  EXPECT_TRUE(lineAddress(d, 1, 4));  // the call, back in the main file
  EXPECT_EQ(mnemonicAt(r.image, *lineAddress(d, 1, 4)), "LDY");
}

namespace {

// The bytes of memory after the program ran on the simulated board with
// the runtime system loaded (its closing TROFF, a trap the monitor
// serves, made a NOP).
std::vector<int> memoryAfterRun(PascalResult& r, const fs::path& dir) {
  uint32_t n = r.image.count;
  EXPECT_EQ(byteAt(r.image, n - 2), 0xC7);
  patchByte(r.image, 0x01, CodePosition{n - 2});
  fs::path file = dir / "VARS.DCD";
  ScreenGrid screen;
  EXPECT_TRUE(writeCodeFile(r.image, file.string(), screen));
  CommandOutput run = runCommandLine(
      "'" + (kBuild / "boardsim").string() + "' --load '" +
      (kBuild / "SYS6811L.DCD").string() + "' --exec '" + file.string() +
      "' --max-cycles 2000000 --dump 0000:1024 2>&1");
  EXPECT_EQ(run.code, 0) << run.out;
  std::vector<int> mem;
  size_t at = run.out.find("0000:");
  if (at == std::string::npos) return mem;
  std::istringstream dump(run.out.substr(at + 5));
  std::string hex;
  while (mem.size() < 1024 && dump >> hex)
    mem.push_back(std::stoi(hex, nullptr, 16));
  return mem;
}

}  // namespace

TEST(PascalDebugInfo, VariablesLieWhereTheProgramKeepsThem) {
  ASSERT_TRUE(fs::exists(kBuild / "SYS6811L.DCD"));
  ScratchDir dir("wb_pascal_dsy_", ScratchDir::ShortName{});
  PascalResult r = compileText(
      "PROGRAM vars;\n"
      "TYPE farbe = (ROT, GRUEN, BLAU); andere = farbe;\n"
      "VAR i : INTEGER; b : BYTE; ch : CHAR; ok : BOOLEAN; r : REAL;\n"
      "  s : STRING; m : SET OF CHAR; p : ^INTEGER;\n"
      "  a : ARRAY [1..3] OF INTEGER; rec : RECORD x, y : INTEGER END;\n"
      "  f : farbe; g : (EINS, ZWEI); k : 1..10; w : -5..200;\n"
      "  fs : ROT..GRUEN; gs : EINS..ZWEI; z : andere;\n"
      "BEGIN\n"
      "  i := -2; b := 200; ch := 'Q'; ok := TRUE; r := 1.5; s := 'HALLO';\n"
      "  m := ['A']; p := 4660; a[1] := 11; a[3] := 33; rec.x := 5;\n"
      "  rec.y := 6; f := BLAU; g := ZWEI; k := 7; w := 199; fs := GRUEN;\n"
      "  gs := ZWEI; z := BLAU\n"
      "END.\n");
  ASSERT_TRUE(r.noError) << r.errorBlock.line[5];
  std::vector<int> mem = memoryAfterRun(r, dir.path);
  ASSERT_EQ(mem.size(), 1024u);
  TargetReal half = realToTarget(1.5);
  struct VarCase {
    const char* name;
    const char* type;
    uint16_t size;
    std::vector<int> bytes;  // its first bytes after the run
  };
  const VarCase cases[] = {
      {"I", "INTEGER", 2, {0xFF, 0xFE}},
      {"B", "BYTE", 1, {200}},
      {"CH", "CHAR", 1, {'Q'}},
      {"OK", "BOOLEAN", 1, {1}},
      {"R", "REAL", 4, {half[0], half[1], half[2], half[3]}},
      {"S", "STRING", 21, {5, 'H', 'A', 'L', 'L', 'O'}},
      {"M", "SET", 32, {}},
      {"P", "POINTER", 2, {0x12, 0x34}},
      {"A", "ARRAY", 6, {0, 11, 0, 0, 0, 33}},
      {"REC", "RECORD", 4, {0, 5, 0, 6}},
      {"F", "FARBE", 1, {2}},
      {"G", "(EINS,ZWEI)", 1, {1}},
      {"K", "BYTE", 1, {7}},
      {"W", "INTEGER", 2, {0x00, 0xC7}},
      {"FS", "FARBE", 1, {1}},
      {"GS", "(EINS,ZWEI)", 1, {1}},
      {"Z", "FARBE", 1, {2}},
  };
  // The frame's base, where slot 0 points while the program runs.
  int base = mem[0x7E] << 8 | mem[0x7F];
  EXPECT_EQ(r.debug.variables.size(), std::size(cases));
  int frameEnd = base;
  for (const VarCase& c : cases) {
    const DebugVariable* v = variableNamed(r.debug, c.name);
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(v->type, c.type) << c.name;
    EXPECT_EQ(v->size, c.size) << c.name;
    EXPECT_GE(v->address, base) << c.name;
    frameEnd = std::max(frameEnd, v->address + v->size);
    for (size_t k = 0; k < c.bytes.size(); ++k)
      EXPECT_EQ(mem[v->address + k], c.bytes[k]) << c.name << " byte " << k;
  }
  // The set holds just 'A': one bit in its 32 bytes.
  const DebugVariable* m = variableNamed(r.debug, "M");
  int bits = 0;
  for (int k = 0; k < 32; ++k) bits += __builtin_popcount(mem[m->address + k]);
  EXPECT_EQ(bits, 1);
  // The variables fill the frame up to the program's return address.
  EXPECT_EQ(frameEnd, 0x03FE);
  EXPECT_EQ(variablesEnd(r.debug), 0x03FEu);
  // The stack grows below the frame down to the system's cells; each
  // enumeration of a variable tells its values once, by ordinal.
  EXPECT_EQ(r.debug.stackFloor, 0x0040);
  ASSERT_EQ(r.debug.enumerations.size(), 2u);
  const DebugEnumeration* farbe = enumerationNamed(r.debug, "FARBE");
  ASSERT_TRUE(farbe);
  EXPECT_EQ(farbe->values, (std::vector<std::string>{"ROT", "GRUEN", "BLAU"}));
  ASSERT_TRUE(enumerationNamed(r.debug, "(EINS,ZWEI)"));
  EXPECT_EQ(enumerationNamed(r.debug, "(EINS,ZWEI)")->values.at(1), "ZWEI");
}

TEST(PascalDebugInfo, TheBatchCommandWritesAndRemovesTheFile) {
  ScratchDir dir("wb_pascal_dsy_");
  fs::path text = dir.path / "PROG.PAS";
  fs::path dsy = dir.path / "PROG.DSY";
  auto compile = [&](const std::string& source) {
    std::ofstream(text, std::ios::binary) << source;
    return runCommandLine("cd '" + dir.path.string() + "' && '" +
                          (kBuild / "workbench").string() +
                          "' pascal PROG.PAS >/dev/null 2>&1")
        .code;
  };
  ASSERT_EQ(compile("PROGRAM p;\r\nVAR n : INTEGER;\r\nBEGIN\r\n  n := 1\r\n"
                    "END.\r\n"),
            0);
  std::optional<DebugInfo> d = readDebugInfo((dir.path / "PROG.DCD").string());
  ASSERT_TRUE(d);
  EXPECT_EQ(sourcePath(*d, 1), "PROG.PAS");
  EXPECT_TRUE(lineAddress(*d, 1, 4));
  EXPECT_TRUE(variableNamed(*d, "n"));
  EXPECT_TRUE(addressOfName(*d, "P"));
  ASSERT_EQ(compile("PROGRAM p;\r\nBEGIN\r\n  n := 1\r\nEND.\r\n"), 1);
  EXPECT_FALSE(fs::exists(dsy));
}
