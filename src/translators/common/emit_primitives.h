// The pieces of code both compilers emit alike, written at the location
// counter `loc` into a code image: instructions by name with their
// operand bytes, the call of a runtime entry and a jump whose target is
// patched once it is known.
#pragma once
#include <cstdint>
#include <span>

#include "image/code_image.h"
#include "isa/op_names.h"

// Bytes of a call and of a jump (opcode and 16-bit operand).
constexpr int kCallSize = 3;
constexpr int kJumpSize = 3;

// The bytes of a 16-bit operand, the high one first in the code.
constexpr uint8_t highByte(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
constexpr uint8_t lowByte(uint16_t w) { return static_cast<uint8_t>(w); }

// One element of a run of instructions: an instruction by name (its
// prebyte, if any, and its opcode) or an operand byte.
struct CodePart {
  constexpr CodePart(Op op) : value(static_cast<uint16_t>(op)), op(true) {}
  constexpr CodePart(uint8_t byte) : value(byte), op(false) {}
  uint16_t value;
  bool op;
};
// One instruction's prebyte (if any) and opcode; its operand follows.
inline void emitOp(Op op, CodeImage& img, uint16_t& loc) {
  if (uint8_t prebyte = prebyteOf(op)) emitByte(prebyte, img, loc);
  emitByte(opcodeOf(op), img, loc);
}
inline void emitCode(std::span<const CodePart> code, CodeImage& img,
                     uint16_t& loc) {
  for (const CodePart& c : code) {
    if (c.op)
      emitOp(Op(c.value), img, loc);
    else
      emitByte(static_cast<uint8_t>(c.value), img, loc);
  }
}

// X := -X, the two's complement through D.
inline constexpr CodePart kNegateX[] = {Op::XGDX, Op::COMA, Op::COMB, Op::XGDX,
                                        Op::INX};

// JSR to runtime entry k of the table at `runtime`.
void emitEntryCall(int k, uint16_t runtime, CodeImage& img, uint16_t& loc);
// JMP with a zero operand; returns the operand's place for patchWord.
CodePosition emitJumpForward(CodeImage& img, uint16_t& loc);
