/*
 * Writes 68HC11 instructions into the code image at g.loc so that compiled expressions compute on
 * the hardware stack. The word on top may stay in X while g.pending is set, so a push followed by
 * a pop costs no code. Sequences that produce a word tend to end in pushX and those that consume
 * one start with popX, while settle writes the owed PSHX before other bytes or labels. Frames are
 * reached through slots in the direct page, which the link and unlink sequences save and restore
 * around a call.
 */
#include "translators/pascal/emitter.h"

#include "translators/common/emit_primitives.h"
#include "translators/pascal/put_op.h"

void settle(CodeGen& g) {
  if (g.pending) {
    g.pending = false;
    emitOp(Op::PSHX, g.image, g.loc);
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
// A run of instructions (each run begins with one).
void code(CodeGen& g, std::span<const CodePart> run) {
  startInstruction(g);
  emitCode(run, g.image, g.loc);
}
void code(CodeGen& g, std::initializer_list<CodePart> run) {
  code(g, std::span<const CodePart>(run.begin(), run.size()));
}
}  // namespace

// An older pending word is written first, so two calls in a row stack the same X twice.
void pushX(CodeGen& g) {
  settle(g);
  g.pending = true;
}

// A pending word is already in X, so clearing the flag is the whole pop.
void popX(CodeGen& g) {
  if (g.pending)
    g.pending = false;
  else
    putOp(g, Op::PULX);
}

void callRuntime(CodeGen& g, int k) {
  startInstruction(g);
  emitEntryCall(k, g.runtime, g.image, g.loc);
}

CodePosition jumpToPatch(CodeGen& g) {
  startInstruction(g);
  return emitJumpForward(g.image, g.loc);
}

void patch(CodeGen& g, CodePosition operand, uint16_t address) {
  patchWord(g.image, address, operand);
}

// A jump that lands here skips the code before it, so an owed PSHX must lie ahead of the label,
// not behind it.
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
  putOp(g, Op::LDD_EXT);
  putWord(g, d);
  putOp(g, Op::ADDD_IMM);
  putWord(g, o);
  putOp(g, Op::XGDX);
}
}  // namespace

void variableAddress(CodeGen& g, int slot, uint16_t offset) {
  uint16_t d = slotAddress(slot);
  if (offset == 0) {
    putOp(g, Op::LDX_EXT);
    putWord(g, d);
  } else {
    slotPlusOffset(g, d, offset);
  }
  pushX(g);
}

// The variable holds an address, which LDX 0,X fetches in place of the variable's own address.
void referenceAddress(CodeGen& g, int slot, uint16_t offset) {
  variableAddress(g, slot, offset);
  g.pending = false;  // the address is still in X
  code(g, {Op::LDX_IDX, 0x00});
  pushX(g);
}

// Leaves the value in A or D, not on the stack. An indexed offset is one byte, so offset 300 is
// added into X first and the load then uses 0.
void loadControlValue(CodeGen& g, int slot, uint16_t offset, bool byte) {
  uint16_t d = slotAddress(slot);
  if (offset >= 256) {
    slotPlusOffset(g, d, offset);
    offset = 0;
  } else {
    putOp(g, Op::LDX_EXT);
    putWord(g, d);
  }
  putOp(g, byte ? Op::LDAA_IDX : Op::LDD_IDX);
  putByte(g, static_cast<uint8_t>(offset));
}

// The slot now points at the top stack byte F. The old slot value goes to F-2 and the JSR that
// follows puts the return address at F-4.
void linkFrame(CodeGen& g, int slot) {
  uint16_t d = slotAddress(slot);
  putOp(g, Op::LDY_EXT);
  putWord(g, d);
  code(g, {Op::TSX, Op::STX_EXT});
  putWord(g, d);
  putOp(g, Op::PSHY);
}

void setSlot(CodeGen& g, int slot) {
  code(g, {Op::TSX, Op::STX_EXT});
  putWord(g, slotAddress(slot));
}

