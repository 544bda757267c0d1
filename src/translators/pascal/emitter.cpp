#include "translators/pascal/emitter.h"

#include "translators/common/emit_primitives.h"

void settle(CodeGen& g) {
  if (g.pending) {
    g.pending = false;
    emitByte(0x3C, g.image, g.loc);  // PSHX
  }
}

void putByte(CodeGen& g, uint8_t b) {
  settle(g);
  emitByte(b, g.image, g.loc);
}

void putWord(CodeGen& g, uint16_t w) {
  settle(g);
  emitWord(w, g.image, g.loc);
}

namespace {
void bytes(CodeGen& g, std::initializer_list<uint8_t> list) {
  settle(g);
  emitBytes(list, g.image, g.loc);
}
}  // namespace

void pushX(CodeGen& g) {
  settle(g);
  g.pending = true;
}

void popX(CodeGen& g) {
  if (g.pending)
    g.pending = false;
  else
    putByte(g, 0x38);  // PULX
}

void callRuntime(CodeGen& g, int k) {
  settle(g);
  emitEntryCall(k, g.runtime, g.image, g.loc);
}

CodePosition jumpToPatch(CodeGen& g) {
  settle(g);
  return emitJumpForward(g.image, g.loc);
}

void patch(CodeGen& g, CodePosition operand, uint16_t address) {
  patchWord(g.image, address, operand);
}

uint16_t hereSettled(CodeGen& g) {
  settle(g);
  return g.loc;
}

void patchHere(CodeGen& g, CodePosition operand) {
  patch(g, operand, hereSettled(g));
}

void patchAll(CodeGen& g, JumpList& l, uint16_t address) {
  for (CodePosition p : l.operands) patch(g, p, address);
  l.operands.clear();
}

namespace {
void slotPlusOffset(CodeGen& g, uint16_t d, uint16_t o) {
  putByte(g, 0xFC);  // LDD d
  putWord(g, d);
  putByte(g, 0xC3);  // ADDD #o
  putWord(g, o);
  putByte(g, 0x8F);  // XGDX
}
}  // namespace

void variableAddress(CodeGen& g, int slot, uint16_t offset) {
  uint16_t d = slotAddress(slot);
  if (offset == 0) {
    putByte(g, 0xFE);  // LDX d
    putWord(g, d);
  } else {
    slotPlusOffset(g, d, offset);
  }
  pushX(g);
}

void referenceAddress(CodeGen& g, int slot, uint16_t offset) {
  variableAddress(g, slot, offset);
  g.pending = false;  // the address is still in X
  putByte(g, 0xEE);   // LDX 0,X
  putByte(g, 0x00);
  pushX(g);
}

void loadControlValue(CodeGen& g, int slot, uint16_t offset, bool byte) {
  uint16_t d = slotAddress(slot);
  if (offset >= 256) {
    slotPlusOffset(g, d, offset);
    offset = 0;
  } else {
    putByte(g, 0xFE);
    putWord(g, d);
  }
  putByte(g, byte ? 0xA6 : 0xEC);  // LDAA o,X / LDD o,X
  putByte(g, static_cast<uint8_t>(offset));
}

void linkFrame(CodeGen& g, int slot) {
  uint16_t d = slotAddress(slot);
  putByte(g, 0x18);  // LDY d
  putByte(g, 0xFE);
  putWord(g, d);
  putByte(g, 0x30);  // TSX
  putByte(g, 0xFF);  // STX d
  putWord(g, d);
  putByte(g, 0x18);  // PSHY
  putByte(g, 0x3C);
}

void setSlot(CodeGen& g, int slot) {
  putByte(g, 0x30);
  putByte(g, 0xFF);
  putWord(g, slotAddress(slot));
}

void unlinkFrame(CodeGen& g, int slot) {
  putByte(g, 0x18);  // PULY
  putByte(g, 0x38);
  popX(g);
  putByte(g, 0xFF);
  putWord(g, slotAddress(slot));
}

void returnFromRoutine(CodeGen& g, int slot, uint16_t n, bool stringResult) {
  unlinkFrame(g, slot);
  release(g, n);
  if (stringResult) callRuntime(g, Rt::StringResult);
  putByte(g, 0x18);  // JMP 0,Y
  putByte(g, 0x6E);
  putByte(g, 0x00);
}

void leaveRoutine(CodeGen& g, int slot, uint16_t n, bool stringResult) {
  putByte(g, 0xFE);
  putWord(g, slotAddress(slot));
  for (int i = 0; i < 4; ++i) putByte(g, 0x09);  // DEX
  putByte(g, 0x35);                              // TXS
  returnFromRoutine(g, slot, n, stringResult);
}

void reserve(CodeGen& g, uint16_t n, CodePosition* operand) {
  switch (n) {
    case 0:
      return;
    case 1:
      putByte(g, 0x36);
      return;
    case 2:
      pushX(g);
      return;
    case 3:
      putByte(g, 0x36);
      pushX(g);
      return;
    case 4:
      pushX(g);
      pushX(g);
      return;
    default:
      break;
  }
  reserveLong(g, n, operand);
}

void reserveLong(CodeGen& g, uint16_t n, CodePosition* operand) {
  putByte(g, 0x30);  // TSX
  putByte(g, 0x8F);  // XGDX
  putByte(g, 0x83);  // SUBD #n
  if (operand) *operand = markPosition(g.image);
  putWord(g, n);
  putByte(g, 0x8F);
  putByte(g, 0x35);  // TXS
}

