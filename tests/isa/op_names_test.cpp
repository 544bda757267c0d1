// The named opcodes against the instruction table: every instruction the
// core runs has exactly one name, and each name gives the prebyte, opcode
// and length of its table entry.
#include "isa/op_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Named {
  Op op;
  std::string name;
};

#define NAMED_FORM(mnemonic, form) {Op::mnemonic##_##form, #mnemonic},
#define NAMED_PLAIN(mnemonic) {Op::mnemonic, #mnemonic},
const std::vector<Named> kNamed = {WB_OPCODES(NAMED_FORM, NAMED_PLAIN)};
#undef NAMED_FORM
#undef NAMED_PLAIN

TEST(OpNames, EveryInstructionOfTheTableHasExactlyOneName) {
  std::map<uint16_t, int> names;
  for (const Named& n : kNamed) {
    int page = pageOfPrebyte(prebyteOf(n.op));
    const OpcodeInfo& info = kOpcodeTable[page][opcodeOf(n.op)];
    ASSERT_NE(info.mnemonic, nullptr) << n.name;
    EXPECT_EQ(info.mnemonic, n.name);
    EXPECT_EQ(lengthOf(n.op), info.length) << n.name;
    ++names[static_cast<uint16_t>(n.op)];
  }
  static const uint8_t kPrebyte[4] = {0x00, 0x18, 0x1A, 0xCD};
  for (int page = 0; page < 4; ++page)
    for (int code = 0; code < 256; ++code) {
      const OpcodeInfo& info = kOpcodeTable[page][code];
      if (info.mode == AddressMode::Illegal ||
          info.mode == AddressMode::Prebyte)
        continue;
      uint16_t value = static_cast<uint16_t>(kPrebyte[page] << 8 | code);
      EXPECT_EQ(names[value], 1) << info.mnemonic << " page " << page;
    }
}

TEST(OpNames, NamesReadAsTheInstructionsTheyStandFor) {
  struct Case {
    Op op;
    uint8_t prebyte, opcode, length;
  };
  const Case cases[] = {
      {Op::TSX, 0x00, 0x30, 1},       {Op::PSHX, 0x00, 0x3C, 1},
      {Op::LDAA_IMM, 0x00, 0x86, 2},  {Op::LDD_IMM, 0x00, 0xCC, 3},
      {Op::BCC, 0x00, 0x24, 2},       {Op::JMP_EXT, 0x00, 0x7E, 3},
      {Op::LDY_IMM, 0x18, 0xCE, 4},   {Op::LDAA_IDY, 0x18, 0xA6, 3},
      {Op::CPD_IDX, 0x1A, 0xA3, 3},   {Op::LDX_IDY, 0xCD, 0xEE, 3},
      {Op::BRSET_IDY, 0x18, 0x1E, 5}, {Op::TRON, 0x00, 0x87, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prebyteOf(c.op), c.prebyte) << int(c.opcode);
    EXPECT_EQ(opcodeOf(c.op), c.opcode);
    EXPECT_EQ(lengthOf(c.op), c.length) << int(c.opcode);
  }
}

}  // namespace
