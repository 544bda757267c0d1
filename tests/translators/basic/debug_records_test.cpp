// The debug information the Basic compiler writes as NAME.DSY: the line
// records against the printer listing and against the code (each one the
// start of an instruction the line runs, on the simulated board with the
// runtime system), the variable records against the values a program
// left at their addresses, and the file beside the code file through the
// batch command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "board/board.h"
#include "isa/op_names.h"
#include "isa/opcode_table.h"
#include "platform/screen.h"
#include "shell/printer.h"
#include "support/command_output.h"
#include "support/runtime_system.h"
#include "support/scratch_dir.h"
#include "translators/basic/support.h"
#include "translators/common/real_format.h"

namespace fs = std::filesystem;

namespace {

const std::string kWorkbench = std::string(WB_BUILD_DIR) + "/workbench";
const fs::path kPrograms =
    fs::path(WB_SOURCE_DIR) / "tests/translators/basic/programs";

std::string fileText(const fs::path& p) {
  std::ifstream in(p.string(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p.string(), std::ios::binary) << text;
}

BasicResult compileFile(const fs::path& file, Printer* printer = nullptr) {
  BasicOptions o;
  o.printer = printer;
  return compileBasicFile(file.string(), o);
}

std::map<int, uint16_t> lineRecords(const DebugInfo& d) {
  std::map<int, uint16_t> lines;
  for (const DebugLine& l : d.lines)
    if (l.file == 1) lines.emplace(l.line, l.address);
  return lines;
}

// TRON and TROFF: opcodes the 68HC11 does not have; the trap of the
// firmware switches the trace and goes on behind them.
bool isTraceSwitch(uint8_t byte) {
  return byte == static_cast<uint8_t>(Op::TRON) ||
         byte == static_cast<uint8_t>(Op::TROFF);
}

// The instruction starts reachable from `from` through the jumps,
// branches and calls within the image (runtime calls return).
void walkCode(const CodeImage& img, uint16_t from, std::set<uint16_t>& seen) {
  std::vector<uint8_t> bytes = imageBytes(img);
  auto inImage = [&](uint32_t a) {
    return a >= img.start && a < img.start + bytes.size();
  };
  auto at = [&](uint32_t a) { return bytes[a - img.start]; };
  std::vector<uint32_t> todo{from};
  while (!todo.empty()) {
    uint32_t a = todo.back();
    todo.pop_back();
    if (!inImage(a) || !seen.insert(static_cast<uint16_t>(a)).second) continue;
    if (isTraceSwitch(at(a))) {
      todo.push_back(a + 1);
      continue;
    }
    OpcodePage page = pageOfPrebyte(at(a));
    uint32_t op = page == kPage1 ? a : a + 1;
    if (!inImage(op)) continue;
    const OpcodeInfo& info = kOpcodeTable[page][at(op)];
    uint32_t next = a + info.length;
    if (!info.mnemonic || info.mode == AddressMode::Illegal ||
        !inImage(next - 1))
      continue;
    std::string m = info.mnemonic;
    if (m == "RTS" || m == "RTI" || m == "TEST") continue;
    if (info.mode == AddressMode::Extended && (m == "JMP" || m == "JSR")) {
      todo.push_back(uint32_t{at(op + 1)} << 8 | at(op + 2));
      if (m == "JMP") continue;
    } else if (m == "JMP") {
      continue;  // indexed: the target is not known here
    } else if (info.mode == AddressMode::Relative ||
               info.mode == AddressMode::BranchBitDirect ||
               info.mode == AddressMode::BranchBitIndexedX ||
               info.mode == AddressMode::BranchBitIndexedY) {
      int8_t offset = static_cast<int8_t>(at(next - 1));
      todo.push_back(static_cast<uint16_t>(next + offset));
      if (m == "BRA") continue;
    }
    todo.push_back(next);
  }
}

// Whether each line record is an instruction start that the code reaches
// from the program's start. A line behind an RTS (after END or RETURN)
// that nothing jumps to is dead code, begun from its record.
void expectLinesAreInstructions(const BasicResult& r) {
  std::set<uint16_t> seen;
  walkCode(r.image, r.image.start, seen);
  for (const DebugLine& l : r.debug.lines) {
    uint16_t before = static_cast<uint16_t>(l.address - 1);
    if (!seen.count(l.address) && seen.count(before) &&
        kOpcodeTable[0][byteAt(r.image, before - r.image.start)].mnemonic ==
            std::string("RTS"))
      walkCode(r.image, l.address, seen);
    EXPECT_TRUE(seen.count(l.address))
        << "file " << l.file << " line " << l.line << " at " << std::hex
        << l.address;
  }
}

// A board in normal expanded mode with the runtime system, the program's
// code and a return address on the stack; runs the program one
// instruction at a time and gives the addresses of the instructions it
// ran (empty if it did not return).
struct ProgramRun {
  std::unique_ptr<Board> board;
  std::set<uint16_t> ran;
};

ProgramRun runOnBoard(const CodeImage& program) {
  ProgramRun run;
  RuntimeSystemFiles system;
  if (!readRuntimeSystem(builtRuntimeSystem(), system).empty()) return run;
  run.board = createBoard(BoardOptions{}, std::vector<uint8_t>(256, 0));
  Board& b = *run.board;
  resetIntoNormalMode(b);
  storeRuntimeSystem(b, system);
  storeImage(b, program);
  const uint16_t ret = 0xC800;
  poke(b, 0x03FE, ret >> 8);
  poke(b, 0x03FF, ret & 0xFF);
  b.cpu.sp = 0x03FD;
  b.cpu.pc = program.start;
  b.cpu.ccr = Ccr::X | Ccr::I;
  std::set<uint16_t> ran;
  for (int steps = 0; b.cpu.pc != ret; ++steps) {
    if (steps == 2000000) return run;
    ran.insert(b.cpu.pc);
    if (isTraceSwitch(peek(b, b.cpu.pc)))
      ++b.cpu.pc;  // without the firmware's trap
    else
      runBoard(b, b.cpu.cycles + 1);
  }
  run.ran = std::move(ran);
  return run;
}

std::vector<uint8_t> bytesAt(Board& b, uint16_t a, size_t n) {
  std::vector<uint8_t> v;
  for (size_t i = 0; i < n; ++i) v.push_back(peek(b, uint16_t(a + i)));
  return v;
}

struct DebugRecords : ::testing::Test {
  ScratchDir scratch{"wb_basic_dsy_"};
  const fs::path& dir = scratch.path;
};

}  // namespace

// Every line that produces code has the listing's address of the line;
// after a multi-line ELSE the line's own statements begin behind the
// jump over them, and lines without code have no record.
TEST_F(DebugRecords, LinesBeginWhereTheListingShowsTheirCode) {
  enum Expect { AtListing, BehindElseJump, NoRecord };
  const std::pair<const char*, Expect> lines[] = {
      {"LISTP", NoRecord},
      {"A% = 1", AtListing},
      {"REM ohne Code", NoRecord},
      {"DIM F%(3)", NoRecord},
      {"IF A% = 1 THEN B% = 2 ELSE B% = 3", AtListing},
      {"IFL A% = 2 THEN", AtListing},
      {"  C% = 1", AtListing},
      {"ELSE", NoRecord},
      {"  C% = 2", AtListing},
      {"ENDIF", NoRecord},
      {"IFL A% = 3 THEN", AtListing},
      {"  C% = 3", AtListing},
      {"ELSE C% = 4", BehindElseJump},
      {"ENDIF", NoRecord},
      {"FOR I% = 1 TO 3", AtListing},
      {"  F%(I%) = I%", AtListing},
      {"NEXT I%", AtListing},
      {"WHILE A% < 3", AtListing},
      {"  INC A%", AtListing},
      {"WEND", AtListing},
      {"REPEAT", NoRecord},
      {"  DEC A%", AtListing},
      {"UNTIL A% = 0", AtListing},
      {"S$ = \"TEXT\"", AtListing},
      {"DEF QU(X) = X * X", AtListing},
      {"R = QU(2)", AtListing},
      {"UNTER:", NoRecord},
      {"GOSUB 100", AtListing},
      {"END", AtListing},
      {"100 S$ = S$ + \"!\"", AtListing},
      {"RETURN", AtListing},
      {"DATA 1, 2", NoRecord},
  };
  std::string text;
  for (const auto& l : lines) text += std::string(l.first) + "\r\n";
  writeFile(dir / "LINES.BAS", text);
  Printer printer;
  setPrinterTarget(printer, (dir / "LISTE.PRN").string());
  BasicResult r = compileFile(dir / "LINES.BAS", &printer);
  closePrinter(printer);
  ASSERT_TRUE(r.noError) << r.messages.line[5];

  // "$A013: A% = 1": the listing's lines in the order of the text.
  std::vector<uint16_t> listed;
  std::istringstream listing(fileText(dir / "LISTE.PRN"));
  for (std::string l; std::getline(listing, l) && listed.size() < 32;)
    if (l.size() > 6 && l[0] == '$' && l[5] == ':')
      listed.push_back(
          static_cast<uint16_t>(std::stoul(l.substr(1, 4), 0, 16)));
  ASSERT_EQ(listed.size(), std::size(lines) - 1);  // LISTP itself is not

  std::map<int, uint16_t> records = lineRecords(r.debug);
  for (size_t i = 1; i < std::size(lines); ++i) {
    int line = static_cast<int>(i) + 1;
    SCOPED_TRACE(lines[i].first);
    auto found = records.find(line);
    if (lines[i].second == NoRecord) {
      EXPECT_EQ(found, records.end());
      continue;
    }
    ASSERT_NE(found, records.end());
    uint16_t expected = listed[i - 1];
    if (lines[i].second == BehindElseJump) expected += 3;
    EXPECT_EQ(found->second, expected);
  }
  EXPECT_EQ(r.debug.files.size(), 1u);
  EXPECT_EQ(r.debug.files[0].path, (dir / "LINES.BAS").string());
}

// The lines of the test programs, include files and inline assembler
// blocks among them: each record is the start of an instruction that the
// program's jumps, branches and calls reach, never a byte of a string,
// of DATA or of the filler of the EEPROM gap.
TEST_F(DebugRecords, LinesOfTheTestProgramsAreReachableInstructions) {
  for (const auto& e : fs::directory_iterator(kPrograms))
    fs::copy_file(e.path(), dir / e.path().filename());
  int programs = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".BAS") continue;
    SCOPED_TRACE(e.path().filename().string());
    // From $B400 on the code runs over the EEPROM gap (or a long
    // statement would land in it, which is refused).
    for (uint16_t code : {uint16_t{0xA000}, uint16_t{0xB400}}) {
      BasicOptions o;
      o.code = code;
      BasicResult r = compileBasicFile(e.path().string(), o);
      if (code != 0xA000 && errorOf(r).starts_with("Code im EEPROM")) continue;
      ASSERT_TRUE(r.noError) << errorOf(r);
      ++programs;
      ASSERT_FALSE(r.debug.lines.empty());
      expectLinesAreInstructions(r);
    }
  }
  EXPECT_GT(programs, 18);
}

