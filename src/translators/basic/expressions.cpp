// Integer, real and string expressions and the conditions of IF, WHILE
// and UNTIL, compiled straight into code for the board's stack.
#include "translators/basic/basic_run.h"
#include "translators/common/real_format.h"

namespace {

bool isComparison(uint8_t t) { return t >= Tok::Equal && t <= Tok::GreaterEq; }

// The branches taken on =, <>, <, <=, >, >=.
Op numberBranch(uint8_t op) {
  static constexpr Op k[] = {Op::BEQ, Op::BNE, Op::BLT,
                             Op::BLE, Op::BGT, Op::BGE};
  return k[op - Tok::Equal];
}
Op stringBranch(uint8_t op) {
  static constexpr Op k[] = {Op::BEQ, Op::BNE, Op::BCS,
                             Op::BLS, Op::BGT, Op::BGE};
  return k[op - Tok::Equal];
}

// The value of a real on the stack as two pushed constants.
void pushReal(BasicRun& b, double v) {
  TargetReal t = realToTarget(v);
  pushConstant(b, static_cast<uint16_t>(t[2] << 8 | t[3]));
  pushConstant(b, static_cast<uint16_t>(t[0] << 8 | t[1]));
}

// A number that a leading minus may negate at compile time.
void integerNumber(BasicRun& b, bool negate) {
  double v = negate ? -b.number : b.number;
  if (v < -32768 || v > 65535) basicError(b, "Integerzahl zu gro\xE1");
  b.constantFrom = b.loc;
  b.constantValue = static_cast<int16_t>(static_cast<int32_t>(v));
  pushConstant(b, static_cast<uint16_t>(b.constantValue));
  b.constantTo = b.loc;
  nextToken(b);
}

// Fetches the element whose address is on the stack.
void fetchElement(BasicRun& b, uint8_t kind) {
  if (kind == Tok::StringName) {
    callEntry(b, Rt::LoadString);
    return;
  }
  popX(b);
  if (kind == Tok::IntName)
    emitCode(b, {Op::LDX_IDX, 0x00});
  else
    emitCode(b, {Op::LDD_IDX, 0x02, Op::LDX_IDX, 0x00, Op::PSHB, Op::PSHA});
  pushX(b);
}

void integerFactor(BasicRun& b, bool negateNumber, bool& negated) {
  BasicNesting n(b);
  switch (b.token) {
    case Tok::IntNumber:
      integerNumber(b, negateNumber);
      negated = negateNumber;
      break;
    case Tok::IntName:
      pushVariableValue(b);
      break;
    case Tok::RealName:
      pushVariableValue(b);
      callEntry(b, Rt::Trunc);
      break;
    case Tok::StringName:
      basicError(b, "Stringvariable verboten");
      break;
    case Tok::LParen:
      nextToken(b);
      integerRelation(b);
      expectRParen(b);
      break;
    case Tok::Not: {
      nextToken(b);
      bool unused = false;
      integerFactor(b, false, unused);
      callEntry(b, Rt::IntegerTruth);
      popX(b);
      emitCode(b, {Op::XGDX, Op::EORB_IMM, 0x01, Op::XGDX});
      pushX(b);
      break;
    }
    case Tok::Minus: {
      nextToken(b);
      bool unused = false;
      integerFactor(b, false, unused);
      popX(b);
      emitCode(b, kNegateX);
      pushX(b);
      break;
    }
    default:
      integerFunction(b);
  }
}

void integerTerm(BasicRun& b, bool negateNumber, bool& negated) {
  integerFactor(b, negateNumber, negated);
  bool unused = false;
  while (ok(b)) {
    uint8_t op = b.token;
    if (op == Tok::And) {
      callEntry(b, Rt::IntegerTruth);
      nextToken(b);
      integerFactor(b, false, unused);
      callEntry(b, Rt::IntegerTruth);
      popX(b);
      emitCode(b, {Op::XGDX, Op::TSX, Op::ANDB_IDX, 0x01, Op::STAB_IDX, 0x01});
    } else if (op == Tok::Times || op == Tok::Slash || op == Tok::Div ||
               op == Tok::Mod) {
      nextToken(b);
      integerFactor(b, false, unused);
      callEntry(b, op == Tok::Times ? Rt::Mul
                   : op == Tok::Mod ? Rt::Mod
                                    : Rt::Div);
    } else {
      break;
    }
  }
}

void realFactor(BasicRun& b, bool negateNumber, bool& negated) {
  BasicNesting n(b);
  switch (b.token) {
    case Tok::IntNumber:
    case Tok::RealNumber:
      pushReal(b, negateNumber ? -b.number : b.number);
      negated = negateNumber;
      nextToken(b);
      break;
    case Tok::RealName:
      pushVariableValue(b);
      break;
    case Tok::IntName:
      pushVariableValue(b);
      callEntry(b, Rt::Float);
      break;
    case Tok::StringName:
      basicError(b, "Stringvariable verboten");
      break;
    case Tok::LParen:
      nextToken(b);
      realExpression(b);
      expectRParen(b);
      break;
    case Tok::Not: {
      nextToken(b);
      bool unused = false;
      realFactor(b, false, unused);
      emitCode(b, {Op::TSX,  Op::TST_IDX, 0x00,        Op::BEQ, 0x06,
                   Op::CLRA, Op::CLRB,    Op::STD_IDX, 0x00,    Op::BRA,
                   0x08,     Op::LDD_IMM, 0x40,        0x00,    Op::STD_IDX,
                   0x00,     Op::LDD_IMM, 0x00,        0x01,    Op::STD_IDX,
                   0x02});
      break;
    }
    default:
      realFunction(b);
  }
}

void realTerm(BasicRun& b, bool negateNumber, bool& negated) {
  realFactor(b, negateNumber, negated);
  bool unused = false;
  while (ok(b)) {
    uint8_t op = b.token;
    if (op == Tok::Times || op == Tok::Slash || op == Tok::Div) {
      nextToken(b);
      realFactor(b, false, unused);
      callEntry(b, op == Tok::Times ? Rt::RealMul : Rt::RealDiv);
    } else if (op == Tok::Mod) {
      callEntry(b, Rt::Trunc);
      nextToken(b);
      realFactor(b, false, unused);
      callEntry(b, Rt::Trunc);
      callEntry(b, Rt::Mod);
      callEntry(b, Rt::Float);
    } else if (op == Tok::And) {
      nextToken(b);
      realFactor(b, false, unused);
      popX(b);
      emitCode(b, {Op::XGDX});
      popX(b);
      emitCode(b, {Op::TSX,     Op::ANDA_IDX, 0x00, Op::BNE,     0x05,
                   Op::CLRB,    Op::STD_IDX,  0x00, Op::BRA,     0x08,
                   Op::LDD_IMM, 0x40,         0x00, Op::STD_IDX, 0x00,
                   Op::LDD_IMM, 0x00,         0x01, Op::STD_IDX, 0x02});
    } else {
      break;
    }
  }
}

void stringFactor(BasicRun& b) {
  BasicNesting n(b);
  switch (b.token) {
    case Tok::LParen:
      nextToken(b);
      stringExpression(b);
      expectRParen(b);
      break;
    case Tok::Quote:
      stringLiteral(b);
      break;
    case Tok::StringName:
      pushVariableValue(b);
      break;
    default:
      if (b.token >= Tok::ChrS && b.token <= Tok::MidS)
        stringFunction(b);
      else
        basicError(b, "String erwartet");
  }
}

void stringComparison(BasicRun& b) {
  stringExpression(b);
  uint8_t op = b.token;
  if (!isComparison(op)) {
    basicError(b, "Vergleichsoperator erwartet");
    return;
  }
  nextToken(b);
  stringExpression(b);
  callEntry(b, Rt::StringCompare);
  emitCode(b, {stringBranch(op), 0x05, Op::LDX_IMM, 0x00, 0x00, Op::BRA, 0x03,
               Op::LDX_IMM, 0x00, 0x01});
  pushX(b);
}

void simpleCondition(BasicRun& b) {
  BasicNesting n(b);
  uint8_t t = b.token;
  if (t == Tok::LParen) {
    nextToken(b);
    condition(b);
    expectRParen(b);
  } else if (t == Tok::Not) {
    nextToken(b);
    simpleCondition(b);
    popX(b);
    emitCode(b, {Op::XGDX, Op::EORB_IMM, 0x01, Op::XGDX});
    pushX(b);
  } else if (t == Tok::StringName || t == Tok::Quote ||
             (t >= Tok::ChrS && t <= Tok::MidS)) {
    stringComparison(b);
  } else if (t == Tok::IntName || t == Tok::RealName || t == Tok::IntNumber ||
             t == Tok::RealNumber || (t >= Tok::Sin && t <= Tok::Wpeek)) {
    realRelation(b);
    callEntry(b, Rt::RealTruth);
  } else {
    basicError(b, "Bedingung erwartet");
  }
}

// Skips a leading sign; true for a minus.
bool leadingMinus(BasicRun& b) {
  uint8_t t = b.token;
  if (t == Tok::Plus || t == Tok::Minus) nextToken(b);
  return t == Tok::Minus;
}

// AND or OR of two truth values on the stack (ANDB or ORAB 1,X).
void combineTruth(BasicRun& b, Op combine) {
  popX(b);
  emitCode(b, {Op::XGDX, Op::TSX, combine, 0x01, Op::STAB_IDX, 0x01});
}

void andCondition(BasicRun& b) {
  simpleCondition(b);
  while (b.token == Tok::And && ok(b)) {
    nextToken(b);
    simpleCondition(b);
    combineTruth(b, Op::ANDB_IDX);
  }
}

}  // namespace

