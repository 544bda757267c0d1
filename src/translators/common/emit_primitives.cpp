#include "translators/common/emit_primitives.h"

#include "translators/common/runtime_entries.h"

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