// A statement that begins just before the EEPROM gap jumps over it
// first: its line begins behind the gap, where its own code is.
TEST_F(DebugRecords, LineBehindTheJumpOverTheEepromGap) {
  std::string text = "REPEAT\r\n";
  for (int i = 0; i < 12; ++i) text += "A% = A% + 1\r\n";
  text += "UNTIL A% > 3\r\n";
  BasicResult r = compileText(text, 0xB560);
  ASSERT_TRUE(r.noError) << errorOf(r);
  std::map<int, uint16_t> lines = lineRecords(r.debug);
  EXPECT_EQ(lines.count(1), 0u);  // REPEAT has no code of its own
  bool behindGap = false;
  for (auto [line, address] : lines) {
    EXPECT_FALSE(address >= 0xB580 - 3 && address < 0xB800) << line;
    behindGap = behindGap || address == 0xB800;
  }
  EXPECT_TRUE(behindGap);
  expectLinesAreInstructions(r);
}

// A program that assigns known values and runs every line that has code
// (a GOTO passes the data of an inline block): each line record and each
// label, line number and DEF function is an instruction the board ran, and the
// variables hold their values at the addresses and sizes of their records.
TEST_F(DebugRecords, RecordsMatchWhatTheProgramDidOnTheBoard) {
  ASSERT_TRUE(fs::exists(fs::path(WB_BUILD_DIR) / "SYS6811L.DCD"));
  const char* text =
      "STRLENGTH 8\r\n"
      "A% = -1234\r\n"
      "X = 2.5\r\n"
      "S$ = \"HALLO\"\r\n"
      "DIM F%(2): DIM N$(1)\r\n"
      "F%(2) = 77: N$(1) = \"AB\"\r\n"
      "LONGNAME10% = 5\r\n"
      "DEF HALB(Y) = Y / 2\r\n"
      "FOR I% = 1 TO 2\r\n"
      "  IF I% = 1 THEN B% = 1 ELSE B% = 2\r\n"
      "  IFL I% = 1 THEN\r\n"
      "    GOSUB UNTER\r\n"
      "  ELSE\r\n"
      "    GOSUB 100\r\n"
      "  ENDIF\r\n"
      "NEXT I%\r\n"
      "GOTO ENDE\r\n"
      "ASSEMBLER\r\n"
      "TABELLE FCB 1,2\r\n"
      " ENDASS\r\n"
      "ENDE: END\r\n"
      "UNTER: X = X + HALB(1)\r\n"
      "RETURN\r\n"
      "100 A% = A% - 1\r\n"
      "RETURN\r\n";
  writeFile(dir / "WERTE.BAS", text);
  BasicResult r = compileFile(dir / "WERTE.BAS");
  ASSERT_TRUE(r.noError) << r.messages.line[5] << r.messages.line[4];
  ProgramRun run = runOnBoard(r.image);
  ASSERT_TRUE(run.board && !run.ran.empty()) << "the program did not return";
  Board& b = *run.board;

  std::set<int> withCode;
  for (const DebugLine& l : r.debug.lines) {
    withCode.insert(l.line);
    EXPECT_TRUE(run.ran.count(l.address)) << "line " << l.line;
  }
  EXPECT_EQ(withCode, (std::set<int>{2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 16,
                                     17, 21, 22, 23, 24, 25}));
  std::set<std::string> names;
  for (const DebugName& n : r.debug.names) {
    names.insert(n.name);
    if (n.name != "TABELLE") {  // the block's data
      EXPECT_TRUE(run.ran.count(n.address)) << n.name;
    }
  }
  EXPECT_EQ(names,
            (std::set<std::string>{"UNTER", "100", "HALB", "ENDE", "TABELLE"}));

  TargetReal x = realToTarget(3.0);
  const struct {
    const char* name;
    const char* type;
    uint16_t size;
    size_t offset;  // of the bytes checked in the variable
    std::vector<uint8_t> bytes;
  } expected[] = {
      {"A%", "INTEGER", 2, 0, {0xFB, 0x2D}},  // -1234, one GOSUB 100
      {"X", "REAL", 4, 0, {x.begin(), x.end()}},
      {"S$", "STRING", 9, 0, {5, 'H', 'A', 'L', 'L', 'O'}},
      {"F%", "ARRAY", 6, 4, {0, 77}},
      {"N$", "ARRAY", 18, 9, {2, 'A', 'B'}},
      {"LONGNAME1", "INTEGER", 2, 0, {0, 5}},
      {"I%", "INTEGER", 2, 0, {0, 3}},
      {"B%", "INTEGER", 2, 0, {0, 2}},
  };
  ASSERT_EQ(r.debug.variables.size(), std::size(expected));
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const DebugVariable* v = variableNamed(r.debug, e.name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, e.type);
    EXPECT_EQ(v->size, e.size);
    EXPECT_EQ(bytesAt(b, uint16_t(v->address + e.offset), e.bytes.size()),
              e.bytes);
  }
  // In the order of their addresses, none overlapping the next.
  for (size_t i = 1; i < r.debug.variables.size(); ++i)
    EXPECT_LE(r.debug.variables[i - 1].address + r.debug.variables[i - 1].size,
              r.debug.variables[i].address);
  EXPECT_EQ(variablesEnd(r.debug), r.nextVariable);  // B% comes last
  // The stack may grow down to the end of the variable area.
  EXPECT_EQ(r.debug.stackFloor, r.nextVariable);
}