void integerExpression(BasicRun& b) {
  bool minus = leadingMinus(b);
  bool negated = false, unused = false;
  integerTerm(b, minus, negated);
  if (minus && !negated) {
    popX(b);
    emitCode(b, kNegateX);
    pushX(b);
  }
  while (ok(b)) {
    uint8_t op = b.token;
    if (op == Tok::Plus) {
      nextToken(b);
      integerTerm(b, false, unused);
      popX(b);
      emitCode(b, {Op::XGDX, Op::TSX, Op::ADDD_IDX, 0x00, Op::STD_IDX, 0x00});
    } else if (op == Tok::Minus) {
      nextToken(b);
      integerTerm(b, false, unused);
      emitCode(b, {Op::TSX, Op::LDD_IDX, 0x02, Op::SUBD_IDX, 0x00, Op::STD_IDX,
                   0x02});
      popX(b);
    } else if (op == Tok::Or) {
      callEntry(b, Rt::IntegerTruth);
      nextToken(b);
      integerTerm(b, false, unused);
      callEntry(b, Rt::IntegerTruth);
      popX(b);
      emitCode(b, {Op::XGDX, Op::TSX, Op::ORAB_IDX, 0x01, Op::STAB_IDX, 0x01});
    } else {
      break;
    }
  }
}