void release(CodeGen& g, uint16_t n) {
  switch (n) {
    case 0:
      return;
    case 1:
      putByte(g, 0x32);
      return;
    case 2:
      popX(g);
      return;
    case 3:
      putByte(g, 0x32);
      popX(g);
      return;
    case 4:
      popX(g);
      popX(g);
      return;
    default:
      break;
  }
  putByte(g, 0x30);
  if (n < 256) {
    putByte(g, 0xC6);  // LDAB #n
    putByte(g, static_cast<uint8_t>(n));
    putByte(g, 0x3A);  // ABX
  } else {
    putByte(g, 0x8F);
    putByte(g, 0xC3);  // ADDD #n
    putWord(g, n);
    putByte(g, 0x8F);
  }
  putByte(g, 0x35);
}

void pushWordConstant(CodeGen& g, uint16_t w) {
  putByte(g, 0xCE);
  putWord(g, w);
  pushX(g);
}

void pushByteConstant(CodeGen& g, uint8_t b) {
  putByte(g, 0x86);
  putByte(g, b);
  putByte(g, 0x36);
}

void pushRealConstant(CodeGen& g, const TargetReal& r) {
  pushWordConstant(g, static_cast<uint16_t>(r[2] << 8 | r[3]));
  pushWordConstant(g, static_cast<uint16_t>(r[0] << 8 | r[1]));
}

void pushStringLiteral(CodeGen& g, std::string_view text) {
  uint16_t p = hereSettled(g);
  uint16_t n = static_cast<uint16_t>(text.size());
  pushWordConstant(g, static_cast<uint16_t>(p + 10));
  callRuntime(g, Rt::LoadString);
  putByte(g, 0x7E);
  putWord(g, static_cast<uint16_t>(p + 11 + n));
  putByte(g, static_cast<uint8_t>(n));
  for (char c : text) putByte(g, static_cast<uint8_t>(c));
}

void pushEmptySet(CodeGen& g) {
  bytes(g, {0xC6, 0x10, 0xCE, 0x00, 0x00, 0x3C, 0x5A, 0x26, 0xFC});
}

void loadString(CodeGen& g) { callRuntime(g, Rt::LoadString); }

void load(CodeGen& g, uint16_t size) {
  if (size == 1) {
    popX(g);
    putByte(g, 0xA6);
    putByte(g, 0x00);
    putByte(g, 0x36);
  } else if (size == 2) {
    popX(g);
    putByte(g, 0xEE);
    putByte(g, 0x00);
    pushX(g);
  } else if (size < 256) {
    putByte(g, 0xC6);
    putByte(g, static_cast<uint8_t>(size));
    callRuntime(g, Rt::Load);
  } else {
    pushWordConstant(g, size);
    callRuntime(g, Rt::LoadLong);
  }
}

void storeString(CodeGen& g) {
  pushWordConstant(g, kStringCapacity);
  callRuntime(g, Rt::StoreString);
}

void store(CodeGen& g, uint16_t size) {
  if (size == 1) {
    putByte(g, 0x32);  // PULA
    putByte(g, 0x38);  // PULX
    putByte(g, 0xA7);  // STAA 0,X
    putByte(g, 0x00);
  } else if (size == 2) {
    popX(g);
    putByte(g, 0x18);  // PULY
    putByte(g, 0x38);
    putByte(g, 0xCD);  // STX 0,Y
    putByte(g, 0xEF);
    putByte(g, 0x00);
  } else if (size < 256) {
    putByte(g, 0xC6);
    putByte(g, static_cast<uint8_t>(size));
    callRuntime(g, Rt::Store);
  } else {
    pushWordConstant(g, size);
    callRuntime(g, Rt::StoreLong);
  }
}

void integerAdd(CodeGen& g) {
  popX(g);
  bytes(g, {0x8F, 0x30, 0xE3, 0x00, 0xED, 0x00});
}

void integerSubtract(CodeGen& g) {
  bytes(g, {0x30, 0xEC, 0x02, 0xA3, 0x00, 0xED, 0x02});
  popX(g);
}

void integerNegate(CodeGen& g) {
  popX(g);
  settle(g);
  emitCode(kNegateX, g.image, g.loc);
  pushX(g);
}

void realNegate(CodeGen& g) {
  bytes(g, {0x32, 0x4D, 0x27, 0x02, 0x88, 0x80, 0x36});
}
void booleanAnd(CodeGen& g) { bytes(g, {0x32, 0x30, 0xA4, 0x00, 0xA7, 0x00}); }
void booleanOr(CodeGen& g) { bytes(g, {0x32, 0x30, 0xAA, 0x00, 0xA7, 0x00}); }
void booleanNot(CodeGen& g) { bytes(g, {0x32, 0x43, 0x84, 0x01, 0x36}); }
void widen(CodeGen& g) { bytes(g, {0x5F, 0x37}); }
void narrow(CodeGen& g) { putByte(g, 0x32); }
void charToString(CodeGen& g) { bytes(g, {0x86, 0x01, 0x36}); }

void compareIntegers(CodeGen& g) {
  bytes(g, {0x30, 0xEC, 0x02, 0xA3, 0x00});
  popX(g);
  popX(g);
}

void compareBytes(CodeGen& g) {
  bytes(g, {0x30, 0xA6, 0x01, 0xA0, 0x00});
  popX(g);
}

void setEquality(CodeGen& g, bool equal) {
  pushWordConstant(g, 32);
  callRuntime(g, Rt::CompareBlock);
  bytes(g, {static_cast<uint8_t>(equal ? 0x27 : 0x26), 0x03, 0x4F, 0x20, 0x02,
            0x86, 0x01, 0x36});
}

void testBoolean(CodeGen& g) { bytes(g, {0x33, 0x5D}); }
