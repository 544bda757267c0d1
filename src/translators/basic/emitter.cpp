// Code emission: bytes into the program's image at the location counter,
// the push and pop of X with the elision of a PSHX that a PULX follows at
// once, and the jumps with placeholders.
#include "translators/basic/emitter.h"

#include "translators/basic/compiler.h"
#include "translators/common/emit_primitives.h"

namespace {

// The n bytes from `from` on may not fall into the EEPROM gap. Code that
// runs past $FFFF goes on below the gap.
void checkRoom(BasicCompiler& b, uint16_t from, size_t n) {
  if (from < kGapEnd && from + n > kGapStart)
    basicError(b.sc, "Code im EEPROM-Bereich $B600..$B7FF");
}

}  // namespace

void emit(BasicCompiler& b, uint8_t byte) {
  checkRoom(b, b.code.loc, 1);
  emitByte(byte, b.code.image, b.code.loc);
  b.code.removablePshx = false;
}

void emitWord(BasicCompiler& b, uint16_t w) {
  emit(b, static_cast<uint8_t>(w >> 8));
  emit(b, static_cast<uint8_t>(w));
}

void emitCode(BasicCompiler& b, std::span<const CodePart> code) {
  uint16_t from = b.code.loc;
  emitCode(code, b.code.image, b.code.loc);
  checkRoom(b, from, static_cast<uint16_t>(b.code.loc - from));
  b.code.removablePshx = false;
}

void emitOp(BasicCompiler& b, Op op) {
  uint16_t from = b.code.loc;
  emitOp(op, b.code.image, b.code.loc);
  checkRoom(b, from, static_cast<uint16_t>(b.code.loc - from));
  b.code.removablePshx = false;
}

void emitCode(BasicCompiler& b, std::initializer_list<CodePart> code) {
  emitCode(b, std::span<const CodePart>(code.begin(), code.size()));
}

void pushX(BasicCompiler& b) {
  emitOp(b, Op::PSHX);
  b.code.removablePshx = true;
}

void popX(BasicCompiler& b) {
  if (!b.code.removablePshx) {
    emitOp(b, Op::PULX);
    return;
  }
  // Take the PSHX back: X still holds the value it would have pushed.
  --b.code.loc;
  --b.code.image.used;
  --b.code.image.count;
  b.code.removablePshx = false;
}

void pushConstant(BasicCompiler& b, uint16_t v) {
  emitOp(b, Op::LDX_IMM);
  emitWord(b, v);
  pushX(b);
}

void emitAddressed(BasicCompiler& b, Op direct, Op extended, uint16_t a) {
  if (a < 256) {
    emitCode(b, {direct, static_cast<uint8_t>(a)});
  } else {
    emitOp(b, extended);
    emitWord(b, a);
  }
}

void loadX(BasicCompiler& b, uint16_t a) {
  emitAddressed(b, Op::LDX_DIR, Op::LDX_EXT, a);
}
void storeX(BasicCompiler& b, uint16_t a) {
  emitAddressed(b, Op::STX_DIR, Op::STX_EXT, a);
}

void pushCell(BasicCompiler& b, uint16_t a) {
  loadX(b, a);
  pushX(b);
}

void pushRealCell(BasicCompiler& b, uint16_t a) {
  pushCell(b, static_cast<uint16_t>(a + 2));
  pushCell(b, a);
}

void callEntry(BasicCompiler& b, int k) {
  checkRoom(b, b.code.loc, kCallSize);
  emitEntryCall(k, b.code.runtime, b.code.image, b.code.loc);
  b.code.removablePshx = false;
}

CodePosition jumpForward(BasicCompiler& b) {
  checkRoom(b, b.code.loc, kJumpSize);
  b.code.removablePshx = false;
  return emitJumpForward(b.code.image, b.code.loc);
}

void patchHere(BasicCompiler& b, CodePosition place) {
  if (ok(b.sc)) patchWord(b.code.image, b.code.loc, place);
}

CodePosition exitUnlessTrue(BasicCompiler& b) {
  popX(b);
  emitCode(b, {Op::XGDX, Op::TSTB, Op::BNE, 0x03});
  return jumpForward(b);
}

void fillToGapEnd(BasicCompiler& b) {
  while (b.code.loc != kGapEnd) emitByte(0xFF, b.code.image, b.code.loc);
  b.code.removablePshx = false;
}
