// Operands and expressions: numbers, character constants, names, the line
// address "*", and + - * / from left to right (* and / first).
#include "translators/assembler/operands.h"

#include <algorithm>

namespace {

uint16_t readName(AsmRun& a, Operand& o, bool& known) {
  if (a.r.ch == '<') next(a);
  uint8_t c = a.r.ch;
  if (!(kOperandChars.cls[c] & kNameStart)) {
    fail(a, "Operand nicht erlaubt");
    return 0;
  }
  // The name packed as the name table does (first 9 characters).
  Ahead t = ahead(a);
  const uint8_t* s = here(t);
  const uint8_t* q = s + 1;
  while (kOperandChars.cls[*q] & kNameChar) ++q;
  size_t n = static_cast<size_t>(q - s);
  NameKey key = wordKey(s, n);
  if (n > kNameLength) n = kNameLength;
  advanceTo(a, t, q);
  c = a.r.ch;
  if (a.mode == AsmMode::basicBlock && (c == '$' || c == '%' || c == ':')) {
    // A Basic type mark belongs to the name (in place of a ninth letter).
    if (n == kNameLength) {
      key.high = c;
    } else {
      if (n < 8)
        key.low |= uint64_t{c} << (8 * n);
      else
        key.high = c;
      ++n;
    }
    next(a);
  }
  key.high = static_cast<uint16_t>((key.high & 0xFF) | n << 8);
  if (const NameEntry* found = findName(a.labels, key)) return found->value;
  known = false;
  if (!o.forward) {
    o.forward = true;
    o.forwardKey = key;
  }
  return 0;
}

// A factor after an operator: blanks may stand in front of it, and the
// end of the text is an error.
uint16_t readNextFactor(AsmRun& a, Operand& o, bool& known) {
  skipBlanks(a);
  if (a.r.ch == kCr && a.textEnded) {
    known = true;
    fail(a, "Rechenausdruck oder Operand fehlerhaft");
    return 0;
  }
  return readFactor(a, o, known);
}

// The factors after the first one of a product, whose value is v.
uint16_t continueProduct(AsmRun& a, Operand& o, uint16_t v) {
  bool known;
  while (a.r.ch == '*' || a.r.ch == '/') {
    bool times = a.r.ch == '*';
    o.withOperator = true;
    next(a);
    uint16_t w = readNextFactor(a, o, known);
    if (times) {
      v = static_cast<uint16_t>(uint32_t{v} * w);  // int would overflow
    } else if (w == 0) {
      if (known) fail(a, "Division durch 0 verboten");
      v = 0;
    } else {
      int32_t q = static_cast<int16_t>(v) / static_cast<int32_t>(w);
      v = static_cast<uint16_t>(q);
    }
  }
  return v;
}

}  // namespace

uint16_t readOtherFactor(AsmRun& a, Operand& o, bool& known) {
  uint8_t c = a.r.ch;
  uint16_t v = 0;
  if (c == '%') {
    next(a);
    if (a.r.ch == kCr) return 0;
    Ahead t = ahead(a);
    const uint8_t* q = here(t);
    for (; *q == '0' || *q == '1'; ++q)
      v = static_cast<uint16_t>(v << 1 | (*q - '0'));
    advanceTo(a, t, q);
  } else if (c == '\'') {
    next(a);
    // A quote at the line end takes no character: the line end must not
    // be swallowed into the constant.
    if (a.r.ch == kCr) {
      fail(a, "Rechenausdruck oder Operand fehlerhaft");
      return 0;
    }
    v = a.r.ch;
    next(a);
    if (a.r.ch == '\'') next(a);
  } else {
    v = readName(a, o, known);
  }
  return v;
}

// More factors of the first product, then further products added or
// taken away, left to right.
uint16_t continueExpression(AsmRun& a, Operand& o, uint16_t v) {
  v = continueProduct(a, o, v);
  while (a.r.ch == '+' || a.r.ch == '-') {
    bool plus = a.r.ch == '+';
    o.withOperator = true;
    next(a);
    bool known;
    uint16_t w = continueProduct(a, o, readNextFactor(a, o, known));
    v = static_cast<uint16_t>(plus ? v + w : v - w);
  }
  return v;
}

void makeForwardFixup(AsmRun& a, const Operand& o, uint8_t kind) {
  if (o.withOperator) {
    fail(a, "kein Rechenausdruck mit unbekanntem Label erlaubt");
    return;
  }
  makeFixup(a.fixups, o.forwardKey, a.loc, kind, a.img);
}
