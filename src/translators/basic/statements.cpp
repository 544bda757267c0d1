// The statement dispatcher, the assignments and the statements of the
// program's flow: IF/IFL, WHILE, REPEAT, FOR, GOTO, GOSUB, ON, END, STOP,
// REM.
#include "translators/basic/statements.h"

#include "translators/basic/compiler.h"
#include "translators/basic/expressions.h"

namespace {

// Compiles statements in one pass, emitting machine code while the tokens are read.
// compileStatement handles one statement through dispatchStatement, and block statements call
// statementLoop for their bodies, which brings them back to compileStatement. Expressions leave
// their value on the run-time stack, and the statement's own code pops it. Forward jumps are
// emitted with an open operand and patched once the target is reached, so the order of emitting
// and patching fixes where a branch lands. Each handler leaves the first token after its statement
// as the current one.
constexpr int kMaxGosubLabels = 32;

void integerAssignment(BasicCompiler& b) {
  // Copied first, since nextToken overwrites sc.ident.
  std::string name = b.sc.ident;
  nextToken(b.sc);
  BasicVariable v = findOrCreateVariable(b, name, Tok::IntName);
  if (!ok(b.sc)) return;
  if (b.sc.token == Tok::LParen) {
    elementAddress(b, v);
    expectEqual(b.sc);
    if (!ok(b.sc)) return;
    integerRelation(b);
    popX(b);
    // The element address lies below the value on the stack: XGDX moves the value to D, PULX
    // fetches the address, and STD stores through it.
    emitCode(b, {Op::XGDX, Op::PULX, Op::STD_IDX, 0x00});
    return;
  }
  if (v.array) basicError(b.sc, "( erwartet");
  expectEqual(b.sc);
  if (!ok(b.sc)) return;
  integerRelation(b);
  popX(b);
  storeX(b, v.address);
}

void realAssignment(BasicCompiler& b) {
  pushVariableAddress(b);
  expectEqual(b.sc);
  if (!ok(b.sc)) return;
  realRelation(b);
  popX(b);
  // The top word of the real goes to offset 0 and the second word to offset 2, the same layout
  // storeValue writes. PULY must come before PULX because the address was pushed first and lies
  // deepest.
  emitCode(
      b, {Op::XGDX, Op::PULY, Op::PULX, Op::STD_IDX, 0x00, Op::STY_IDX, 0x02});
}

void stringAssignment(BasicCompiler& b) {
  uint8_t capacity = pushVariableAddress(b);
  expectEqual(b.sc);
  if (!ok(b.sc)) return;
  stringExpression(b);
  // The capacity is that of the target cell, pushed last so that it lies on top of the string for
  // StoreString.
  pushConstant(b, capacity);
  callEntry(b, Rt::StoreString);
}

void assignment(BasicCompiler& b) {
  if (b.sc.token == Tok::IntName)
    integerAssignment(b);
  else if (b.sc.token == Tok::RealName)
    realAssignment(b);
  else if (b.sc.token == Tok::StringName)
    stringAssignment(b);
  else
    basicError(b.sc, "Zuweisung erwartet");
}

void compileIf(BasicCompiler& b) {
  BasicNesting n(b);
  bool multiLine = b.sc.token == Tok::Ifl;
  // The limit decides whether a branch may span lines. LineEnd is 56 and NoList 55, so the
  // statements of IF stop at the line end while those of IFL run across it. THEN, ELSE and ENDIF
  // lie above both limits and end either form.
  uint8_t limit = multiLine ? Tok::LineEnd : Tok::NoList;
  nextToken(b.sc);
  condition(b);
  if (multiLine)
    while (b.sc.token == Tok::LineEnd && ok(b.sc)) nextToken(b.sc);
  if (b.sc.token != Tok::Then) {
    basicError(b.sc, "THEN erwartet");
    return;
  }
  CodePosition skip = exitUnlessTrue(b);
  nextToken(b.sc);
  statementLoop(b, limit);
  if (b.sc.token == Tok::Else) {
    // The jump over the ELSE part is emitted before skip is patched, so a false condition lands
    // behind that jump, on the first ELSE statement.
    CodePosition over = jumpForward(b);
    patchHere(b, skip);
    nextToken(b.sc);
    statementLoop(b, limit);
    patchHere(b, over);
  } else {
    patchHere(b, skip);
  }
  if (multiLine && b.sc.token != Tok::Endif) basicError(b.sc, "ENDIF erwartet");
  nextToken(b.sc);
}

void jumpTo(BasicCompiler& b, uint16_t address) {
  emitOp(b, Op::JMP_EXT);
  emitWord(b, address);
}

void compileWhile(BasicCompiler& b) {
  BasicNesting n(b);
  // The loop returns to this address, in front of the condition, so the condition is evaluated
  // anew on each pass.
  uint16_t start = b.code.loc;
  nextToken(b.sc);
  condition(b);
  CodePosition exit = exitUnlessTrue(b);
  statementLoop(b, Tok::LineEnd);
  // The jump back belongs to the line of the WEND, not to the last statement of the body.
  if (b.sc.token == Tok::Wend) lineCodeBegins(b);
  jumpTo(b, start);
  // Patched after the jump back has been emitted, so that a false condition leaves the loop
  // instead of landing on that jump.
  patchHere(b, exit);
  if (b.sc.token != Tok::Wend) basicError(b.sc, "WEND erwartet");
  nextToken(b.sc);
}

void compileRepeat(BasicCompiler& b) {
  BasicNesting n(b);
  uint16_t start = b.code.loc;
  nextToken(b.sc);
  statementLoop(b, Tok::LineEnd);
  if (b.sc.token != Tok::Until) {
    basicError(b.sc, "UNTIL erwartet");
    return;
  }
  lineCodeBegins(b);
  nextToken(b.sc);
  condition(b);
  popX(b);
  // The truth value is tested in its low byte. If it is nonzero, BNE skips the three bytes of the
  // JMP and the loop ends; otherwise the JMP repeats the body.
  emitCode(b, {Op::XGDX, Op::TSTB, Op::BNE, 0x03});
  jumpTo(b, start);
}

// Stores the value on the stack (one or two words) into a cell.
void storeValue(BasicCompiler& b, uint16_t cell, bool real) {
  // The top word goes to the start of the cell and, for a real, the next one to cell + 2.
  popX(b);
  storeX(b, cell);
  if (real) {
    popX(b);
    storeX(b, static_cast<uint16_t>(cell + 2));
  }
}

void loopValue(BasicCompiler& b, bool real) {
  if (real)
    realRelation(b);
  else
    integerRelation(b);
}

void extendedOp(BasicCompiler& b, Op op, uint16_t a) {
  emitOp(b, op);
  emitWord(b, a);
}

// An integer loop value: true with its value if the code just written
// from `from` on is one constant.
bool integerLoopValue(BasicCompiler& b, int16_t& value) {
  uint16_t from = b.code.loc;
  integerRelation(b);
  value = b.constantValue;
  // The recorded constant counts only if its code spans everything the expression emitted. In 2 +
  // X a constant may be recorded too, but not over the whole range. When the result is false,
  // value means nothing.
  return b.constantFrom == from && b.constantTo == b.code.loc;
}

// The start value is stored before the limit is evaluated, so a limit that uses the loop variable
// sees the new value. Limit and step are evaluated once into hidden cells, and changing their
// source variables in the body does not affect the loop. The test stands in front of the body, so
// a loop may run zero times.
void compileFor(BasicCompiler& b) {
  BasicNesting n(b);
  nextToken(b.sc);
  if (b.sc.token != Tok::IntName && b.sc.token != Tok::RealName) {
    basicError(b.sc, "Zahlvariable erwartet");
    return;
  }
  bool real = b.sc.token == Tok::RealName;
  std::string name = b.sc.ident;
  BasicVariable v = findOrCreateVariable(b, name, b.sc.token);
  uint16_t size = real ? 4 : 2;
  nextToken(b.sc);
  expectEqual(b.sc);
  loopValue(b, real);
  storeValue(b, v.address, real);
  if (b.sc.token != Tok::To) {
    basicError(b.sc, "TO erwartet");
    return;
  }
  nextToken(b.sc);
  int16_t limitValue = 0, stepValue = 1;
  bool constants = !real;
  if (real)
    realRelation(b);
  else
    constants = integerLoopValue(b, limitValue);
  // The hidden cells are not entered in the name table and stay taken, so each FOR in the program
  // costs two more cells of the variable area.
  uint16_t limit = allocateHidden(b, size);
  storeValue(b, limit, real);
  uint16_t step = allocateHidden(b, size);
  if (b.sc.token == Tok::Step) {
    nextToken(b.sc);
    if (real)
      realRelation(b);
    else
      constants = integerLoopValue(b, stepValue) && constants;
  } else {
    pushConstant(b, 1);
    // The second push ends on top, so storeValue puts 0x4000 in the first word of the step cell
    // and 1 in the second.
    if (real) pushConstant(b, 0x4000);
  }
  storeValue(b, step, real);
  // An integer step past the limit can leave the range of 16 bits (and
  // come back at its other end) unless limit and step are constants whose
  // sum stays in it: such a loop keeps the short step.
  int32_t after = int32_t{limitValue} + stepValue;
  // With limit 32767 and step 1 the sum is 32768, so the overflow branch is needed; with limit 100
  // it is 101 and the branch is left out.
  bool mayOverflow = !constants || after < -32768 || after > 32767;
  uint16_t test;
  if (real) {
    pushRealCell(b, v.address);
    // The test address lies behind the load of the variable. The code at NEXT jumps here with the
    // new value already on the stack, or in D for an integer, and so saves a second load.
    test = b.code.loc;
    pushRealCell(b, limit);
    callEntry(b, Rt::RealCompare);
  } else {
    extendedOp(b, Op::LDD_EXT, v.address);
    test = b.code.loc;
    extendedOp(b, Op::CPD_EXT, limit);
  }
  // TST would destroy the flags of the comparison, so they are kept in A. For a negative step,
  // EORA flips N, which turns the sense of BLE around while equality still passes. With variable
  // 5, limit 3 and step -1 the comparison leaves N clear; flipped to set, BLE is taken and the
  // body runs. BLE skips the three-byte exit jump.
  emitOp(b, Op::TPA);
  extendedOp(b, Op::TST_EXT, step);
  emitCode(b, {Op::BPL, 0x02, Op::EORA_IMM, 0x08, Op::TAP, Op::BLE, 0x03});
  CodePosition exit = jumpForward(b);
  statementLoop(b, Tok::LineEnd);
  if (b.sc.token == Tok::Next) lineCodeBegins(b);
  if (real) {
    pushRealCell(b, v.address);
    pushRealCell(b, step);
    callEntry(b, Rt::RealAdd);
    // The sum is copied to the variable through X without being popped, because the test expects
    // it on the stack as its first operand.
    emitCode(b, {Op::TSX, Op::LDD_IDX, 0x00});
    extendedOp(b, Op::STD_EXT, v.address);
    emitCode(b, {Op::LDD_IDX, 0x02});
    extendedOp(b, Op::STD_EXT, static_cast<uint16_t>(v.address + 2));
  } else {
    extendedOp(b, Op::LDD_EXT, v.address);
    extendedOp(b, Op::ADDD_EXT, step);
    // BVS past the store and the jump back: the loop ends where the value
    // would overflow, and the variable keeps its last value.
    if (mayOverflow) emitCode(b, {Op::BVS, 0x06});
    extendedOp(b, Op::STD_EXT, v.address);
  }
  jumpTo(b, test);
  patchHere(b, exit);
  if (b.sc.token != Tok::Next) {
    basicError(b.sc, "NEXT erwartet");
    return;
  }
  nextToken(b.sc);
  // The name after NEXT is optional but must match. A number variable found here is taken as that
  // name, so an assignment after a bare NEXT needs a colon before it.
  if (b.sc.token == Tok::IntName || b.sc.token == Tok::RealName) {
    if (b.sc.ident == name)
      nextToken(b.sc);
    else
      basicError(b.sc, "NEXT " + name + " erwartet");
  }
}

void compileOn(BasicCompiler& b) {
  nextToken(b.sc);
  if (b.sc.token != Tok::IntName && b.sc.token != Tok::RealName) {
    basicError(b.sc, "Variable erwartet");
    return;
  }
  bool real = b.sc.token == Tok::RealName;
  pushVariableValue(b);
  if (real) callEntry(b, Rt::Trunc);
  // The selector counts down in X, and a label is chosen when DEX reaches zero. With the value 2
  // and the labels 100,200, the first DEX leaves 1 and BNE skips the jump to 100; the next leaves
  // 0 and the jump to 200 is taken. A value without a label falls through to the next statement.
  emitCode(b, {Op::PULX, Op::DEX});
  if (b.sc.token == Tok::Goto) {
    do {
      nextToken(b.sc);
      emitCode(b, {Op::BNE, 0x03, Op::JMP_EXT});
      labelReference(b);
    } while (b.sc.token == Tok::Comma && ok(b.sc) &&
             (emitOp(b, Op::DEX), true));
  } else if (b.sc.token == Tok::Gosub) {
    std::vector<CodePosition> exits;
    do {
      if (exits.size() == kMaxGosubLabels) {
        basicError(b.sc, "ON ... GOSUB mit mehr als 32 Labels");
        return;
      }
      nextToken(b.sc);
      // BNE skips six bytes, the JSR and the jump behind it. That jump is needed because the
      // subroutine returns here with X and the flags changed, and the remaining labels must not be
      // tested.
      emitCode(b, {Op::BNE, 0x06, Op::JSR_EXT});
      labelReference(b);
      exits.push_back(jumpForward(b));
    } while (b.sc.token == Tok::Comma && ok(b.sc) &&
             (emitOp(b, Op::DEX), true));
    for (CodePosition p : exits) patchHere(b, p);
  } else {
    basicError(b.sc, "GOTO/GOSUB erwartet");
  }
}

void compileRem(BasicCompiler& b) {
  // Reads raw characters, since as tokens a remark could raise errors, for instance for a `$`
  // without a hex digit. The CR is left unread and LineEnd is set by hand, so an ELSE later on the
  // same line belongs to the remark.
  while (b.sc.r.ch != 0 && b.sc.r.ch != 11 && b.sc.r.ch != kCr &&
         !b.assemblerEnded)
    readListed(b.sc);
  b.sc.token = Tok::LineEnd;
}

// A statement made of fixed bytes.
void fixed(BasicCompiler& b, std::span<const CodePart> code) {
  emitCode(b, code);
  nextToken(b.sc);
}

void fixed(BasicCompiler& b, std::initializer_list<CodePart> code) {
  fixed(b, std::span<const CodePart>(code.begin(), code.size()));
}

}  // namespace

