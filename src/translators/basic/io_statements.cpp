// Terminal input and output, reading the DATA area, memory access and
// the statements that are calls of runtime entries.
#include "translators/basic/basic_run.h"

namespace {

bool numericItem(uint8_t t) {
  return t == Tok::IntName || t == Tok::RealName || t == Tok::IntNumber ||
         t == Tok::RealNumber || (t >= Tok::Sin && t <= Tok::Wpeek);
}
bool stringItem(uint8_t t) {
  return t == Tok::StringName || t == Tok::Quote ||
         (t >= Tok::ChrS && t <= Tok::MidS);
}

void numberPrintItem(BasicRun& b) {
  realRelation(b);
  formatWords(b, true);
  callEntry(b, Rt::WriteReal);
}

// SPC(n): n blanks, n the low byte of the value.
void spaces(BasicRun& b) {
  nextToken(b);
  expectLParen(b);
  integerExpression(b);
  emitCode(b, {Op::INS, Op::PULB, Op::TSTB, Op::BEQ, 0x0A, Op::DECB, Op::PSHB,
               Op::LDAB_IMM, 0x20, Op::PSHB});
  callEntry(b, Rt::WriteChr);
  emitCode(b, {Op::BRA, 0xF2});
  expectRParen(b);
}

void readInteger(BasicRun& b) {
  pushVariableAddress(b);
  loadX(b, kDataPointer);
  emitCode(b, {Op::LDD_IDX, 0x02, Op::PSHB, Op::PSHA, Op::LDD_IDX, 0x00,
               Op::PSHB, Op::PSHA, Op::LDAB_IMM, 0x04, Op::ABX});
  storeX(b, kDataPointer);
  callEntry(b, Rt::Trunc);
  emitCode(b, {Op::PULA, Op::PULB, Op::PULX, Op::STD_IDX, 0x00});
}

void readReal(BasicRun& b) {
  pushVariableAddress(b);
  loadX(b, kDataPointer);
  emitCode(b, {Op::LDD_IDX, 0x00, Op::INX, Op::INX, Op::LDY_IDX, 0x00, Op::INX,
               Op::INX});
  storeX(b, kDataPointer);
  emitCode(b, {Op::PULX, Op::STD_IDX, 0x00, Op::STY_IDX, 0x02});
}

// Copies the DATA string at the DATA pointer into the target, at most
// its capacity of characters, and moves the pointer past the whole DATA
// string.
void readString(BasicRun& b) {
  uint8_t capacity = pushVariableAddress(b);
  emitCode(b, {Op::PULY});  // the target
  loadX(b, kDataPointer);
  emitCode(b, {Op::LDAB_IDX, 0x00,         Op::PSHB,  // the length, kept
               Op::CMPB_IMM, capacity,     Op::BLS,      0x02, Op::LDAB_IMM,
               capacity,     Op::STAB_IDY, 0x00,  // at most capacity characters
               Op::TSTB,     Op::BEQ,      0x0B,  // loop: until B is 0
               Op::LDAA_IDX, 0x01,         Op::STAA_IDY, 0x01, Op::INX,
               Op::INY,      Op::DECB,     Op::BRA,      0xF2});
  loadX(b, kDataPointer);
  emitCode(b, {Op::PULB, Op::ABX, Op::INX});  // past the DATA string
  storeX(b, kDataPointer);
}

}  // namespace

void formatWords(BasicRun& b, bool forPrint) {
  if (b.token != Tok::Backslash) {
    pushConstant(b, 1);
    pushX(b);
    pushX(b);
    return;
  }
  pushConstant(b, 2);
  nextToken(b);
  integerExpression(b);
  if (b.token == Tok::Backslash) {
    nextToken(b);
    integerExpression(b);
  } else if (forPrint) {
    pushConstant(b, 6);
  } else {
    emitCode(b, {Op::CLRA, Op::PSHA, Op::PSHA});  // no decimals
  }
}

void stringPrintItem(BasicRun& b) {
  stringExpression(b);
  if (b.token == Tok::Backslash) {
    nextToken(b);
    integerExpression(b);
  } else {
    emitCode(b, {Op::CLRA, Op::PSHA, Op::PSHA});
  }
  callEntry(b, Rt::WriteStr);
}

void compilePrint(BasicRun& b) {
  nextToken(b);
  // A PRINT without items prints a line end.
  bool lineEnd = true;
  while (ok(b)) {
    uint8_t t = b.token;
    if (t == Tok::Semicolon) {
      lineEnd = false;
      nextToken(b);
      continue;
    }
    if (numericItem(t))
      numberPrintItem(b);
    else if (stringItem(t))
      stringPrintItem(b);
    else if (t == Tok::Spc)
      spaces(b);
    else
      break;
    lineEnd = true;
  }
  if (lineEnd) callEntry(b, Rt::WriteLn);
}

