// Code emission: bytes into the program's image at the location counter,
// the push and pop of X with the elision of a PSHX that a PULX follows at
// once, and the jumps with placeholders.
#include "translators/basic/basic_run.h"
#include "translators/common/emit_primitives.h"

namespace {

bool inGap(uint16_t a) { return a >= kGapStart && a < kGapEnd; }

// The next n bytes may not fall into the EEPROM gap.
void checkRoom(BasicRun& b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (inGap(static_cast<uint16_t>(b.loc + i)))
      basicError(b, "Code im EEPROM-Bereich $B600..$B7FF");
}

}  // namespace

void emit(BasicRun& b, uint8_t byte) {
  checkRoom(b, 1);
  emitByte(byte, b.image, b.loc);
  b.removablePshx = false;
}

void emitWord(BasicRun& b, uint16_t w) {
  emit(b, static_cast<uint8_t>(w >> 8));
  emit(b, static_cast<uint8_t>(w));
}

void emitCode(BasicRun& b, std::span<const CodePart> code) {
  checkRoom(b, codeSize(code));
  emitCode(code, b.image, b.loc);
  b.removablePshx = false;
}

void emitCode(BasicRun& b, std::initializer_list<CodePart> code) {
  emitCode(b, std::span<const CodePart>(code.begin(), code.size()));
}

void pushX(BasicRun& b) {
  emitCode(b, {Op::PSHX});
  b.removablePshx = true;
}

void popX(BasicRun& b) {
  if (!b.removablePshx) {
    emitCode(b, {Op::PULX});
    return;
  }
  // Take the PSHX back: X still holds the value it would have pushed.
  --b.loc;
  --b.image.used;
  --b.image.count;
  b.removablePshx = false;
}

void pushConstant(BasicRun& b, uint16_t v) {
  emitCode(b, {Op::LDX_IMM});
  emitWord(b, v);
  pushX(b);
}

void emitAddressed(BasicRun& b, Op direct, Op extended, uint16_t a) {
  if (a < 256) {
    emitCode(b, {direct, static_cast<uint8_t>(a)});
  } else {
    emitCode(b, {extended});
    emitWord(b, a);
  }
}

void loadX(BasicRun& b, uint16_t a) {
  emitAddressed(b, Op::LDX_DIR, Op::LDX_EXT, a);
}
void storeX(BasicRun& b, uint16_t a) {
  emitAddressed(b, Op::STX_DIR, Op::STX_EXT, a);
}

void pushCell(BasicRun& b, uint16_t a) {
  loadX(b, a);
  pushX(b);
}

void pushRealCell(BasicRun& b, uint16_t a) {
  pushCell(b, static_cast<uint16_t>(a + 2));
  pushCell(b, a);
}

void callEntry(BasicRun& b, int k) {
  checkRoom(b, kCallSize);
  emitEntryCall(k, b.runtime, b.image, b.loc);
  b.removablePshx = false;
}

CodePosition jumpForward(BasicRun& b) {
  checkRoom(b, kJumpSize);
  b.removablePshx = false;
  return emitJumpForward(b.image, b.loc);
}

void patchHere(BasicRun& b, CodePosition place) {
  if (ok(b)) patchWord(b.image, b.loc, place);
}

CodePosition exitUnlessTrue(BasicRun& b) {
  popX(b);
  emitCode(b, {Op::XGDX, Op::TSTB, Op::BNE, 0x03});
  return jumpForward(b);
}

void fillToGapEnd(BasicRun& b) {
  while (b.loc != kGapEnd) emitByte(0xFF, b.image, b.loc);
  b.removablePshx = false;
}
