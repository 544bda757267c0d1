#include "translators/common/emit_primitives.h"

#include "translators/common/runtime_entries.h"

void emitBytes(std::span<const uint8_t> bytes, CodeImage& img, uint16_t& loc) {
  for (uint8_t b : bytes) emitByte(b, img, loc);
}

void emitBytes(std::initializer_list<uint8_t> bytes, CodeImage& img,
               uint16_t& loc) {
  emitBytes(std::span<const uint8_t>(bytes.begin(), bytes.size()), img, loc);
}

size_t codeSize(std::span<const CodePart> code) {
  size_t n = 0;
  for (const CodePart& c : code) n += c.op && prebyteOf(Op(c.value)) ? 2 : 1;
  return n;
}

void emitCode(std::span<const CodePart> code, CodeImage& img, uint16_t& loc) {
  for (const CodePart& c : code) {
    if (!c.op) {
      emitByte(static_cast<uint8_t>(c.value), img, loc);
      continue;
    }
    Op op = Op(c.value);
    if (prebyteOf(op)) emitByte(prebyteOf(op), img, loc);
    emitByte(opcodeOf(op), img, loc);
  }
}

void emitEntryCall(int k, uint16_t runtime, CodeImage& img, uint16_t& loc) {
  emitByte(opcodeOf(Op::JSR_EXT), img, loc);
  emitWord(runtimeEntryAddress(runtime, k), img, loc);
}

CodePosition emitJumpForward(CodeImage& img, uint16_t& loc) {
  emitByte(opcodeOf(Op::JMP_EXT), img, loc);
  CodePosition operand = markPosition(img);
  emitWord(0, img, loc);
  return operand;
}