// Expects the return address on top and leaves it in Y, with the caller's slot value restored.
void unlinkFrame(CodeGen& g, int slot) {
  putOp(g, Op::PULY);
  popX(g);
  putOp(g, Op::STX_EXT);
  putWord(g, slotAddress(slot));
}

void returnFromRoutine(CodeGen& g, int slot, uint16_t n, bool stringResult) {
  unlinkFrame(g, slot);
  release(g, n);
  if (stringResult) callRuntime(g, Rt::StringResult);
  code(g, {Op::JMP_IDY, 0x00});
}

void leaveRoutine(CodeGen& g, int slot, uint16_t n, bool stringResult) {
  putOp(g, Op::LDX_EXT);
  putWord(g, slotAddress(slot));
  // Four bytes below the slot address lies the return address, under the saved slot value; TXS
  // makes it the next word pulled.
  for (int i = 0; i < 4; ++i) putOp(g, Op::DEX);
  putOp(g, Op::TXS);
  returnFromRoutine(g, slot, n, stringResult);
}

// Up to 4 bytes, pushes of whatever A and X hold are enough, and `operand` is not set.
void reserve(CodeGen& g, uint16_t n, CodePosition* operand) {
  switch (n) {
    case 0:
      return;
    case 1:
      putOp(g, Op::PSHA);
      return;
    case 2:
      pushX(g);
      return;
    case 3:
      putOp(g, Op::PSHA);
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
  code(g, {Op::TSX, Op::XGDX, Op::SUBD_IMM});
  // Marked after the SUBD opcode and before its word, so a later patch hits the operand.
  if (operand) *operand = markPosition(g.image);
  putWord(g, n);
  code(g, {Op::XGDX, Op::TXS});
}

// A and X, or B and X, are overwritten on the shorter paths; from 256 bytes on, the two XGDX bring
// D back unchanged.
void release(CodeGen& g, uint16_t n) {
  switch (n) {
    case 0:
      return;
    case 1:
      putOp(g, Op::PULA);
      return;
    case 2:
      popX(g);
      return;
    case 3:
      putOp(g, Op::PULA);
      popX(g);
      return;
    case 4:
      popX(g);
      popX(g);
      return;
    default:
      break;
  }
  putOp(g, Op::TSX);
  if (n < 256) {
    putOp(g, Op::LDAB_IMM);
    putByte(g, static_cast<uint8_t>(n));
    putOp(g, Op::ABX);
  } else {
    code(g, {Op::XGDX, Op::ADDD_IMM});
    putWord(g, n);
    putOp(g, Op::XGDX);
  }
  putOp(g, Op::TXS);
}

void pushWordConstant(CodeGen& g, uint16_t w) {
  putOp(g, Op::LDX_IMM);
  putWord(g, w);
  pushX(g);
}

void pushByteConstant(CodeGen& g, uint8_t b) {
  putOp(g, Op::LDAA_IMM);
  putByte(g, b);
  putOp(g, Op::PSHA);
}

// The low word goes first, so r[0] ends at the lowest address.
void pushRealConstant(CodeGen& g, const TargetReal& r) {
  pushWordConstant(g, static_cast<uint16_t>(r[2] << 8 | r[3]));
  pushWordConstant(g, static_cast<uint16_t>(r[0] << 8 | r[1]));
}

// The text sits inside the code, and the JMP leads round it. The 10 bytes are LDX, PSHX, the
// runtime call and the JMP: with p = 0x1000 and "ABC", the length byte is at 0x100A and code
// resumes at 0x100E.
void pushStringLiteral(CodeGen& g, std::string_view text) {
  uint16_t p = hereSettled(g);
  uint16_t n = static_cast<uint16_t>(text.size());
  pushWordConstant(g, static_cast<uint16_t>(p + 10));
  callRuntime(g, Rt::LoadString);
  putOp(g, Op::JMP_EXT);
  putWord(g, static_cast<uint16_t>(p + 11 + n));
  putByte(g, static_cast<uint8_t>(n));
  for (char c : text) putByte(g, static_cast<uint8_t>(c));
}

// Sixteen zero words make 32 bytes; the branch offset 0xFC (-4) returns to PSHX.
void pushEmptySet(CodeGen& g) {
  code(g, {Op::LDAB_IMM, 0x10, Op::LDX_IMM, 0x00, 0x00, Op::PSHX, Op::DECB,
           Op::BNE, 0xFC});
}

void loadString(CodeGen& g) { callRuntime(g, Rt::LoadString); }

void load(CodeGen& g, uint16_t size) {
  if (size == 1) {
    popX(g);
    code(g, {Op::LDAA_IDX, 0x00, Op::PSHA});
  } else if (size == 2) {
    popX(g);
    code(g, {Op::LDX_IDX, 0x00});
    pushX(g);
  } else if (size < 256) {
    putOp(g, Op::LDAB_IMM);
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
    code(g, {Op::PULA, Op::PULX, Op::STAA_IDX, 0x00});
  } else if (size == 2) {
    popX(g);
    code(g, {Op::PULY, Op::STX_IDY, 0x00});
  } else if (size < 256) {
    putOp(g, Op::LDAB_IMM);
    putByte(g, static_cast<uint8_t>(size));
    callRuntime(g, Rt::Store);
  } else {
    pushWordConstant(g, size);
    callRuntime(g, Rt::StoreLong);
  }
}

void integerAdd(CodeGen& g) {
  popX(g);
  code(g, {Op::XGDX, Op::TSX, Op::ADDD_IDX, 0x00, Op::STD_IDX, 0x00});
}

// The right operand is on top, so the left one is at offset 2 and receives the result.
void integerSubtract(CodeGen& g) {
  code(g, {Op::TSX, Op::LDD_IDX, 0x02, Op::SUBD_IDX, 0x00, Op::STD_IDX, 0x02});
  popX(g);
}

void integerNegate(CodeGen& g) {
  popX(g);
  code(g, kNegateX);
  pushX(g);
}

// A first byte of 0 skips the two-byte EORA and stays 0.
void realNegate(CodeGen& g) {
  code(g, {Op::PULA, Op::TSTA, Op::BEQ, 0x02, Op::EORA_IMM, 0x80, Op::PSHA});
}
void booleanAnd(CodeGen& g) {
  code(g, {Op::PULA, Op::TSX, Op::ANDA_IDX, 0x00, Op::STAA_IDX, 0x00});
}
void booleanOr(CodeGen& g) {
  code(g, {Op::PULA, Op::TSX, Op::ORAA_IDX, 0x00, Op::STAA_IDX, 0x00});
}
void booleanNot(CodeGen& g) {
  code(g, {Op::PULA, Op::COMA, Op::ANDA_IMM, 0x01, Op::PSHA});
}
// The zero lands at the lower address and becomes the high byte: 0xC8 turns into 0x00C8.
void widen(CodeGen& g) { code(g, {Op::CLRB, Op::PSHB}); }
void narrow(CodeGen& g) { putOp(g, Op::PULA); }
void charToString(CodeGen& g) { code(g, {Op::LDAA_IMM, 0x01, Op::PSHA}); }

// The operands are removed after the subtraction because PULX leaves the flags alone for the
// caller's branch.
void compareIntegers(CodeGen& g) {
  code(g, {Op::TSX, Op::LDD_IDX, 0x02, Op::SUBD_IDX, 0x00});
  popX(g);
  popX(g);
}

void compareBytes(CodeGen& g) {
  code(g, {Op::TSX, Op::LDAA_IDX, 0x01, Op::SUBA_IDX, 0x00});
  popX(g);
}

void setEquality(CodeGen& g, bool equal) {
  pushWordConstant(g, 32);
  callRuntime(g, Rt::CompareBlock);
  code(g, {equal ? Op::BEQ : Op::BNE, 0x03, Op::CLRA, Op::BRA, 0x02,
           Op::LDAA_IMM, 0x01, Op::PSHA});
}

// PULB sets no flags, hence the TSTB.
void testBoolean(CodeGen& g) { code(g, {Op::PULB, Op::TSTB}); }
