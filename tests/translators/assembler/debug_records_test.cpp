// The debug information of a standalone run (NAME.DSY beside the code
// file), held against what the run's own listing shows: every line whose
// listed mnemonic is an instruction has a line record at its listed
// address, and the names are those of the symbol listing with their
// values.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "image/debug_info.h"
#include "isa/opcode_table.h"
#include "shell/printer.h"
#include "shell/workbench.h"
#include "support/scratch_dir.h"
#include "translators/assembler/assembler.h"

namespace fs = std::filesystem;

// Line records compare and print field by field.
bool operator==(const DebugLine& a, const DebugLine& b) {
  return std::tie(a.file, a.line, a.address) ==
         std::tie(b.file, b.line, b.address);
}
std::ostream& operator<<(std::ostream& o, const DebugLine& l) {
  return o << "L " << l.file << " " << l.line << " " << std::hex << l.address
           << std::dec;
}

namespace {

struct SourceFile {
  const char* name;
  const char* text;
};

// A program: its main text and the files it includes (by the name written
// after INCL, or by "@/" + name for its full path).
struct Program {
  const char* title;
  const char* main;
  std::vector<SourceFile> includes;
};

// One source line in the order the Assembler reads the lines.
struct ReadLine {
  int file;
  int line;
};

std::vector<std::string> linesOf(std::string text) {
  std::erase(text, '\r');
  std::vector<std::string> out;
  size_t p = 0;
  for (size_t q; (q = text.find('\n', p)) != std::string::npos; p = q + 1)
    out.push_back(text.substr(p, q - p));
  out.push_back(text.substr(p));  // the last line, empty after a line end
  return out;
}

const SourceFile* includeNamed(const Program& p, const std::string& name) {
  for (const SourceFile& f : p.includes)
    if (name.ends_with(f.name)) return &f;
  return nullptr;
}

// The INCL name of a main line ("" if it has none).
std::string inclName(const std::string& line) {
  std::smatch m;
  static const std::regex incl(R"(^\s*INCL\s+(\S+))");
  return std::regex_search(line, m, incl) ? m[1].str() : std::string();
}

// The lines in reading order, and the files as the Assembler numbers them
// (each INCL its own number); an include file's last line is read only if
// it holds something, since the file ends with its line end.
std::vector<ReadLine> readingOrder(const Program& p, const fs::path& dir,
                                   std::vector<std::string>& files) {
  std::vector<ReadLine> order;
  std::vector<std::string> main = linesOf(p.main);
  for (size_t i = 0; i < main.size(); ++i) {
    order.push_back({1, static_cast<int>(i + 1)});
    std::string name = inclName(main[i]);
    if (name.empty()) continue;
    const SourceFile* f = includeNamed(p, name);
    if (!f) {
      ADD_FAILURE() << "no include file " << name;
      continue;
    }
    files.push_back(name[0] == '/' ? name : (dir / name).string());
    int number = static_cast<int>(files.size());
    std::vector<std::string> inc = linesOf(f->text);
    if (inc.back().empty()) inc.pop_back();
    for (size_t k = 0; k < inc.size(); ++k)
      order.push_back({number, static_cast<int>(k + 1)});
  }
  return order;
}

std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An instruction of the processor, or one of the board's own that the
// firmware carries out.
bool isInstruction(const std::string& mnemonic) {
  static const std::set<std::string> board = {"TRON", "TROFF", "EOP", "BKPT"};
  return board.count(mnemonic) ||
         std::any_of(
             std::begin(kInstructions), std::end(kInstructions),
             [&](const Instruction& e) { return mnemonic == e.mnemonic; });
}

struct Listed {
  std::vector<DebugLine> lines;           // what the line records should be
  std::map<std::string, uint16_t> names;  // the symbol listing
};

// Reads the printed listing: a source line is one of at least 32
// characters (a line of only bytes continues the one before); the
// mnemonic stands in columns 33 to 38, the address in the first four.
Listed readListing(const std::string& printed,
                   const std::vector<ReadLine>& order) {
  Listed out;
  std::vector<std::string> lines = linesOf(printed);
  size_t source = 0;
  bool symbols = false;
  static const std::regex entry(R"((\S+)\s+\$([0-9A-F]{4}))");
  for (const std::string& l : lines) {
    if (l == "Sprunglabel:" || l == "Variable:") symbols = true;
    if (symbols) {
      for (std::sregex_iterator i(l.begin(), l.end(), entry), end; i != end;
           ++i)
        out.names[(*i)[1].str()] =
            static_cast<uint16_t>(std::stoul((*i)[2].str(), nullptr, 16));
      continue;
    }
    if (l.size() < 32) continue;
    EXPECT_LT(source, order.size()) << l;
    if (source >= order.size()) break;
    std::string mnemonic = l.substr(32, 6);
    mnemonic.erase(mnemonic.find_last_not_of(' ') + 1);
    if (isInstruction(mnemonic))
      out.lines.push_back(
          {order[source].file, order[source].line,
           static_cast<uint16_t>(std::stoul(l.substr(0, 4), nullptr, 16))});
    ++source;
  }
  EXPECT_EQ(source, order.size()) << "listed lines";
  return out;
}

const Program kPrograms[] = {
    {"ORG, EQU, forward references, data, INCL and IF",
     " LISTP\r\n"
     "* a comment line\r\n"
     "PORTB EQU $1004\r\n"
     " ORG $B600\r\n"
     "START LDX #TABLE ; forward\r\n"
     " INCL DEFS.ASM\r\n"
     " IF FAST\r\n"
     "  LDAA #1\r\n"
     " ELSE\r\n"
     "  NOP\r\n"
     "  LDAB #2\r\n"
     " ENDIF\r\n"
     "LOOP\r\n"
     " JSR SUB\r\n"
     "\r\n"
     " STAA PORTB\r\n"
     " BRSET 0,X $80 LOOP\r\n"
     " BNE LATER\r\n"
     " INCL BODY.ASM\r\n"
     "TABLE FCB 1,2,3,4,5,6,7,8,9,10\r\n"
     " FDB LATER,START\r\n"
     " FCC 'text'\r\n"
     " DS 3\r\n"
     " VARD $0100\r\n"
     "COUNT VS 2\r\n"
     "LATER BRA START\r\n"
     " INCL @/BODY.ASM\r\n"
     "THE_END_IS RTS\r\n",
     {{"DEFS.ASM", "FAST EQU 0\r\nSUB PSHA\r\n PULA\r\n RTS\r\n"},
      {"BODY.ASM", " INX\r\n DB 1\r\n\r\n DEX\r\n"}}},
    {"line feeds only, no line end at the end, the other branch of IF",
     " LISTP\n"
     "  IF 1\n"
     " LDY #$1234\n"
     " ELSE\n"
     " LDX #$1234\n"
     " ENDIF\n"
     "X1 BSET $10,Y $01\n"
     " INCL TAIL.ASM\n"
     " TRON\n"
     " BKPT #3\n"
     " JMP X1",
     {{"TAIL.ASM", "X2 CPD 3,Y\n CLI"}}},
};

TEST(DebugRecords, LinesAndNamesAsTheListingShowsThem) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.title);
    ScratchDir scratch{"wb_asm_dsy_", ScratchDir::ShortName{}};
    const fs::path& dir = scratch.path;
    for (const SourceFile& f : p.includes)
      std::ofstream(dir / f.name, std::ios::binary) << f.text;
    std::string main = std::regex_replace(std::string(p.main), std::regex("@/"),
                                          dir.string() + "/");
    std::ofstream(dir / "PROG.ASM", std::ios::binary) << main;
    Program opened = p;
    opened.main = main.c_str();
    std::vector<std::string> files = {(dir / "PROG.ASM").string()};
    std::vector<ReadLine> order = readingOrder(opened, dir, files);

    Workbench wb;
    wb.batch = true;
    wb.printer.target = (dir / "LPT1.PRN").string();
    wb.files.textName = (dir / "PROG.ASM").string();
    wb.files.textValid = true;
    runAssembler(wb);
    ASSERT_TRUE(wb.files.codeValid) << wb.messages.line[5];
    closePrinter(wb.printer);

    std::optional<DebugInfo> info = readDebugInfo((dir / "PROG.DCD").string());
    ASSERT_TRUE(info);
    Listed want = readListing(contentOf(dir / "LPT1.PRN"), order);
    EXPECT_EQ(info->lines, want.lines);
    std::map<std::string, uint16_t> names;
    for (const DebugName& n : info->names) {
      EXPECT_TRUE(names.emplace(n.name, n.address).second) << n.name;
    }
    EXPECT_EQ(names, want.names);
    std::vector<std::string> paths;
    for (const DebugFile& f : info->files) {
      EXPECT_EQ(f.number, static_cast<int>(paths.size() + 1));
      paths.push_back(f.path);
    }
    EXPECT_EQ(paths, files);
  }
}

}  // namespace
