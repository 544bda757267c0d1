// Instructions by name in the Pascal emitter's sequences: an Op's prebyte
// (if it has one) and opcode, then its operand.
#pragma once
#include <cstdint>

#include "isa/op_names.h"
#include "translators/common/emit_primitives.h"
#include "translators/pascal/emitter.h"

// The pending push goes first.
inline void putOp(CodeGen& g, Op op) {
  startInstruction(g);
  emitOp(op, g.image, g.loc);
}

// With an 8-bit operand: an immediate byte, a direct address, an offset
// from X or Y, or a branch offset.
inline void putOp(CodeGen& g, Op op, uint8_t operand) {
  putOp(g, op);
  putByte(g, operand);
}

// With a 16-bit operand: an immediate word or an extended address.
inline void putOpWord(CodeGen& g, Op op, uint16_t operand) {
  putOp(g, op);
  putWord(g, operand);
}

// The offset of a branch over one JMP.
constexpr uint8_t kOverJump = lengthOf(Op::JMP_EXT);
