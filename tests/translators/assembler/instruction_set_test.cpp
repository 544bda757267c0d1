// The Assembler's mnemonic table held to the one instruction table: every
// instruction of the table, in every mode it has, assembles to its prebyte,
// opcode and length; and every mnemonic the Assembler takes, in every
// operand form it accepts, assembles to an instruction of the table with
// that name (or the name it is another spelling of) and that length.
#include <gtest/gtest.h>

#include <string>

#include "asm_test_util.h"
#include "isa/op_names.h"
#include "isa/opcode_table.h"
#include "translators/assembler/instruction_table.h"

namespace {

// A source line for an instruction with operand `operand`; branch targets
// are the label L on the line itself.
std::string lineOf(std::string_view mnemonic, std::string_view operand) {
  return "L " + std::string(mnemonic) + " " + std::string(operand);
}

std::string operandFor(AddressMode mode) {
  using M = AddressMode;
  switch (mode) {
    case M::Immediate8:
      return "#$12";
    case M::Immediate16:
      return "#$1234";
    case M::Direct:
      return "$12";
    case M::Extended:
      return "$1234";
    case M::IndexedX:
      return "5,X";
    case M::IndexedY:
      return "5,Y";
    case M::Relative:
      return "L";
    case M::BitDirect:
      return "$12 $34";
    case M::BitIndexedX:
      return "5,X $80";
    case M::BitIndexedY:
      return "5,Y $80";
    case M::BranchBitDirect:
      return "$12 $34 L";
    case M::BranchBitIndexedX:
      return "5,X $80 L";
    case M::BranchBitIndexedY:
      return "5,Y $80 L";
    default:
      return "";
  }
}

// The instruction at the start of assembled bytes: its table entry and
// the length it has there.
const OpcodeInfo& decoded(const std::vector<uint8_t>& bytes) {
  OpcodePage page = pageOfPrebyte(bytes[0]);
  return kOpcodeTable[page][bytes[page == kPage1 ? 0 : 1]];
}

TEST(InstructionSet, EveryInstructionOfTheTableAssemblesToItsBytes) {
  for (const Instruction& e : kInstructions) {
    std::string line = lineOf(e.mnemonic, operandFor(e.mode));
    AsmResult r = assembleText(line);
    ASSERT_TRUE(r.ok) << line << ": " << errorOf(r);
    std::vector<uint8_t> want;
    if (e.page != kPage1) want.push_back(kPagePrebyte[e.page]);
    want.push_back(e.opcode);
    ASSERT_GE(r.bytes.size(), want.size()) << line;
    EXPECT_EQ(
        std::vector<uint8_t>(r.bytes.begin(), r.bytes.begin() + want.size()),
        want)
        << line;
    EXPECT_EQ(r.bytes.size(), kOpcodeTable[e.page][e.opcode].length) << line;
  }
}

// Mnemonics of the Assembler that are other spellings of a table name.
std::string_view tableName(std::string_view name) {
  struct Alias {
    std::string_view spelling, name;
  };
  static const Alias kAliases[] = {
      {"LSL", "ASL"},   {"LSLA", "ASLA"}, {"LSLB", "ASLB"},
      {"LSLD", "ASLD"}, {"BHS", "BCC"},   {"BLO", "BCS"},
  };
  for (const Alias& a : kAliases)
    if (a.spelling == name) return a.name;
  return name;
}

// The board's own instructions, which the core traps as illegal opcodes.
struct BoardCase {
  const char* name;
  const char* operand;
  Op op;
  size_t length;
};
const BoardCase kBoardCases[] = {
    {"TRON", "", Op::TRON, 1},
    {"TROFF", "", Op::TROFF, 1},
    {"EOP", "", Op::EOP, 1},
    {"BKPT", "#3", Op::BKPT, 2},
};

bool isBoardInstruction(std::string_view name) {
  for (const BoardCase& c : kBoardCases)
    if (c.name == name) return true;
  return false;
}

TEST(InstructionSet, EveryFormTheAssemblerTakesIsAnInstructionOfTheTable) {
  static const char* const kForms[] = {
      "",        "#$12",      "#$1234",    "$12",       "$1234",
      "5,X",     "5,Y",       "L",         "$12 $34",   "5,X $80",
      "5,Y $80", "$12 $34 L", "5,X $80 L", "5,Y $80 L",
  };
  size_t count;
  const Mnemonic* table = mnemonicTable(count);
  for (size_t i = 0; i < count; ++i) {
    const Mnemonic& m = table[i];
    if (m.cls >= AsmClass::dataBytes || isBoardInstruction(m.name)) continue;
    int accepted = 0;
    for (const char* form : kForms) {
      std::string line = lineOf(m.name, form);
      AsmResult r = assembleText(line);
      if (!r.ok || r.bytes.empty()) continue;
      ++accepted;
      const OpcodeInfo& info = decoded(r.bytes);
      ASSERT_NE(info.mnemonic, nullptr) << line;
      EXPECT_EQ(info.mnemonic, tableName(m.name)) << line;
      EXPECT_EQ(r.bytes.size(), info.length) << line;
    }
    EXPECT_GT(accepted, 0) << m.name;
  }
}

TEST(InstructionSet, TheBoardsInstructionsHaveTheirOpcodes) {
  for (const BoardCase& c : kBoardCases) {
    std::string line = lineOf(c.name, c.operand);
    AsmResult r = assembleText(line);
    ASSERT_TRUE(r.ok) << line << ": " << errorOf(r);
    ASSERT_EQ(r.bytes.size(), c.length) << line;
    EXPECT_EQ(r.bytes[0], opcodeOf(c.op)) << line;
  }
}

}  // namespace
