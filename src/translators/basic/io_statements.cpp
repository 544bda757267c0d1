// Terminal input and output, reading the DATA area, memory access and
// the statements that are calls of runtime entries.
#include "translators/basic/compiler.h"
#include "translators/basic/expressions.h"
#include "translators/basic/statements.h"

namespace {

// Compiles statements for the terminal, the DATA area and memory into stack code: expressions and
// target addresses are pushed, then runtime calls or inline instructions consume them. A target's
// address is usually pushed before the value, so it comes off last. READ and RESTORE share the
// run-time pointer at kDataPointer: RESTORE sets it to a label, and the read functions move it
// past each item. Numbers are printed as reals, whatever their type.
bool numericItem(uint8_t t) {
  return t == Tok::IntName || t == Tok::RealName || t == Tok::IntNumber ||
         t == Tok::RealNumber || (t >= Tok::Sin && t <= Tok::Wpeek);
}
bool stringItem(uint8_t t) {
  return t == Tok::StringName || t == Tok::Quote ||
         (t >= Tok::ChrS && t <= Tok::MidS);
}

void numberPrintItem(BasicCompiler& b) {
  realRelation(b);
  formatWords(b, true);
  callEntry(b, Rt::WriteReal);
}

// SPC(n): n blanks, n the low byte of the value.
void spaces(BasicCompiler& b) {
  nextToken(b.sc);
  expectLParen(b.sc);
  integerExpression(b);
  // INS drops the high byte, so SPC(258) prints 2 blanks. The count is kept on the stack during
  // the call. Both branches rely on callEntry emitting three bytes: BEQ skips 5 + 3 + 2 = 10, and
  // BRA goes back 14 to PULB.
  emitCode(b, {Op::INS, Op::PULB, Op::TSTB, Op::BEQ, 0x0A, Op::DECB, Op::PSHB,
               Op::LDAB_IMM, 0x20, Op::PSHB});
  callEntry(b, Rt::WriteChr);
  emitCode(b, {Op::BRA, 0xF2});
  expectRParen(b.sc);
}

void readInteger(BasicCompiler& b) {
  pushVariableAddress(b);
  loadX(b, kDataPointer);
  // DATA numbers are four-byte reals, also for an integer target. The second word is pushed first,
  // so that the first lies on top for Rt::Trunc.
  emitCode(b, {Op::LDD_IDX, 0x02, Op::PSHB, Op::PSHA, Op::LDD_IDX, 0x00,
               Op::PSHB, Op::PSHA, Op::LDAB_IMM, 0x04, Op::ABX});
  storeX(b, kDataPointer);
  callEntry(b, Rt::Trunc);
  emitCode(b, {Op::PULA, Op::PULB, Op::PULX, Op::STD_IDX, 0x00});
}

void readReal(BasicCompiler& b) {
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
void readString(BasicCompiler& b) {
  uint8_t capacity = pushVariableAddress(b);
  emitOp(b, Op::PULY);  // the target
  loadX(b, kDataPointer);
  // The length, kept on the stack; at most capacity characters copied.
  emitCode(b, {Op::LDAB_IDX, 0x00, Op::PSHB});
  // With capacity 5 and length 8, B becomes 5, while the pushed 8 stays for moving the pointer by
  // 8 + 1.
  emitCode(b, {Op::CMPB_IMM, capacity, Op::BLS, 0x02, Op::LDAB_IMM, capacity});
  emitCode(b, {Op::STAB_IDY, 0x00});
  // Loop: while B is not 0, one character from X + 1 to Y + 1.
  emitCode(b, {Op::TSTB, Op::BEQ, 0x0B});
  emitCode(b, {Op::LDAA_IDX, 0x01, Op::STAA_IDY, 0x01});
  emitCode(b, {Op::INX, Op::INY, Op::DECB, Op::BRA, 0xF2});
  // The loop may have moved X, and by less than the whole string if it was cut, so start again
  // from the pointer.
  loadX(b, kDataPointer);
  emitCode(b, {Op::PULB, Op::ABX, Op::INX});  // past the DATA string
  storeX(b, kDataPointer);
}

}  // namespace

void formatWords(BasicCompiler& b, bool forPrint) {
  // The runtime gets three words either way, the first being 1 without a format and 2 with one. A
  // missing second format value is 6 for printing and 0 otherwise.
  if (b.sc.token != Tok::Backslash) {
    pushConstant(b, 1);
    pushX(b);
    pushX(b);
    return;
  }
  pushConstant(b, 2);
  nextToken(b.sc);
  integerExpression(b);
  if (b.sc.token == Tok::Backslash) {
    nextToken(b.sc);
    integerExpression(b);
  } else if (forPrint) {
    pushConstant(b, 6);
  } else {
    emitCode(b, {Op::CLRA, Op::PSHA, Op::PSHA});  // no decimals
  }
}

void stringPrintItem(BasicCompiler& b) {
  stringExpression(b);
  if (b.sc.token == Tok::Backslash) {
    nextToken(b.sc);
    integerExpression(b);
  } else {
    emitCode(b, {Op::CLRA, Op::PSHA, Op::PSHA});
  }
  callEntry(b, Rt::WriteStr);
}

void compilePrint(BasicCompiler& b) {
  nextToken(b.sc);
  // A PRINT without items prints a line end.
  bool lineEnd = true;
  while (ok(b.sc)) {
    uint8_t t = b.sc.token;
    if (t == Tok::Semicolon) {
      // Only a semicolon after the last item holds back the line end: PRINT A; does, PRINT A;B
      // does not.
      lineEnd = false;
      nextToken(b.sc);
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

void compileInput(BasicCompiler& b) {
  nextToken(b.sc);
  if (b.sc.token == Tok::Quote) {
    stringPrintItem(b);
    if (b.sc.token == Tok::Semicolon) nextToken(b.sc);
  }
  for (;;) {
    if (b.sc.token == Tok::StringName) {
      uint8_t capacity = pushVariableAddress(b);
      callEntry(b, Rt::ReadStr);
      pushConstant(b, capacity);
      callEntry(b, Rt::StoreString);
    } else if (b.sc.token == Tok::RealName) {
      pushVariableAddress(b);
      callEntry(b, Rt::ReadStr);
      callEntry(b, Rt::Val);
      // The real lies above the address: its first word goes through Y and its second through D,
      // as X is needed for the address.
      emitCode(b, {Op::PULY, Op::PULA, Op::PULB, Op::PULX, Op::STY_IDX, 0x00,
                   Op::STD_IDX, 0x02});
    } else if (b.sc.token == Tok::IntName) {
      pushVariableAddress(b);
      callEntry(b, Rt::ReadStr);
      callEntry(b, Rt::Val);
      callEntry(b, Rt::Trunc);
      emitCode(b, {Op::PULA, Op::PULB, Op::PULX, Op::STD_IDX, 0x00});
    } else {
      basicError(b.sc, "Variablenname erwartet");
      return;
    }
    if (b.sc.token != Tok::Comma || !ok(b.sc)) return;
    nextToken(b.sc);
  }
}

void compileGet(BasicCompiler& b) {
  nextToken(b.sc);
  if (b.sc.token != Tok::StringName) {
    basicError(b.sc, "Stringvariable erwartet");
    return;
  }
  pushVariableAddress(b);
  callEntry(b, Rt::ReadChr);
  // Stores the length 1 and the character as one word, which makes the variable a one-character
  // string.
  emitCode(b, {Op::PULB, Op::LDAA_IMM, 0x01, Op::PULX, Op::STD_IDX, 0x00});
}

void compileRead(BasicCompiler& b) {
  nextToken(b.sc);
  for (;;) {
    // The variable's type alone decides how the bytes at the pointer are taken, so the DATA items
    // must come in matching order.
    if (b.sc.token == Tok::IntName) {
      readInteger(b);
    } else if (b.sc.token == Tok::RealName) {
      readReal(b);
    } else if (b.sc.token == Tok::StringName) {
      readString(b);
    } else {
      basicError(b.sc, "read: Variablenname erwartet");
      return;
    }
    if (b.sc.token != Tok::Comma || !ok(b.sc)) return;
    nextToken(b.sc);
  }
}

void compileRestore(BasicCompiler& b) {
  emitOp(b, Op::LDD_IMM);
  nextToken(b.sc);
  if (b.sc.token == Tok::RealName) {
    // The index is taken before makeFixup adds its entry, so it names that entry.
    b.names.labelUses.push_back({b.names.fixups.items.size(), true});
    makeFixup(b.names.fixups, b.sc.ident, b.code.loc, kFixWord, b.code.image);
  } else {
    basicError(b.sc, "Labelname erwartet");
  }
  emitWord(b, 0);
  emitCode(b, {Op::STD_EXT, highByte(kDataPointer), lowByte(kDataPointer)});
  nextToken(b.sc);
}

void compilePoke(BasicCompiler& b, bool word) {
  nextToken(b.sc);
  integerRelation(b);
  expectComma(b.sc);
  integerRelation(b);
  popX(b);
  // The value is on top and moves to D, which frees X for the address. Without word just the low
  // byte is stored: 258 stores 2.
  emitCode(b, {Op::XGDX, Op::PULX});
  emitCode(b, {word ? Op::STD_IDX : Op::STAB_IDX, 0x00});
}

void compileCall(BasicCompiler& b) {
  nextToken(b.sc);
  integerExpression(b);
  popX(b);
  emitCode(b, {Op::JSR_IDX, 0x00});
}

void compileIncDec(BasicCompiler& b, bool inc) {
  nextToken(b.sc);
  if (b.sc.token != Tok::IntName) {
    basicError(b.sc, "Integer-Variable erwartet");
    return;
  }
  std::string name = b.sc.ident;
  nextToken(b.sc);
  if (b.sc.token == Tok::LParen) {
    basicError(b.sc, "Keine Dim-Variable erlaubt");
    return;
  }
  BasicVariable v = findOrCreateVariable(b, name, Tok::IntName);
  if (v.array) basicError(b.sc, "keine DIM-Variable erlaubt");
  if (!ok(b.sc)) return;
  if (b.sc.token != Tok::Comma) {
    loadX(b, v.address);
    emitOp(b, inc ? Op::INX : Op::DEX);
    storeX(b, v.address);
    return;
  }
  nextToken(b.sc);
  if (b.sc.token != Tok::IntNumber) {
    basicError(b.sc, "Integerkonstante erwartet");
    return;
  }
  // The step must be a constant, as it goes into the instruction itself. The result wraps at 16
  // bits: 32767 + 1 gives -32768.
  emitAddressed(b, Op::LDD_DIR, Op::LDD_EXT, v.address);
  emitOp(b, inc ? Op::ADDD_IMM : Op::SUBD_IMM);
  emitWord(b, static_cast<uint16_t>(b.sc.number));
  emitAddressed(b, Op::STD_DIR, Op::STD_EXT, v.address);
  nextToken(b.sc);
}

void compileEntryCall(BasicCompiler& b, int args, int entry) {
  nextToken(b.sc);
  if (args >= 1) integerExpression(b);
  if (args == 2) {
    expectComma(b.sc);
    integerExpression(b);
  }
  callEntry(b, entry);
}

void compileClock(BasicCompiler& b, int entry) {
  nextToken(b.sc);
  if (b.sc.token != Tok::IntName) {
    basicError(b.sc, "Integer-Feld erwartet");
    return;
  }
  // The array must already exist, as it is not created here the way compileIncDec creates a
  // variable.
  const NameEntry* e = findName(b.names.table, b.sc.ident);
  if (!e || e->kind != Tok::IntName) {
    basicError(b.sc, "ARRAY " + b.sc.ident + " unbekannt");
    return;
  }
  pushConstant(b, e->value);
  callEntry(b, entry);
  nextToken(b.sc);
}
