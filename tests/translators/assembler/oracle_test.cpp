// Every standard mnemonic in every addressing mode it has, assembled by
// our Assembler and by the GNU assembler for the 68HC11; the bytes must
// be the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "asm_test_util.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"
#include "translators/assembler/instruction_table.h"

namespace fs = std::filesystem;

namespace {

struct Line {
  std::string ours, gnu;
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(c));
  return out;
}

// The operand forms of one mnemonic, in both dialects.
void formsOf(const Mnemonic& m, int& labelNo, std::vector<Line>& out) {
  std::string o = "  " + std::string(m.name) + " ";
  std::string g = " " + lower(m.name) + " ";
  auto add = [&](const std::string& ours, const std::string& gnu) {
    out.push_back({o + ours, g + gnu});
  };
  auto label = [&](const std::string& name) {
    out.push_back({name, name + ":"});
  };
  bool word = m.flags & kWordImmediate;
  auto indexed = [&] {
    add("5,X", "5,x");
    add("$FF,x", "0xff,x");
    add(",X", "0,x");
    add("7,Y", "7,y");
    add("0,y", "0,y");
  };
  switch (m.cls) {
    case AsmClass::inherent:
    case AsmClass::inherent2:
      add("", "");
      break;
    case AsmClass::general:
    case AsmClass::yRegister:
    case AsmClass::cpd:
      if (m.flags & kNoImmediate)
        ;  // no immediate form
      else if (word)
        add("#$1234", "#0x1234");
      else
        add("#$12", "#0x12");
      [[fallthrough]];
    case AsmClass::store:
      add("$12", "*0x12");
      add("$1234", "0x1234");
      indexed();
      break;
    case AsmClass::memory:
      add("$1234", "0x1234");
      add("$10", "0x10");  // no direct form
      indexed();
      break;
    case AsmClass::branch: {
      std::string n = std::to_string(labelNo++);
      label("L" + n);
      add("L" + n + "+20", "L" + n + "+20");
      add("L" + n + "-100", "L" + n + "-100");
      add("F" + n, "F" + n);
      out.push_back({"  NOP", " nop"});
      label("F" + n);
      break;
    }
    case AsmClass::bit:
      add("$12 $34", "*0x12 #0x34");
      add("$12,$34", "*0x12 #0x34");
      add("$12,#$34", "*0x12 #0x34");
      add("5,X $80", "5,x #0x80");
      add("5,Y,#$80", "5,y #0x80");
      break;
    case AsmClass::bitBranch: {
      std::string n = std::to_string(labelNo++);
      label("L" + n);
      add("$12 $34 L" + n, "*0x12 #0x34 L" + n);
      add("$12,#$34,L" + n, "*0x12 #0x34 L" + n);
      add("5,X #$80 L" + n, "5,x #0x80 L" + n);
      add("6,Y $01 F" + n, "6,y #0x01 F" + n);
      label("F" + n);
      break;
    }
    default:
      break;
  }
}

bool isExtra(std::string_view name) {
  return name == "TRON" || name == "TROFF" || name == "EOP" || name == "BKPT";
}

// Empty when the command succeeded, else what it said.
std::string run(const std::string& cmd) {
  CommandOutput r = runCommandLine(cmd + " 2>&1");
  return r.code == 0 ? std::string() : r.out.empty() ? "failed" : r.out;
}

std::vector<uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Oracle, EveryMnemonicInEveryModeMatchesTheGnuAssembler) {
  if (std::system("command -v m68hc11-as >/dev/null 2>&1 && "
                  "command -v m68hc11-objcopy >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "m68hc11-as or m68hc11-objcopy not installed";
  size_t count;
  const Mnemonic* table = mnemonicTable(count);
  std::vector<Line> lines;
  int labelNo = 0;
  size_t covered = 0;
  for (size_t i = 0; i < count; ++i) {
    const Mnemonic& m = table[i];
    if (m.cls >= AsmClass::dataBytes || isExtra(m.name)) continue;
    ++covered;
    formsOf(m, labelNo, lines);
  }
  EXPECT_EQ(covered, 145u) << "standard mnemonics in the table";
  std::string ours, gnu;
  for (const Line& l : lines) {
    ours += l.ours + "\r\n";
    gnu += l.gnu + "\n";
  }
  ScratchDir scratch("wb_asm_oracle_");
  const fs::path& dir = scratch.path;
  std::ofstream(dir / "t.s") << gnu;
  std::string err = run("m68hc11-as -o " + (dir / "t.o").string() + " " +
                        (dir / "t.s").string());
  ASSERT_EQ(err, "");
  err = run("m68hc11-objcopy -O binary -j .text " + (dir / "t.o").string() +
            " " + (dir / "t.bin").string());
  ASSERT_EQ(err, "");
  std::vector<uint8_t> want = readBytes(dir / "t.bin");

  AsmResult got = assembleText(ours);
  ASSERT_TRUE(got.ok) << errorOf(got) << " " << got.window.line[4];
  if (got.bytes == want) return;
  // Name the first line whose bytes differ.
  size_t at = 0;
  while (at < got.bytes.size() && at < want.size() && got.bytes[at] == want[at])
    ++at;
  std::string prefix;
  for (const Line& l : lines) {
    prefix += l.ours + "\r\n";
    if (assembleText(prefix).bytes.size() > at) {
      ADD_FAILURE() << "first difference at byte " << at << " in line '"
                    << l.ours << "' / '" << l.gnu << "'";
      return;
    }
  }
  ADD_FAILURE() << "lengths differ: " << got.bytes.size() << " vs "
                << want.size();
}

}  // namespace
