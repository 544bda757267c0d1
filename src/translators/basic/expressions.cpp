// Integer, real and string expressions and the conditions of IF, WHILE
// and UNTIL, compiled straight into code for the board's stack.
#include "translators/basic/expressions.h"

#include "translators/basic/compiler.h"
#include "translators/common/real_format.h"

namespace {

// Compiles expressions in a single pass of recursive descent: no tree is built, and each level
// emits its operands' code first, then the operator that replaces their values on the board's
// stack. An integer or truth value takes one word there, a real two with the high word on top.
// Expressions call terms and terms call factors, which go back up for parentheses; conditions sit
// above the relations. Each routine starts with its first token current and ends with the token
// after its text current. Branch distances are written as byte counts, so a changed sequence needs
// them counted again.
bool isComparison(uint8_t t) { return t >= Tok::Equal && t <= Tok::GreaterEq; }

// The branches taken on =, <>, <, <=, >, >=.
Op numberBranch(uint8_t op) {
  // In the order of the token codes from Equal to GreaterEq, so the operator must have passed
  // isComparison. The branches are signed: the integer 65535 is held as -1 and compares below 0.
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
void pushReal(BasicCompiler& b, double v) {
  // The low word goes first so that the high word ends on top and the four bytes lie in order in
  // memory. The real 1 is pushed as $0001, then $4000.
  TargetReal t = realToTarget(v);
  pushConstant(b, static_cast<uint16_t>(t[2] << 8 | t[3]));
  pushConstant(b, static_cast<uint16_t>(t[0] << 8 | t[1]));
}

// A number that a leading minus may negate at compile time.
void integerNumber(BasicCompiler& b, bool negate) {
  double v = negate ? -b.sc.number : b.sc.number;
  // The upper limit admits unsigned words: 65535 passes and becomes $FFFF, the same word as -1.
  // The sign is applied before the check, so 40000 is accepted and -40000 is not.
  if (v < -32768 || v > 65535) basicError(b.sc, "Integerzahl zu gro\xE1");
  b.constantFrom = b.code.loc;
  b.constantValue = static_cast<int16_t>(static_cast<int32_t>(v));
  pushConstant(b, static_cast<uint16_t>(b.constantValue));
  b.constantTo = b.code.loc;
  nextToken(b.sc);
}

// Fetches the element whose address is on the stack.
void fetchElement(BasicCompiler& b, uint8_t kind) {
  if (kind == Tok::StringName) {
    callEntry(b, Rt::LoadString);
    return;
  }
  // When the PSHX of the address was the last byte emitted, popX just removes it and X still holds
  // the address. For a real the low word is fetched through D first, because LDX 0,X overwrites
  // the address.
  popX(b);
  if (kind == Tok::IntName)
    emitCode(b, {Op::LDX_IDX, 0x00});
  else
    emitCode(b, {Op::LDD_IDX, 0x02, Op::LDX_IDX, 0x00, Op::PSHB, Op::PSHA});
  pushX(b);
}

// `negated` reports that a leading minus went into a number constant. It stays false for any other
// operand, and integerExpression then negates the finished term.
void integerFactor(BasicCompiler& b, bool negateNumber, bool& negated) {
  BasicNesting n(b);
  switch (b.sc.token) {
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
      basicError(b.sc, "Stringvariable verboten");
      break;
    case Tok::LParen:
      nextToken(b.sc);
      // A relation, so a comparison in parentheses is a value: (A=3)*5 gives 5 or 0.
      integerRelation(b);
      expectRParen(b.sc);
      break;
    case Tok::Not: {
      nextToken(b.sc);
      bool unused = false;
      integerFactor(b, false, unused);
      // EORB flips bit 0 alone, so the operand has to be reduced to 0 or 1 first; NOT 2 would
      // otherwise come out as 3.
      callEntry(b, Rt::IntegerTruth);
      popX(b);
      emitCode(b, {Op::XGDX, Op::EORB_IMM, 0x01, Op::XGDX});
      pushX(b);
      break;
    }
    // Reached by a minus after an operator, as in A*-3. A sign at the start of an expression is
    // taken by integerExpression and does not arrive here.
    case Tok::Minus: {
      nextToken(b.sc);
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

void integerTerm(BasicCompiler& b, bool negateNumber, bool& negated) {
  integerFactor(b, negateNumber, negated);
  bool unused = false;
  while (ok(b.sc)) {
    uint8_t op = b.sc.token;
    if (op == Tok::And) {
      // The left operand is normalized now, while it is on top of the stack; the right operand's
      // code will cover it.
      callEntry(b, Rt::IntegerTruth);
      nextToken(b.sc);
      integerFactor(b, false, unused);
      callEntry(b, Rt::IntegerTruth);
      popX(b);
      // TSX points X at the left operand once the right one is in D. Just the low bytes are
      // combined, which is enough because both are truth values by then.
      emitCode(b, {Op::XGDX, Op::TSX, Op::ANDB_IDX, 0x01, Op::STAB_IDX, 0x01});
    } else if (op == Tok::Times || op == Tok::Slash || op == Tok::Div ||
               op == Tok::Mod) {
      nextToken(b.sc);
      integerFactor(b, false, unused);
      callEntry(b, op == Tok::Times ? Rt::Mul
                   : op == Tok::Mod ? Rt::Mod
                                    : Rt::Div);
    } else {
      break;
    }
  }
}

void realFactor(BasicCompiler& b, bool negateNumber, bool& negated) {
  BasicNesting n(b);
  switch (b.sc.token) {
    case Tok::IntNumber:
    case Tok::RealNumber:
      // An integer literal is converted at compile time, so it needs no Float call as an integer
      // variable does.
      pushReal(b, negateNumber ? -b.sc.number : b.sc.number);
      negated = negateNumber;
      nextToken(b.sc);
      break;
    case Tok::RealName:
      pushVariableValue(b);
      break;
    case Tok::IntName:
      pushVariableValue(b);
      callEntry(b, Rt::Float);
      break;
    case Tok::StringName:
      basicError(b.sc, "Stringvariable verboten");
      break;
    case Tok::LParen:
      nextToken(b.sc);
      // An expression and not a relation: a comparison inside real parentheses ends in the missing
      // \")\" error, unlike in integerFactor.
      realExpression(b);
      expectRParen(b.sc);
      break;
    case Tok::Not: {
      nextToken(b.sc);
      bool unused = false;
      realFactor(b, false, unused);
      // 0 becomes the real 1 ($40 00 00 01), anything else 0.
      emitCode(b, {Op::TSX, Op::TST_IDX, 0x00, Op::BEQ, 0x06});
      // BRA +8 does not skip both stores: 5 bytes for the first LDD and STD and 3 for the second
      // LDD bring it to the last STD. With D still 0, that store clears the low word.
      emitCode(b, {Op::CLRA, Op::CLRB, Op::STD_IDX, 0x00, Op::BRA, 0x08});
      emitCode(b, {Op::LDD_IMM, 0x40, 0x00, Op::STD_IDX, 0x00});
      emitCode(b, {Op::LDD_IMM, 0x00, 0x01, Op::STD_IDX, 0x02});
      break;
    }
    default:
      realFunction(b);
  }
}

void realTerm(BasicCompiler& b, bool negateNumber, bool& negated) {
  realFactor(b, negateNumber, negated);
  bool unused = false;
  while (ok(b.sc)) {
    uint8_t op = b.sc.token;
    if (op == Tok::Times || op == Tok::Slash || op == Tok::Div) {
      nextToken(b.sc);
      realFactor(b, false, unused);
      callEntry(b, op == Tok::Times ? Rt::RealMul : Rt::RealDiv);
    } else if (op == Tok::Mod) {
      // MOD works on integers. The left side must be truncated before the right side's code puts
      // its value on top.
      callEntry(b, Rt::Trunc);
      nextToken(b.sc);
      realFactor(b, false, unused);
      callEntry(b, Rt::Trunc);
      callEntry(b, Rt::Mod);
      callEntry(b, Rt::Float);
    } else if (op == Tok::And) {
      nextToken(b.sc);
      realFactor(b, false, unused);
      // The first pop brings the right operand's high word, whose first byte goes to A; the second
      // pop drops its low word, so that TSX finds the left operand.
      popX(b);
      emitOp(b, Op::XGDX);
      popX(b);
      // Both not 0: the real 1 ($40 00 00 01), else 0.
      emitCode(b, {Op::TSX, Op::ANDA_IDX, 0x00, Op::BNE, 0x05});
      // A is already 0 when BNE falls through, so CLRB is enough. The BRA again ends on the last
      // STD, with D at 0.
      emitCode(b, {Op::CLRB, Op::STD_IDX, 0x00, Op::BRA, 0x08});
      emitCode(b, {Op::LDD_IMM, 0x40, 0x00, Op::STD_IDX, 0x00});
      emitCode(b, {Op::LDD_IMM, 0x00, 0x01, Op::STD_IDX, 0x02});
    } else {
      break;
    }
  }
}

void stringFactor(BasicCompiler& b) {
  BasicNesting n(b);
  switch (b.sc.token) {
    case Tok::LParen:
      nextToken(b.sc);
      stringExpression(b);
      expectRParen(b.sc);
      break;
    case Tok::Quote:
      stringLiteral(b);
      break;
    case Tok::StringName:
      pushVariableValue(b);
      break;
    default:
      // The range relies on the string functions having consecutive token codes, CHR$ to MID$.
      if (b.sc.token >= Tok::ChrS && b.sc.token <= Tok::MidS)
        stringFunction(b);
      else
        basicError(b.sc, "String erwartet");
  }
}

void stringComparison(BasicCompiler& b) {
  stringExpression(b);
  uint8_t op = b.sc.token;
  if (!isComparison(op)) {
    basicError(b.sc, "Vergleichsoperator erwartet");
    return;
  }
  nextToken(b.sc);
  stringExpression(b);
  callEntry(b, Rt::StringCompare);
  // The branch uses the flags the runtime call leaves, so nothing may be emitted between them.
  // Both paths meet at the PSHX that follows, which lets a later popX take it back for either
  // result.
  emitCode(b, {stringBranch(op), 0x05, Op::LDX_IMM, 0x00, 0x00, Op::BRA, 0x03,
               Op::LDX_IMM, 0x00, 0x01});
  pushX(b);
}

void simpleCondition(BasicCompiler& b) {
  BasicNesting n(b);
  uint8_t t = b.sc.token;
  if (t == Tok::LParen) {
    nextToken(b.sc);
    condition(b);
    expectRParen(b.sc);
  } else if (t == Tok::Not) {
    nextToken(b.sc);
    simpleCondition(b);
    popX(b);
    emitCode(b, {Op::XGDX, Op::EORB_IMM, 0x01, Op::XGDX});
    pushX(b);
  } else if (t == Tok::StringName || t == Tok::Quote ||
             (t >= Tok::ChrS && t <= Tok::MidS)) {
    stringComparison(b);
  } else if (t == Tok::IntName || t == Tok::RealName || t == Tok::IntNumber ||
             t == Tok::RealNumber || (t >= Tok::Sin && t <= Tok::Wpeek)) {
    // Numeric conditions are computed as reals even when both sides are integers. Without a
    // comparison the value itself is tested, so IF A asks whether A is not 0.
    realRelation(b);
    callEntry(b, Rt::RealTruth);
  } else {
    basicError(b.sc, "Bedingung erwartet");
  }
}

// Skips a leading sign; true for a minus.
bool leadingMinus(BasicCompiler& b) {
  uint8_t t = b.sc.token;
  if (t == Tok::Plus || t == Tok::Minus) nextToken(b.sc);
  return t == Tok::Minus;
}

// AND or OR of two truth values on the stack (ANDB or ORAB 1,X).
void combineTruth(BasicCompiler& b, Op combine) {
  popX(b);
  emitCode(b, {Op::XGDX, Op::TSX, combine, 0x01, Op::STAB_IDX, 0x01});
}

// Joins string comparisons and parenthesised conditions, as in (A=1) AND (B=2); directly after a
// number, realTerm takes the AND as its own operator. Both sides are evaluated at run time,
// whatever the first one gives.
void andCondition(BasicCompiler& b) {
  simpleCondition(b);
  while (b.sc.token == Tok::And && ok(b.sc)) {
    nextToken(b.sc);
    simpleCondition(b);
    combineTruth(b, Op::ANDB_IDX);
  }
}

}  // namespace

void integerExpression(BasicCompiler& b) {
  bool minus = leadingMinus(b);
  bool negated = false, unused = false;
  integerTerm(b, minus, negated);
  // -5*3 has its sign in the constant and multiplies -5 by 3; -A*3 computes A*3 and negates the
  // product here.
  if (minus && !negated) {
    popX(b);
    emitCode(b, kNegateX);
    pushX(b);
  }
  while (ok(b.sc)) {
    uint8_t op = b.sc.token;
    if (op == Tok::Plus) {
      nextToken(b.sc);
      integerTerm(b, false, unused);
      popX(b);
      emitCode(b, {Op::XGDX, Op::TSX, Op::ADDD_IDX, 0x00, Op::STD_IDX, 0x00});
    } else if (op == Tok::Minus) {
      nextToken(b.sc);
      integerTerm(b, false, unused);
      // Subtraction needs the left operand in D, and that lies below the right one at 2,X. For
      // 10-3, D loads 10, subtracts 3 and stores 7 over the 10; the pop then drops the 3.
      emitCode(b, {Op::TSX, Op::LDD_IDX, 0x02, Op::SUBD_IDX, 0x00, Op::STD_IDX,
                   0x02});
      popX(b);
    } else if (op == Tok::Or) {
      callEntry(b, Rt::IntegerTruth);
      nextToken(b.sc);
      integerTerm(b, false, unused);
      callEntry(b, Rt::IntegerTruth);
      popX(b);
      emitCode(b, {Op::XGDX, Op::TSX, Op::ORAB_IDX, 0x01, Op::STAB_IDX, 0x01});
    } else {
      break;
    }
  }
}

void integerRelation(BasicCompiler& b) {
  integerExpression(b);
  uint8_t op = b.sc.token;
  // Without a comparison the plain value stays on the stack. One comparison is taken at most; a
  // second operator is left to the caller.
  if (!isComparison(op) || !ok(b.sc)) return;
  nextToken(b.sc);
  integerExpression(b);
  emitCode(b, {Op::TSX, Op::LDD_IDX, 0x02, Op::CPD_IDX, 0x00, numberBranch(op),
               0x04, Op::CLRA, Op::CLRB, Op::BRA, 0x03, Op::LDD_IMM, 0x00, 0x01,
               Op::STD_IDX, 0x02});
  popX(b);
}

void realExpression(BasicCompiler& b) {
  bool minus = leadingMinus(b);
  bool negated = false, unused = false;
  realTerm(b, minus, negated);
  if (minus && !negated) {
    popX(b);
    // Flips the sign bit of the high word. A first byte of 0 marks the value zero, which is left
    // alone so that no negative zero arises.
    emitCode(b,
             {Op::XGDX, Op::TSTA, Op::BEQ, 0x02, Op::EORA_IMM, 0x80, Op::XGDX});
    pushX(b);
  }
  while (ok(b.sc)) {
    uint8_t op = b.sc.token;
    if (op == Tok::Plus || op == Tok::Minus) {
      nextToken(b.sc);
      realTerm(b, false, unused);
      callEntry(b, op == Tok::Plus ? Rt::RealAdd : Rt::RealSub);
    } else if (op == Tok::Or) {
      nextToken(b.sc);
      realTerm(b, false, unused);
      // Either not 0: the real 1 ($40 00 00 01), else 0; in place of
      // the left one.
      emitCode(
          b, {Op::TSX, Op::LDAA_IDX, 0x00, Op::ORAA_IDX, 0x04, Op::BNE, 0x06});
      emitCode(b, {Op::CLRA, Op::CLRB, Op::STD_IDX, 0x04, Op::BRA, 0x08});
      emitCode(b, {Op::LDD_IMM, 0x40, 0x00, Op::STD_IDX, 0x04});
      emitCode(b, {Op::LDD_IMM, 0x00, 0x01, Op::STD_IDX, 0x06});
      emitCode(b, {Op::PULX, Op::PULX});
    } else {
      break;
    }
  }
}

void realRelation(BasicCompiler& b) {
  realExpression(b);
  uint8_t op = b.sc.token;
  if (!isComparison(op) || !ok(b.sc)) return;
  nextToken(b.sc);
  realExpression(b);
  callEntry(b, Rt::RealCompare);
  // Each path pushes a low word and loads the high word into X for the shared PSHX: 0 and 0 for
  // false, $0001 and $4000 for true.
  emitCode(b,
           {numberBranch(op), 0x06, Op::LDX_IMM, 0x00, 0x00, Op::PSHX, Op::BRA,
            0x07, Op::LDX_IMM, 0x00, 0x01, Op::PSHX, Op::LDX_IMM, 0x40, 0x00});
  pushX(b);
}

void stringExpression(BasicCompiler& b) {
  stringFactor(b);
  while (b.sc.token == Tok::Plus && ok(b.sc)) {
    nextToken(b.sc);
    stringFactor(b);
    callEntry(b, Rt::Concat);
  }
}

void condition(BasicCompiler& b) {
  andCondition(b);
  while (b.sc.token == Tok::Or && ok(b.sc)) {
    nextToken(b.sc);
    andCondition(b);
    combineTruth(b, Op::ORAB_IDX);
  }
}

void pushVariableValue(BasicCompiler& b) {
  std::string name = b.sc.ident;
  uint8_t kind = b.sc.token;
  if (kind == Tok::RealName) {
    // Tested before the name table, so inside a DEF the parameter hides a variable or function of
    // the same name.
    if (b.inDef && name == b.defParameterName) {
      pushRealCell(b, b.defParameter);
      nextToken(b.sc);
      return;
    }
    const NameEntry* e = findName(b.names.table, name);
    if (e && e->kind == kKindDefFunction) {
      // defCall starts with the function's name still the current token, so no nextToken comes
      // before it.
      defCall(b, e->value);
      return;
    }
  }
  BasicVariable v = findOrCreateVariable(b, name, kind);
  nextToken(b.sc);
  if (!ok(b.sc)) return;
  if (b.sc.token == Tok::LParen) {
    elementAddress(b, v);
    fetchElement(b, kind);
    return;
  }
  if (v.array) basicError(b.sc, "( erwartet");
  if (kind == Tok::IntName) {
    pushCell(b, v.address);
  } else if (kind == Tok::RealName) {
    pushRealCell(b, v.address);
  } else {
    pushConstant(b, v.address);
    callEntry(b, Rt::LoadString);
  }
}

uint8_t pushVariableAddress(BasicCompiler& b) {
  // The name goes straight to the variables; a DEF parameter is not considered here as it is in
  // pushVariableValue.
  BasicVariable v = findOrCreateVariable(b, b.sc.ident, b.sc.token);
  nextToken(b.sc);
  if (!ok(b.sc)) return 0;
  if (b.sc.token == Tok::LParen) {
    elementAddress(b, v);
  } else {
    if (v.array) basicError(b.sc, "( erwartet");
    pushConstant(b, v.address);
  }
  return v.capacity;
}

namespace {

// The index on the stack, scaled by the element size into D.
void scaledIndexIntoD(BasicCompiler& b, uint16_t size) {
  // The result stays in D and is not pushed, so the offsets of the earlier indexes are on top of
  // the stack for the caller to add. Index 3 with size 4 gives 12 by two shifts; other sizes are
  // multiplied.
  integerExpression(b);
  if (size == 2 || size == 4) {
    popX(b);
    emitCode(b, {Op::XGDX, Op::ASLD});
    if (size == 4) emitOp(b, Op::ASLD);
  } else {
    pushConstant(b, size);
    callEntry(b, Rt::Mul);
    emitCode(b, {Op::PULX, Op::XGDX});
  }
}

}  // namespace

void elementAddress(BasicCompiler& b, const BasicVariable& v) {
  const ArrayEntry* a = v.array;
  if (!a) {
    basicError(b.sc, "\"(\" verboten");
    return;
  }
  BasicNesting n(b);
  nextToken(b.sc);
  uint16_t size = a->elementSize, base = v.address;
  // Bounds count from 0, so a dimension has bound + 1 elements. The last index varies fastest:
  // with bounds 1, 2, 3 and size 2 the steps are 24, 8 and 2 bytes, and element (1,2,3) lies
  // 24+16+6 = 46 bytes past the base.
  uint16_t b2 = static_cast<uint16_t>(a->bound2 + 1);
  uint16_t b3 = static_cast<uint16_t>(a->bound3 + 1);
  if (a->dimensions == 1) {
    integerExpression(b);
    if (size == 2 || size == 4) {
      popX(b);
      emitCode(b, {Op::XGDX, Op::ASLD});
      if (size == 4) emitOp(b, Op::ASLD);
      emitOp(b, Op::ADDD_IMM);
      emitWord(b, base);
      emitOp(b, Op::XGDX);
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
    expectComma(b.sc);
    scaledIndexIntoD(b, size);
    emitCode(b, {Op::TSX, Op::ADDD_IDX, 0x00, Op::ADDD_IMM});
    emitWord(b, base);
    emitCode(b, {Op::STD_IDX, 0x00});
  } else {
    pushConstant(b, static_cast<uint16_t>(uint32_t{b2} * b3 * size));
    integerRelation(b);
    callEntry(b, Rt::Mul);
    expectComma(b.sc);
    pushConstant(b, static_cast<uint16_t>(uint32_t{b3} * size));
    integerRelation(b);
    callEntry(b, Rt::Mul);
    expectComma(b.sc);
    scaledIndexIntoD(b, size);
    // D holds the last offset, 0,X the second and 2,X the first. The address replaces the first,
    // and the pop after it removes the second.
    emitCode(b,
             {Op::TSX, Op::ADDD_IDX, 0x00, Op::ADDD_IDX, 0x02, Op::ADDD_IMM});
    emitWord(b, base);
    emitCode(b, {Op::STD_IDX, 0x02});
    popX(b);
  }
  if (b.sc.token != Tok::RParen) basicError(b.sc, "\")\" erwartet");
  nextToken(b.sc);
}

void stringLiteral(BasicCompiler& b) {
  // The text's length byte follows 10 bytes of code: LDX and PSHX take 4, the call 3 and the JMP
  // 3. With this code at $A000 it lies at $A00A. A change to any of the three must change the 10.
  pushConstant(b, static_cast<uint16_t>(b.code.loc + 10));
  callEntry(b, Rt::LoadString);
  CodePosition over = jumpForward(b);
  // Reads the characters directly, so the opening quote must still be the current token; nextToken
  // follows once the text is stored. At most 255 characters come back, which fits the length byte.
  std::string s = literalText(b);
  emit(b, static_cast<uint8_t>(s.size()));
  for (char c : s) emit(b, static_cast<uint8_t>(c));
  patchHere(b, over);
  nextToken(b.sc);
}
