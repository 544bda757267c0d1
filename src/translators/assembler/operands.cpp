// Operands and expressions: numbers, character constants, names, the line
// address "*", and + - * / from left to right (* and / first).
#include "translators/assembler/asm_run.h"

namespace {

bool isLetter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

int hexValue(uint8_t c) {
  if (isDigit(c)) return c - '0';
  c = upper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint16_t readName(AsmRun& a, Operand& o, bool& known) {
  if (a.ch == '<') next(a);
  uint8_t c = a.ch;
  if (!isLetter(c) && c != '@') {
    fail(a, "Operand nicht erlaubt");
    return 0;
  }
  char name[kNameLength];
  size_t n = 0;
  const uint8_t* q = here(a);
  for (; q < a.lineEnd; ++q) {
    c = *q;
    if (!isLetter(c) && !isDigit(c) && c != '@' && c != '_') break;
    if (n < kNameLength) name[n++] = static_cast<char>(upper(c));
  }
  advanceTo(a, q);
  c = static_cast<uint8_t>(a.ch);
  if (a.mode == AsmMode::basicBlock && (c == '$' || c == '%' || c == ':')) {
    if (n == kNameLength)
      name[n - 1] = static_cast<char>(c);
    else
      name[n++] = static_cast<char>(c);
    next(a);
  }
  std::string_view key(name, n);
  if (const NameEntry* e = findName(a.labels, key)) return e->value;
  known = false;
  if (!o.forward) {
    o.forward = true;
    o.forwardName.assign(key);
  }
  return 0;
}

// One factor; `known` is cleared when it is a name not yet defined.
uint16_t readFactor(AsmRun& a, Operand& o, bool& known) {
  skipBlanks(a);
  known = true;
  uint8_t c = a.ch;
  if (c == kCr && a.textEnded) {
    fail(a, "Rechenausdruck oder Operand fehlerhaft");
    return 0;
  }
  uint16_t v = 0;
  if (c == '$') {
    next(a);
    if (a.ch == kCr) return 0;
    const uint8_t* q = here(a);
    for (int d; q < a.lineEnd && (d = hexValue(*q)) >= 0; ++q)
      v = static_cast<uint16_t>(v << 4 | d);
    advanceTo(a, q);
  } else if (c == '%') {
    next(a);
    if (a.ch == kCr) return 0;
    const uint8_t* q = here(a);
    for (; q < a.lineEnd && (*q == '0' || *q == '1'); ++q)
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
  } else if (isDigit(c)) {
    const uint8_t* q = here(a);
    for (; q < a.lineEnd && isDigit(*q); ++q)
      v = static_cast<uint16_t>(v * 10 + (*q - '0'));
    advanceTo(a, q);
  } else {
    v = readName(a, o, known);
  }
  return v;
}

uint16_t readProduct(AsmRun& a, Operand& o) {
  bool known;
  uint16_t v = readFactor(a, o, known);
  while (a.ch == '*' || a.ch == '/') {
    bool times = a.ch == '*';
    o.withOperator = true;
    next(a);
    uint16_t w = readFactor(a, o, known);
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

}  // namespace

Operand readOperand(AsmRun& a) {
  Operand o;
  skipBlanks(a);
  uint8_t c = a.ch;
  if (c == ',') {
    o.value = 0;
    o.word = false;
    return o;
  }
  if (c == '*') {
    next(a);
    o.value = a.lineAddr;
    return o;
  }
  if (c == kCr) {
    fail(a, "Operand fehlt");
    return o;
  }
  uint16_t v = readProduct(a, o);
  while (a.ch == '+' || a.ch == '-') {
    bool plus = a.ch == '+';
    o.withOperator = true;
    next(a);
    uint16_t w = readProduct(a, o);
    v = static_cast<uint16_t>(plus ? v + w : v - w);
  }
  o.value = v;
  o.word = o.forward || v > 255;
  return o;
}

void forwardReference(AsmRun& a, const Operand& o, uint8_t kind) {
  if (!o.forward) return;
  if (o.withOperator) {
    fail(a, "kein Rechenausdruck mit unbekanntem Label erlaubt");
    return;
  }
  makeFixup(a.fixups, o.forwardName, a.loc, kind, a.img);
}
