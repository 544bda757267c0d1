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
  emitBytes(b, {0x31, 0x33, 0x5D, 0x27, 0x0A, 0x5A, 0x37, 0xC6, 0x20, 0x37});
  callEntry(b, Rt::WriteChr);
  emitBytes(b, {0x20, 0xF2});
  expectRParen(b);
}

void readInteger(BasicRun& b) {
  pushVariableAddress(b);
  loadX(b, kDataPointer);
  emitBytes(b,
            {0xEC, 0x02, 0x37, 0x36, 0xEC, 0x00, 0x37, 0x36, 0xC6, 0x04, 0x3A});
  storeX(b, kDataPointer);
  callEntry(b, Rt::Trunc);
  emitBytes(b, {0x32, 0x33, 0x38, 0xED, 0x00});
}

void readReal(BasicRun& b) {
  pushVariableAddress(b);
  loadX(b, kDataPointer);
  emitBytes(b, {0xEC, 0x00, 0x08, 0x08, 0x1A, 0xEE, 0x00, 0x08, 0x08});
  storeX(b, kDataPointer);
  emitBytes(b, {0x38, 0xED, 0x00, 0x1A, 0xEF, 0x02});
}

// Copies the DATA string at the DATA pointer into the target, at most
// its capacity of characters, and moves the pointer past the whole DATA
// string.
void readString(BasicRun& b) {
  uint8_t capacity = pushVariableAddress(b);
  emitBytes(b, {0x18, 0x38});  // PULY: the target
  loadX(b, kDataPointer);
  emitBytes(b, {0xE6, 0x00,     0x37,              // LDAB 0,X; PSHB
                0xC1, capacity, 0x23, 0x02,        // CMPB #cap; BLS +2
                0xC6, capacity,                    // LDAB #cap
                0x18, 0xE7,     0x00,              // STAB 0,Y
                0x5D, 0x27,     0x0B,              // TSTB; BEQ done
                0xA6, 0x01,     0x18, 0xA7, 0x01,  // LDAA 1,X; STAA 1,Y
                0x08, 0x18,     0x08, 0x5A,        // INX; INY; DECB
                0x20, 0xF2});                      // BRA back to TSTB
  loadX(b, kDataPointer);
  emitBytes(b, {0x33, 0x3A, 0x08});  // PULB; ABX; INX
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
    emitBytes(b, {0x4F, 0x36, 0x36});  // no decimals
  }
}

void stringPrintItem(BasicRun& b) {
  stringExpression(b);
  if (b.token == Tok::Backslash) {
    nextToken(b);
    integerExpression(b);
  } else {
    emitBytes(b, {0x4F, 0x36, 0x36});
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
      emitBytes(b,
                {0x18, 0x38, 0x32, 0x33, 0x38, 0x1A, 0xEF, 0x00, 0xED, 0x02});
    } else if (b.token == Tok::IntName) {
      pushVariableAddress(b);
      callEntry(b, Rt::ReadStr);
      callEntry(b, Rt::Val);
      callEntry(b, Rt::Trunc);
      emitBytes(b, {0x32, 0x33, 0x38, 0xED, 0x00});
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
  emitBytes(b, {0x33, 0x86, 0x01, 0x38, 0xED, 0x00});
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
  emit(b, 0xCC);
  nextToken(b);
  if (b.token == Tok::RealName) {
    b.labelUses.push_back({b.fixups.items.size(), true});
    makeFixup(b.fixups, b.ident, b.loc, kFixWord, b.image);
  } else {
    basicError(b, "Labelname erwartet");
  }
  emitWord(b, 0);
  emitBytes(b, {0xFD, 0x00, 0x42});
  nextToken(b);
}

void compilePoke(BasicRun& b, bool word) {
  nextToken(b);
  integerRelation(b);
  expectComma(b);
  integerRelation(b);
  popX(b);
  emitBytes(b, {0x8F, 0x38});
  emitBytes(b, {static_cast<uint8_t>(word ? 0xED : 0xE7), 0x00});
}

void compileCall(BasicRun& b) {
  nextToken(b);
  integerExpression(b);
  popX(b);
  emitBytes(b, {0xAD, 0x00});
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
    emit(b, inc ? 0x08 : 0x09);
    storeX(b, v.address);
    return;
  }
  nextToken(b);
  if (b.token != Tok::IntNumber) {
    basicError(b, "Integerkonstante erwartet");
    return;
  }
  emitAddressed(b, 0xDC, 0xFC, v.address);
  emit(b, inc ? 0xC3 : 0x83);
  emitWord(b, static_cast<uint16_t>(b.number));
  emitAddressed(b, 0xDD, 0xFD, v.address);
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
