#include "translators/common/emit_primitives.h"

#include "translators/common/runtime_entries.h"

void emitBytes(std::span<const uint8_t> bytes, CodeImage& img, uint16_t& loc) {
  for (uint8_t b : bytes) emitByte(b, img, loc);
}

void emitBytes(std::initializer_list<uint8_t> bytes, CodeImage& img,
               uint16_t& loc) {
  emitBytes(std::span<const uint8_t>(bytes.begin(), bytes.size()), img, loc);
}

void emitEntryCall(int k, uint16_t runtime, CodeImage& img, uint16_t& loc) {
  emitOp(Op::JSR_EXT, img, loc);
  emitWord(runtimeEntryAddress(runtime, k), img, loc);
}

CodePosition emitJumpForward(CodeImage& img, uint16_t& loc) {
  emitOp(Op::JMP_EXT, img, loc);
  CodePosition operand = markPosition(img);
  emitWord(0, img, loc);
  return operand;
}
