// Operands and expressions: numbers, character constants, names, the line
// address "*", and + - * / from left to right (* and / first).
#include <algorithm>

#include "translators/assembler/asm_run.h"

namespace {

// Character classes of the operand reader.
constexpr uint8_t kNameStart = 1, kNameChar = 2, kDigit = 4;

struct CharTables {
  uint8_t cls[256] = {};
  int8_t hex[256];
  constexpr CharTables() : hex() {
    for (int c = 0; c < 256; ++c) {
      bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      bool digit = c >= '0' && c <= '9';
      cls[c] = static_cast<uint8_t>(
          (letter || c == '@' ? kNameStart : 0) |
          (letter || digit || c == '@' || c == '_' ? kNameChar : 0) |
          (digit ? kDigit : 0));
      hex[c] = digit                  ? static_cast<int8_t>(c - '0')
               : c >= 'A' && c <= 'F' ? static_cast<int8_t>(c - 'A' + 10)
               : c >= 'a' && c <= 'f' ? static_cast<int8_t>(c - 'a' + 10)
                                      : int8_t{-1};
    }
  }
};
constexpr CharTables kChars;

bool isDigit(uint8_t c) { return kChars.cls[c] & kDigit; }

[[gnu::noinline]] uint16_t readName(AsmRun& a, Operand& o, bool& known) {
  if (a.ch == '<') next(a);
  uint8_t c = static_cast<uint8_t>(a.ch);
  if (!(kChars.cls[c] & kNameStart)) {
    fail(a, "Operand nicht erlaubt");
    return 0;
  }
  // The name packed as the name table does (first 9 characters).
  NameKey key;
  size_t n = 0;
  const uint8_t* q = here(a);
  for (; kChars.cls[*q] & kNameChar; ++q, ++n) {
    uint64_t u = upper(*q);
    if (n < 8)
      key.low |= u << (8 * n);
    else if (n == 8)
      key.high = static_cast<uint16_t>(u);
  }
  if (n > kNameLength) n = kNameLength;
  advanceTo(a, q);
  c = static_cast<uint8_t>(a.ch);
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
    for (size_t i = 0; i < n; ++i)
      o.forwardText[i] =
          static_cast<char>(i < 8 ? key.low >> (8 * i) : key.high & 0xFF);
    o.forwardLength = static_cast<uint8_t>(n);
  }
  return 0;
}

// The characters that continue an expression after a factor.
struct OperatorTable {
  bool of[256];
  constexpr OperatorTable() : of() {
    of['+'] = of['-'] = of['*'] = of['/'] = true;
  }
};
constexpr OperatorTable kOperator;

// One factor, from its first character (no blank, no line end) on;
// `known` is cleared when it is a name not yet defined.
[[gnu::always_inline]] inline uint16_t readFactor(AsmRun& a, Operand& o,
                                                  bool& known) {
  known = true;
  uint8_t c = a.ch;
  uint16_t v = 0;
  if (c == '$') {
    // The digits are read from the character after the '$' on; only a
    // line end or text end there goes through next() first.
    const uint8_t* q = a.p;
    if (!kPlain.of[*q]) {
      next(a);
      if (a.ch == kCr) return 0;
      q = here(a);
    }
    for (int d; (d = kChars.hex[*q]) >= 0; ++q)
      v = static_cast<uint16_t>(v << 4 | d);
    advanceTo(a, q);
  } else if (isDigit(c)) {
    const uint8_t* q = here(a);
    for (; isDigit(*q); ++q) v = static_cast<uint16_t>(v * 10 + (*q - '0'));
    advanceTo(a, q);
  } else if (c == '%') {
    next(a);
    if (a.ch == kCr) return 0;
    const uint8_t* q = here(a);
    for (; *q == '0' || *q == '1'; ++q)
      v = static_cast<uint16_t>(v << 1 | (*q - '0'));
    advanceTo(a, q);
  } else if (c == '\'') {
    next(a);
    // A quote at the line end takes no character: the line end must not
    // be swallowed into the constant.
    if (a.ch == kCr) {
      fail(a, "Rechenausdruck oder Operand fehlerhaft");
      return 0;
    }
    v = a.ch;
    next(a);
    if (a.ch == '\'') next(a);
  } else {
    v = readName(a, o, known);
  }
  return v;
}

// A factor after an operator: blanks may stand in front of it, and the
// end of the text is an error.
uint16_t readNextFactor(AsmRun& a, Operand& o, bool& known) {
  skipBlanks(a);
  if (a.ch == kCr && a.textEnded) {
    known = true;
    fail(a, "Rechenausdruck oder Operand fehlerhaft");
    return 0;
  }
  return readFactor(a, o, known);
}

// The factors after the first one of a product, whose value is v.
uint16_t continueProduct(AsmRun& a, Operand& o, uint16_t v) {
  bool known;
  while (a.ch == '*' || a.ch == '/') {
    bool times = a.ch == '*';
    o.withOperator = true;
    next(a);
    uint16_t w = readNextFactor(a, o, known);
    if (times) {
      v = static_cast<uint16_t>(v * w);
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

// What follows the first factor v of an expression: more factors of its
// product, then further products added or taken away, left to right.
[[gnu::noinline]] uint16_t continueExpression(AsmRun& a, Operand& o,
                                              uint16_t v) {
  v = continueProduct(a, o, v);
  while (a.ch == '+' || a.ch == '-') {
    bool plus = a.ch == '+';
    o.withOperator = true;
    next(a);
    bool known;
    uint16_t w = continueProduct(a, o, readNextFactor(a, o, known));
    v = static_cast<uint16_t>(plus ? v + w : v - w);
  }
  return v;
}

}  // namespace

void readOperandInto(AsmRun& a, Operand& o) {
  skipBlanks(a);
  uint8_t c = a.ch;
  if (c == ',') {
    o.value = 0;
    o.word = false;
    return;
  }
  if (c == '*') {
    next(a);
    o.value = a.lineAddr;
    return;
  }
  if (c == kCr) {
    fail(a, "Operand fehlt");
    return;
  }
  // Most operands are a single number or name: the rest of the
  // expression is read only when an operator follows.
  bool known;
  uint16_t v = readFactor(a, o, known);
  if (kOperator.of[static_cast<uint8_t>(a.ch)]) v = continueExpression(a, o, v);
  o.value = v;
  o.word = o.forward || v > 255;
}

void forwardReference(AsmRun& a, const Operand& o, uint8_t kind) {
  if (!o.forward) return;
  if (o.withOperator) {
    fail(a, "kein Rechenausdruck mit unbekanntem Label erlaubt");
    return;
  }
  syncImage(a);
  makeFixup(a.fixups, o.forwardName(), a.loc, kind, a.img);
}