// `workbench basic` writes NAME.DSY beside NAME.DCD with the include file
// as file 2, and removes it when the text no longer compiles.
TEST_F(DebugRecords, BatchCommandWritesAndRemovesTheFile) {
  writeFile(dir / "HAUPT.BAS", "A% = 1\r\nINCLUDE \"TEIL.INC\"\r\nB% = A%\r\n");
  writeFile(dir / "TEIL.INC", "REM Teil\r\nC% = 2\r\n");
  std::string cmd =
      "cd '" + dir.string() + "' && " + kWorkbench + " basic HAUPT.BAS 2>&1";
  CommandOutput c = runCommandLine(cmd);
  ASSERT_EQ(c.code, 0) << c.out;
  std::optional<DebugInfo> d = readDebugInfo((dir / "HAUPT.DCD").string());
  ASSERT_TRUE(d);
  ASSERT_EQ(d->files.size(), 2u);
  EXPECT_EQ(sourcePath(*d, 1), "HAUPT.BAS");
  EXPECT_EQ(sourcePath(*d, 2), "TEIL.INC");
  EXPECT_EQ(lineAddress(*d, 1, 1), 0xA013);
  EXPECT_TRUE(lineAddress(*d, 2, 2));
  EXPECT_FALSE(lineAddress(*d, 2, 1));
  EXPECT_TRUE(lineAddress(*d, 1, 3));
  EXPECT_FALSE(lineAddress(*d, 1, 2));  // INCLUDE itself has no code
  EXPECT_TRUE(variableNamed(*d, "c%"));

  writeFile(dir / "HAUPT.BAS", "A% = \r\n");
  c = runCommandLine(cmd);
  EXPECT_NE(c.code, 0) << c.out;
  EXPECT_FALSE(fs::exists(dir / "HAUPT.DSY"));
}