void compileInput(BasicRun& b) {
  nextToken(b);
  if (b.token == Tok::Quote) {
    stringPrintItem(b);
    if (b.token == Tok::Semicolon) nextToken(b);
  }
  for (;;) {
    if (b.token == Tok::StringName) {
      uint8_t capacity = pushVariableAddress(b);
      callEntry(b, Rt::ReadStr);
      pushConstant(b, capacity);
      callEntry(b, Rt::StoreString);
    } else if (b.token == Tok::RealName) {
      pushVariableAddress(b);
      callEntry(b, Rt::ReadStr);
      callEntry(b, Rt::Val);
      emitCode(b, {Op::PULY, Op::PULA, Op::PULB, Op::PULX, Op::STY_IDX, 0x00,
                   Op::STD_IDX, 0x02});
    } else if (b.token == Tok::IntName) {
      pushVariableAddress(b);
      callEntry(b, Rt::ReadStr);
      callEntry(b, Rt::Val);
      callEntry(b, Rt::Trunc);
      emitCode(b, {Op::PULA, Op::PULB, Op::PULX, Op::STD_IDX, 0x00});
    } else {
      basicError(b, "Variablenname erwartet");
      return;
    }
    if (b.token != Tok::Comma || !ok(b)) return;
    nextToken(b);
  }
}

void compileGet(BasicRun& b) {
  nextToken(b);
  if (b.token != Tok::StringName) {
    basicError(b, "Stringvariable erwartet");
    return;
  }
  pushVariableAddress(b);
  callEntry(b, Rt::ReadChr);
  emitCode(b, {Op::PULB, Op::LDAA_IMM, 0x01, Op::PULX, Op::STD_IDX, 0x00});
}

void compileRead(BasicRun& b) {
  nextToken(b);
  for (;;) {
    if (b.token == Tok::IntName) {
      readInteger(b);
    } else if (b.token == Tok::RealName) {
      readReal(b);
    } else if (b.token == Tok::StringName) {
      readString(b);
    } else {
      basicError(b, "read: Variablenname erwartet");
      return;
    }
    if (b.token != Tok::Comma || !ok(b)) return;
    nextToken(b);
  }
}

void compileRestore(BasicRun& b) {
  emitCode(b, {Op::LDD_IMM});
  nextToken(b);
  if (b.token == Tok::RealName) {
    b.labelUses.push_back({b.fixups.items.size(), true});
    makeFixup(b.fixups, b.ident, b.loc, kFixWord, b.image);
  } else {
    basicError(b, "Labelname erwartet");
  }
  emitWord(b, 0);
  emitCode(b, {Op::STD_EXT, 0x00, 0x42});
  nextToken(b);
}

void compilePoke(BasicRun& b, bool word) {
  nextToken(b);
  integerRelation(b);
  expectComma(b);
  integerRelation(b);
  popX(b);
  emitCode(b, {Op::XGDX, Op::PULX});
  emitCode(b, {word ? Op::STD_IDX : Op::STAB_IDX, 0x00});
}

void compileCall(BasicRun& b) {
  nextToken(b);
  integerExpression(b);
  popX(b);
  emitCode(b, {Op::JSR_IDX, 0x00});
}

void compileIncDec(BasicRun& b, bool inc) {
  nextToken(b);
  if (b.token != Tok::IntName) {
    basicError(b, "Integer-Variable erwartet");
    return;
  }
  std::string name = b.ident;
  nextToken(b);
  if (b.token == Tok::LParen) {
    basicError(b, "Keine Dim-Variable erlaubt");
    return;
  }
  BasicVariable v = findOrCreateVariable(b, name, Tok::IntName);
  if (v.array) basicError(b, "keine DIM-Variable erlaubt");
  if (!ok(b)) return;
  if (b.token != Tok::Comma) {
    loadX(b, v.address);
    emitCode(b, {inc ? Op::INX : Op::DEX});
    storeX(b, v.address);
    return;
  }
  nextToken(b);
  if (b.token != Tok::IntNumber) {
    basicError(b, "Integerkonstante erwartet");
    return;
  }
  emitAddressed(b, Op::LDD_DIR, Op::LDD_EXT, v.address);
  emitCode(b, {inc ? Op::ADDD_IMM : Op::SUBD_IMM});
  emitWord(b, static_cast<uint16_t>(b.number));
  emitAddressed(b, Op::STD_DIR, Op::STD_EXT, v.address);
  nextToken(b);
}

void compileEntryCall(BasicRun& b, int args, int entry) {
  nextToken(b);
  if (args >= 1) integerExpression(b);
  if (args == 2) {
    expectComma(b);
    integerExpression(b);
  }
  callEntry(b, entry);
}

void compileClock(BasicRun& b, int entry) {
  nextToken(b);
  if (b.token != Tok::IntName) {
    basicError(b, "Integer-Feld erwartet");
    return;
  }
  const NameEntry* e = findName(b.names, b.ident);
  if (!e || e->kind != Tok::IntName) {
    basicError(b, "ARRAY " + b.ident + " unbekannt");
    return;
  }
  pushConstant(b, e->value);
  callEntry(b, entry);
  nextToken(b);
}
