// The operand reader's common case, a number or a name standing alone,
// inline for the instruction and pseudo-opcode code; the rest of the
// expression syntax is in operands.cpp.
#pragma once
#include <cstdint>

#include "translators/assembler/asm_run.h"

// Character classes of the operand reader.
constexpr uint8_t kNameStart = 1, kNameChar = 2, kDigit = 4;

struct OperandChars {
  uint8_t cls[256] = {};
  int8_t hex[256];
  bool isOperator[256] = {};  // + - * /: the expression goes on
  constexpr OperandChars() : hex() {
    for (int c = 0; c < 256; ++c) {
      bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      bool digit = c >= '0' && c <= '9';
      cls[c] = static_cast<uint8_t>(
          (letter || c == '@' ? kNameStart : 0) |
          (letter || digit || c == '@' || c == '_' ? kNameChar : 0) |
          (digit ? kDigit : 0));
      hex[c] = static_cast<int8_t>(hexDigitValue(static_cast<uint8_t>(c)));
      isOperator[c] = c == '+' || c == '-' || c == '*' || c == '/';
    }
  }
};
inline constexpr OperandChars kOperandChars;

inline bool isDigit(uint8_t c) { return kOperandChars.cls[c] & kDigit; }

// operands.cpp: a factor that is neither hexadecimal nor decimal (%, a
// character constant or a name), and what follows the first factor v of
// an expression when an operator stands after it.
uint16_t readOtherFactor(AsmRun& a, Operand& o, bool& known);
uint16_t continueExpression(AsmRun& a, Operand& o, uint16_t v);

// One factor, from its first character (no blank, no line end) on;
// `known` is cleared when it is a name not yet defined.
[[gnu::always_inline]] inline uint16_t readFactor(AsmRun& a, Operand& o,
                                                  bool& known) {
  known = true;
  uint8_t c = a.r.ch;
  uint16_t v = 0;
  if (c == '$') {
    // The digits are read from the character after the '$' on; only a
    // line end or text end there goes through next() first.
    Ahead t = ahead(a);
    const uint8_t* q = t.at;
    if (*q == kCr || *q == 0) {
      next(a);
      if (a.r.ch == kCr) return 0;
      t = ahead(a);
      q = here(t);
    }
    for (int d; (d = kOperandChars.hex[*q]) >= 0; ++q)
      v = static_cast<uint16_t>(v << 4 | d);
    advanceTo(a, t, q);
  } else if (isDigit(c)) {
    Ahead t = ahead(a);
    const uint8_t* q = here(t);
    for (; isDigit(*q); ++q) v = static_cast<uint16_t>(v * 10 + (*q - '0'));
    advanceTo(a, t, q);
  } else {
    v = readOtherFactor(a, o, known);
  }
  return v;
}

// Reads one operand into o, which starts out as a fresh Operand. (Filled
// in place rather than returned: copying the small record out of memory
// just written byte by byte stalls the processor on every operand.)
[[gnu::always_inline]] inline void readOperandInto(AsmRun& a, Operand& o) {
  skipBlanks(a);
  uint8_t c = a.r.ch;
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
  if (kOperandChars.isOperator[a.r.ch]) v = continueExpression(a, o, v);
  o.value = v;
  o.word = o.forward || v > 255;
}
