// The machine instruction classes: addressing mode choice and the bytes
// of each form.
#include "isa/op_names.h"
#include "translators/assembler/operands.h"

namespace {

// Prebyte of a form (0: none).
struct Prebytes {
  uint8_t immediate, direct, indexedX, indexedY;
};

Prebytes prebytesOf(const AsmRun& a, const Mnemonic& m) {
  switch (m.cls) {
    case AsmClass::yRegister:
      return {kPage2Prebyte, kPage2Prebyte, kPage3Prebyte, kPage2Prebyte};
    case AsmClass::cpd:
      return {kPage3Prebyte, kPage3Prebyte, kPage3Prebyte, kPage4Prebyte};
    case AsmClass::memory:
      return {0, 0, 0, kPage2Prebyte};
    default:
      return {0, 0, 0, a.yPrebyte};
  }
}

void emitPrebyte(AsmRun& a, uint8_t p) {
  if (p) emitCode(a, p);
}

// The offset byte of an indexed form, after its opcode.
void emitOffset(AsmRun& a, const Operand& o) {
  if (o.forward)
    forwardReference(a, o, kFixIndexed);
  else if (o.word)
    fail(a, "Adresse zu gross");
  emitOperandByte(a, o.value, o.forward);
}

// The comma of an indexed operand is current. Returns 'X' or 'Y', or 0
// after reporting a wrong index letter.
uint8_t readIndexLetter(AsmRun& a) {
  next(a);
  uint8_t c = asciiUpper(a.r.ch);
  if (c != 'X' && c != 'Y') {
    fail(a, "Indizierung falsch");
    return 0;
  }
  return c;
}

void relativeTarget(AsmRun& a) {
  Operand t;
  readOperandInto(a, t);
  if (t.forward) {
    forwardReference(a, t, kFixBranch);
    emitOperandByte(a, t.value, true);
    return;
  }
  int16_t d = static_cast<int16_t>(static_cast<uint16_t>(t.value - a.loc - 1));
  if (d < -128 || d > 126) fail(a, "Branch zu lang");
  emitOperandByte(a, static_cast<uint16_t>(d), false);
}

// #e, e, e,X and e,Y of the general, store, memory, Y-register and CPD
// classes.
void addressed(AsmRun& a, const Mnemonic& m) {
  Prebytes pre = prebytesOf(a, m);
  bool memory = m.cls == AsmClass::memory;
  skipBlanks(a);
  if (a.r.ch == '#') {
    if (m.cls == AsmClass::store || memory) {
      fail(a, "Kein Imm-Modus erlaubt");
      return;
    }
    if (m.flags & kNoImmediate) fail(a, "kein Imm-Modus erlaubt");
    next(a);
    Operand o;
    readOperandInto(a, o);
    emitPrebyte(a, pre.immediate);
    emitCode(a, m.base);
    if (m.flags & kWordImmediate) {
      forwardReference(a, o, kFixWord);
      emitOperandWord(a, o.value, o.forward);
    } else {
      forwardReference(a, o, kFixDirect);
      emitOperandByte(a, o.value, o.forward);
    }
    return;
  }
  Operand o;
  readOperandInto(a, o);
  if (a.r.ch == ',') {
    uint8_t index = readIndexLetter(a);
    if (!index) return;
    emitPrebyte(a, index == 'X' ? pre.indexedX : pre.indexedY);
    emitCode(a, memory ? m.base : m.base + 0x20);
    emitOffset(a, o);
    next(a);
  } else if (!o.word && !memory) {
    emitPrebyte(a, pre.direct);
    emitCode(a, m.base + 0x10);
    emitOperandByte(a, o.value, false);
  } else {
    emitPrebyte(a, pre.direct);
    emitCode(a, memory ? m.base + 0x10 : m.base + 0x30);
    forwardReference(a, o, kFixWord);
    emitOperandWord(a, o.value, o.forward);
  }
}

// BSET, BCLR, BRSET, BRCLR: address (direct or indexed), mask, and for
// the bit branches the target.
void bitOperation(AsmRun& a, const Mnemonic& m) {
  Operand addr;
  readOperandInto(a, addr);
  bool indexed = false;
  if (a.r.ch == ',') {
    next(a);
    uint8_t c = asciiUpper(a.r.ch);
    if (c == 'X' || c == 'Y') {
      indexed = true;
      if (c == 'Y') emitCode(a, kPage2Prebyte);
      // The indexed opcodes lie $08 above the direct ones for BSET and
      // BCLR ($1C, $1D) and $0C above them for BRSET and BRCLR ($1E, $1F).
      emitCode(a, m.base + (m.cls == AsmClass::bit ? 0x08 : 0x0C));
      emitOffset(a, addr);
      next(a);
      if (a.r.ch == ',') next(a);
    }
  }
  if (!indexed) {
    emitCode(a, m.base);
    if (addr.forward)
      forwardReference(a, addr, kFixDirect);
    else if (addr.word)
      fail(a, "Adresse zu gross");
    emitOperandByte(a, addr.value, addr.forward);
  }
  skipBlanks(a);
  if (a.r.ch == '#') next(a);
  Operand mask;
  readOperandInto(a, mask);
  if (mask.forward)
    forwardReference(a, mask, kFixDirect);
  else if (mask.word)
    fail(a, "Maske zu gross");
  emitOperandByte(a, mask.value, mask.forward);
  if (m.cls != AsmClass::bitBranch) return;
  if (a.r.ch == ' ' || a.r.ch == ',') next(a);
  relativeTarget(a);
}

}  // namespace

void assembleInstruction(AsmRun& a, const Mnemonic& m) {
  switch (m.cls) {
    case AsmClass::inherent:
    case AsmClass::inherent2:
      emitWithoutOperand(a, m);
      break;
    case AsmClass::general:
    case AsmClass::store:
    case AsmClass::memory:
    case AsmClass::yRegister:
    case AsmClass::cpd:
      if (m.flags & kYPrebyteCD) a.yPrebyte = kPage4Prebyte;
      addressed(a, m);
      break;
    case AsmClass::branch:
      emitCode(a, m.base);
      relativeTarget(a);
      break;
    case AsmClass::bit:
    case AsmClass::bitBranch:
      bitOperation(a, m);
      break;
    case AsmClass::breakpoint: {
      skipBlanks(a);
      if (a.r.ch != '#') {
        fail(a, "# erwartet");
        break;
      }
      next(a);
      Operand o;
      readOperandInto(a, o);
      emitCode(a, opcodeOf(Op::BKPT));
      forwardReference(a, o, kFixDirect);
      emitOperandByte(a, o.value, o.forward);
      break;
    }
    default:
      assemblePseudo(a, m);
      break;
  }
}