void integerRelation(BasicRun& b) {
  integerExpression(b);
  uint8_t op = b.token;
  if (!isComparison(op) || !ok(b)) return;
  nextToken(b);
  integerExpression(b);
  emitCode(b, {Op::TSX, Op::LDD_IDX, 0x02, Op::CPD_IDX, 0x00, numberBranch(op),
               0x04, Op::CLRA, Op::CLRB, Op::BRA, 0x03, Op::LDD_IMM, 0x00, 0x01,
               Op::STD_IDX, 0x02});
  popX(b);
}

void realExpression(BasicRun& b) {
  bool minus = leadingMinus(b);
  bool negated = false, unused = false;
  realTerm(b, minus, negated);
  if (minus && !negated) {
    popX(b);
    emitCode(b,
             {Op::XGDX, Op::TSTA, Op::BEQ, 0x02, Op::EORA_IMM, 0x80, Op::XGDX});
    pushX(b);
  }
  while (ok(b)) {
    uint8_t op = b.token;
    if (op == Tok::Plus || op == Tok::Minus) {
      nextToken(b);
      realTerm(b, false, unused);
      callEntry(b, op == Tok::Plus ? Rt::RealAdd : Rt::RealSub);
    } else if (op == Tok::Or) {
      nextToken(b);
      realTerm(b, false, unused);
      emitCode(b, {Op::TSX, Op::LDAA_IDX, 0x00,     Op::ORAA_IDX, 0x04,
                   Op::BNE, 0x06,         Op::CLRA, Op::CLRB,     Op::STD_IDX,
                   0x04,    Op::BRA,      0x08,     Op::LDD_IMM,  0x40,
                   0x00,    Op::STD_IDX,  0x04,     Op::LDD_IMM,  0x00,
                   0x01,    Op::STD_IDX,  0x06,     Op::PULX,     Op::PULX});
    } else {
      break;
    }
  }
}

void realRelation(BasicRun& b) {
  realExpression(b);
  uint8_t op = b.token;
  if (!isComparison(op) || !ok(b)) return;
  nextToken(b);
  realExpression(b);
  callEntry(b, Rt::RealCompare);
  emitCode(b,
           {numberBranch(op), 0x06, Op::LDX_IMM, 0x00, 0x00, Op::PSHX, Op::BRA,
            0x07, Op::LDX_IMM, 0x00, 0x01, Op::PSHX, Op::LDX_IMM, 0x40, 0x00});
  pushX(b);
}

void stringExpression(BasicRun& b) {
  stringFactor(b);
  while (b.token == Tok::Plus && ok(b)) {
    nextToken(b);
    stringFactor(b);
    callEntry(b, Rt::Concat);
  }
}

void condition(BasicRun& b) {
  andCondition(b);
  while (b.token == Tok::Or && ok(b)) {
    nextToken(b);
    andCondition(b);
    combineTruth(b, Op::ORAB_IDX);
  }
}