void statementLoop(BasicCompiler& b, uint8_t limit) {
  while (b.sc.token <= limit && ok(b.sc)) compileStatement(b);
}

namespace {

void dispatchStatement(BasicCompiler& b) {
  switch (b.sc.token) {
    case Tok::LineEnd:
      defineLineNumber(b);
      break;
    case Tok::Colon:
      nextToken(b.sc);
      break;
    case Tok::IntName:
      integerAssignment(b);
      break;
    case Tok::RealName:
      // Works because the scanner stopped on the character right after the name. With a blank
      // before the colon, the name is taken as the start of an assignment.
      if (colonFollows(b.sc))
        defineLabel(b);
      else
        realAssignment(b);
      break;
    case Tok::StringName:
      stringAssignment(b);
      break;
    case Tok::Let:
      nextToken(b.sc);
      assignment(b);
      break;
    case Tok::If:
    case Tok::Ifl:
      compileIf(b);
      break;
    case Tok::While:
      compileWhile(b);
      break;
    case Tok::Repeat:
      compileRepeat(b);
      break;
    case Tok::For:
      compileFor(b);
      break;
    case Tok::Goto:
      // The opcode goes out first; labelReference then emits the two operand bytes, either the
      // address or a zero with a fixup.
      emitOp(b, Op::JMP_EXT);
      nextToken(b.sc);
      labelReference(b);
      break;
    case Tok::Gosub:
      emitOp(b, Op::JSR_EXT);
      nextToken(b.sc);
      labelReference(b);
      break;
    case Tok::Return:
      fixed(b, {Op::RTS});
      break;
    case Tok::On:
      compileOn(b);
      break;
    case Tok::End:
      fixed(b, kProgramEnd);
      break;
    case Tok::Stop:
      // Clears the S bit of the condition codes first, as the processor treats STOP as a NOP while
      // that bit is set.
      fixed(b, {Op::TPA, Op::ANDA_IMM, 0x7F, Op::TAP, Op::STOP});
      break;
    case Tok::Rem:
      compileRem(b);
      break;
    case Tok::Def:
      compileDef(b);
      break;
    case Tok::Data:
      compileData(b);
      break;
    case Tok::Dim:
      compileDim(b);
      break;
    case Tok::StrLength:
      compileStrLength(b);
      break;
    case Tok::Listp:
      b.sc.listing = true;
      nextToken(b.sc);
      break;
    case Tok::NoList:
      b.sc.listing = false;
      nextToken(b.sc);
      break;
    case Tok::Returni:
      fixed(b, {Op::RTI});
      break;
    case Tok::Tron:
      fixed(b, {Op::TRON});
      break;
    case Tok::Troff:
      fixed(b, {Op::TROFF});
      break;
    case Tok::Print:
      compilePrint(b);
      break;
    case Tok::Gotoxy:
      compileEntryCall(b, 2, Rt::GotoXY);
      break;
    case Tok::EepromProg:
      compileEntryCall(b, 2, Rt::EepromProg);
      break;
    case Tok::EepromWProg:
      compileEntryCall(b, 2, Rt::InstallInterrupt);
      break;
    case Tok::Delay:
      compileEntryCall(b, 1, Rt::Delay);
      break;
    case Tok::LcdInit:
      compileEntryCall(b, 0, Rt::LcdInit);
      break;
    case Tok::CopReset:
      compileEntryCall(b, 0, Rt::CopReset);
      break;
    case Tok::EndTask:
      compileEntryCall(b, 0, Rt::EndTask);
      break;
    case Tok::SetClock:
      compileClock(b, Rt::SetClock);
      break;
    case Tok::ReadClock:
      compileClock(b, Rt::ReadClock);
      break;
    case Tok::Poke:
      compilePoke(b, false);
      break;
    case Tok::Wpoke:
      compilePoke(b, true);
      break;
    case Tok::Call:
      compileCall(b);
      break;
    case Tok::Input:
      compileInput(b);
      break;
    case Tok::Get:
      compileGet(b);
      break;
    case Tok::Read:
      compileRead(b);
      break;
    case Tok::Inc:
      compileIncDec(b, true);
      break;
    case Tok::Dec:
      compileIncDec(b, false);
      break;
    case Tok::Restore:
      compileRestore(b);
      break;
    case Tok::Include:
      compileInclude(b);
      break;
    case Tok::Assembler:
      compileAssembler(b);
      break;
    case Tok::To:
      basicError(b.sc, "TO ohne FOR");
      break;
    case Tok::Step:
      basicError(b.sc, "STEP ohne FOR");
      break;
    case Tok::Next:
      basicError(b.sc, "NEXT ohne FOR");
      break;
    case Tok::Wend:
      basicError(b.sc, "WEND ohne WHILE");
      break;
    case Tok::Until:
      basicError(b.sc, "UNTIL ohne REPEAT");
      break;
    default:
      basicError(b.sc, "unbekanntes Zeichen");
  }
}

}  // namespace

void compileStatement(BasicCompiler& b) {
  // A line marked before (the line of an enclosing block statement) has
  // had all its own code; the jump over the EEPROM gap is nobody's line.
  lineCodeEnds(b);
  // Checked only between statements, so that no instruction is split by the gap. The upper bound
  // leaves just enough room for the jump itself.
  if (b.code.loc >= kGapStart - kGapApproach &&
      b.code.loc <= kGapStart - kJumpSize) {
    // Jump over the internal EEPROM.
    emitOp(b, Op::JMP_EXT);
    emitWord(b, kGapEnd);
    fillToGapEnd(b);
  }
  // The statement's first code begins its line; what an enclosing
  // statement emits after it (an ELSE's jump) begins none.
  lineCodeBegins(b);
  dispatchStatement(b);
  lineCodeEnds(b);
}
