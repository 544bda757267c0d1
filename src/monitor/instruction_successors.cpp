#include "monitor/instruction_successors.h"

#include "isa/op_names.h"
#include "isa/opcode_table.h"

namespace {

bool inRuntime(const SuccessorContext& c, uint16_t a) {
  return a >= c.runtimeFirst && a <= c.runtimeLast;
}

uint16_t word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint16_t relative(uint16_t next, uint8_t offset) {
  return static_cast<uint16_t>(next + static_cast<int8_t>(offset));
}

uint16_t stackWord(const SuccessorContext& c, int offset) {
  return c.readWord(c.context, static_cast<uint16_t>(c.s + offset));
}

// A target reached by a jump or a return: none inside the runtime system.
std::vector<uint16_t> into(const SuccessorContext& c, uint16_t target) {
  if (inRuntime(c, target)) return {};
  return {target};
}

// A call: one into the runtime system is run through.
std::vector<uint16_t> call(const SuccessorContext& c, uint16_t target,
                           uint16_t next) {
  return {inRuntime(c, target) ? next : target};
}

constexpr uint8_t kSwiVector = 0xF6;  // at $FFF6

}  // namespace

std::vector<uint16_t> instructionSuccessors(uint16_t pc, const uint8_t* bytes,
                                            const SuccessorContext& c) {
  OpcodePage page = pageOfPrebyte(bytes[0]);
  const uint8_t* op = page == kPage1 ? bytes : bytes + 1;
  const OpcodeInfo& info = kOpcodeTable[page][op[0]];
  const uint16_t next = static_cast<uint16_t>(pc + info.length);
  const uint8_t* operand = op + 1;
  switch (info.mode) {
    case AddressMode::Relative:
      if (op[0] == opcodeOf(Op::BRA)) return {relative(next, operand[0])};
      if (op[0] == opcodeOf(Op::BRN)) return {next};
      if (op[0] == opcodeOf(Op::BSR))
        return call(c, relative(next, operand[0]), next);
      return {next, relative(next, operand[0])};
    case AddressMode::BranchBitDirect:
    case AddressMode::BranchBitIndexedX:
    case AddressMode::BranchBitIndexedY:
      return {next, relative(next, bytes[info.length - 1])};
    default:
      break;
  }
  // The same opcodes after the prebyte $18 are JMP and JSR indexed by Y.
  const bool jmp =
      op[0] == opcodeOf(Op::JMP_IDX) || op[0] == opcodeOf(Op::JMP_EXT);
  const bool jsr = op[0] == opcodeOf(Op::JSR_DIR) ||
                   op[0] == opcodeOf(Op::JSR_IDX) ||
                   op[0] == opcodeOf(Op::JSR_EXT);
  if (info.mnemonic && (jmp || jsr)) {
    uint16_t target = 0;
    switch (info.mode) {
      case AddressMode::Direct:
        target = operand[0];
        break;
      case AddressMode::Extended:
        target = word(operand);
        break;
      case AddressMode::IndexedX:
        target = static_cast<uint16_t>(c.x + operand[0]);
        break;
      default:  // indexed by Y
        target = static_cast<uint16_t>(c.y + operand[0]);
        break;
    }
    return jsr ? call(c, target, next) : into(c, target);
  }
  if (page == kPage1) {
    if (op[0] == opcodeOf(Op::RTS))  // the return address above S
      return into(c, stackWord(c, 1));
    if (op[0] == opcodeOf(Op::RTI))  // CCR, B, A, X, Y, then the PC
      return into(c, stackWord(c, 8));
    if (op[0] == opcodeOf(Op::SWI))  // its handler, if the program has one
      return into(c, c.readWord(c.context, 0xFF00 | kSwiVector));
    if (op[0] == opcodeOf(Op::STOP)) return {};
  }
  return {next};
}