void pushVariableValue(BasicRun& b) {
  std::string name = b.ident;
  uint8_t kind = b.token;
  if (kind == Tok::RealName) {
    if (b.inDef && name == b.defParameterName) {
      pushRealCell(b, b.defParameter);
      nextToken(b);
      return;
    }
    const NameEntry* e = findName(b.names, name);
    if (e && e->kind == kKindDefFunction) {
      defCall(b, e->value);
      return;
    }
  }
  BasicVariable v = findOrCreateVariable(b, name, kind);
  nextToken(b);
  if (!ok(b)) return;
  if (b.token == Tok::LParen) {
    elementAddress(b, v);
    fetchElement(b, kind);
    return;
  }
  if (v.array) basicError(b, "( erwartet");
  if (kind == Tok::IntName) {
    pushCell(b, v.address);
  } else if (kind == Tok::RealName) {
    pushRealCell(b, v.address);
  } else {
    pushConstant(b, v.address);
    callEntry(b, Rt::LoadString);
  }
}

uint8_t pushVariableAddress(BasicRun& b) {
  BasicVariable v = findOrCreateVariable(b, b.ident, b.token);
  nextToken(b);
  if (!ok(b)) return 0;
  if (b.token == Tok::LParen) {
    elementAddress(b, v);
  } else {
    if (v.array) basicError(b, "( erwartet");
    pushConstant(b, v.address);
  }
  return v.capacity;
}

namespace {

// The index on the stack, scaled by the element size into D.
void scaledIndexIntoD(BasicRun& b, uint16_t size) {
  integerExpression(b);
  if (size == 2 || size == 4) {
    popX(b);
    emitCode(b, {Op::XGDX, Op::ASLD});
    if (size == 4) emitCode(b, {Op::ASLD});
  } else {
    pushConstant(b, size);
    callEntry(b, Rt::Mul);
    emitCode(b, {Op::PULX, Op::XGDX});
  }
}

}  // namespace

void elementAddress(BasicRun& b, const BasicVariable& v) {
  const ArrayEntry* a = v.array;
  if (!a) {
    basicError(b, "\"(\" verboten");
    return;
  }
  BasicNesting n(b);
  nextToken(b);
  uint16_t size = a->elementSize, base = v.address;
  uint16_t b2 = static_cast<uint16_t>(a->bound2 + 1);
  uint16_t b3 = static_cast<uint16_t>(a->bound3 + 1);
  if (a->dimensions == 1) {
    integerExpression(b);
    if (size == 2 || size == 4) {
      popX(b);
      emitCode(b, {Op::XGDX, Op::ASLD});
      if (size == 4) emitCode(b, {Op::ASLD});
      emitCode(b, {Op::ADDD_IMM});
      emitWord(b, base);
      emitCode(b, {Op::XGDX});
      pushX(b);
    } else {
      pushConstant(b, size);
      callEntry(b, Rt::Mul);
      emitCode(b, {Op::TSX, Op::LDD_IMM});
      emitWord(b, base);
      emitCode(b, {Op::ADDD_IDX, 0x00, Op::STD_IDX, 0x00});
    }
  } else if (a->dimensions == 2) {
    pushConstant(b, static_cast<uint16_t>(uint32_t{b2} * size));
    integerRelation(b);
    callEntry(b, Rt::Mul);
    expectComma(b);
    scaledIndexIntoD(b, size);
    emitCode(b, {Op::TSX, Op::ADDD_IDX, 0x00, Op::ADDD_IMM});
    emitWord(b, base);
    emitCode(b, {Op::STD_IDX, 0x00});
  } else {
    pushConstant(b, static_cast<uint16_t>(uint32_t{b2} * b3 * size));
    integerRelation(b);
    callEntry(b, Rt::Mul);
    expectComma(b);
    pushConstant(b, static_cast<uint16_t>(uint32_t{b3} * size));
    integerRelation(b);
    callEntry(b, Rt::Mul);
    expectComma(b);
    scaledIndexIntoD(b, size);
    emitCode(b,
             {Op::TSX, Op::ADDD_IDX, 0x00, Op::ADDD_IDX, 0x02, Op::ADDD_IMM});
    emitWord(b, base);
    emitCode(b, {Op::STD_IDX, 0x02});
    popX(b);
  }
  if (b.token != Tok::RParen) basicError(b, "\")\" erwartet");
  nextToken(b);
}

void stringLiteral(BasicRun& b) {
  pushConstant(b, static_cast<uint16_t>(b.loc + 10));
  callEntry(b, Rt::LoadString);
  CodePosition over = jumpForward(b);
  std::string s = literalText(b);
  emit(b, static_cast<uint8_t>(s.size()));
  for (char c : s) emit(b, static_cast<uint8_t>(c));
  patchHere(b, over);
  nextToken(b);
}
