// Where the program can go from one instruction, for the host's
// breakpoints: the instructions come from the GNU assembler.
#include "monitor/instruction_successors.h"

#include <gtest/gtest.h>

#include <map>

#include "board/gnu_as.h"

namespace {

// Board memory as the successors read it: a few words.
const std::map<uint16_t, uint16_t> kWords = {
    {0x03F1, 0xA123},  // above S: an RTS's return address
    {0x03F8, 0xA456},  // the PC of an RTI's frame
    {0xFFF6, 0x8A00},  // SWI: the runtime system's report
};
uint16_t readWord(void*, uint16_t address) {
  auto it = kWords.find(address);
  return it == kWords.end() ? 0 : it->second;
}

TEST(InstructionSuccessors, EachKindOfInstruction) {
  struct {
    const char* source;
    std::vector<uint16_t> successors;  // with `next` for the one behind
  } cases[] = {
      {"ldaa #1", {0xFFFF}},
      {"ldy #0x1234", {0xFFFF}},
      {"bra t", {0xA00F}},
      {"beq t", {0xFFFF, 0xA00F}},
      {"brn t", {0xFFFF}},
      {"bsr t", {0xA00F}},
      {"brclr 0x2e,x,#0x80,t", {0xFFFF, 0xA00F}},
      {"brset *0x53 #0x01 t", {0xFFFF, 0xA00F}},
      {"brclr 0x2e,y,#0x80,t", {0xFFFF, 0xA00F}},
      {"jmp 0xB000", {0xB000}},
      {"jmp 4,x", {0xC004}},
      {"jmp 4,y", {0xD004}},
      {"jsr 0xB000", {0xB000}},
      {"jsr *0x40", {0x0040}},
      {"jsr 2,x", {0xC002}},
      {"jsr 2,y", {0xD002}},
      // the runtime system: a call comes back, a jump is lost
      {"jsr 0x8021", {0xFFFF}},
      {"jmp 0x8021", {}},
      {"rts", {0xA123}},
      {"rti", {0xA456}},
      {"swi", {}},
      {"stop", {}},
  };
  SuccessorContext c;
  c.x = 0xC000;
  c.y = 0xD000;
  c.s = 0x03F0;
  c.readWord = readWord;
  for (const auto& k : cases) {
    const uint16_t pc = 0xA010;
    // t: a branch target just before the instruction
    std::vector<uint8_t> bytes = gnu_as::assemble(
        std::string("t:      nop\n        ") + k.source +
            "\n        nop\n        nop\n        nop\n        nop\n",
        pc - 1);
    bytes.erase(bytes.begin());
    // the length is what lies before the NOPs behind it
    uint16_t next = static_cast<uint16_t>(pc + bytes.size() - 4);
    std::vector<uint16_t> want = k.successors;
    for (uint16_t& a : want)
      if (a == 0xFFFF) a = next;
    EXPECT_EQ(instructionSuccessors(pc, bytes.data(), c), want) << k.source;
  }
}

}  // namespace
