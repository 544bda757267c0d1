// Statements: assignment, procedure call, compound statement, IF, WHILE,
// REPEAT, FOR, CASE, GOTO with labels, EXIT, TRON, TROFF and the inline
// assembler block.
#include <algorithm>

#include "translators/pascal/compiler.h"
#include "translators/pascal/put_op.h"

namespace {

// Expects the target's address to have been generated first and the value after it. Strings go
// through storeString; every other type is stored by its size in bytes alone.
void storeValue(Compiler& c, const Type* target) {
  if (target->cls == TypeClass::String)
    storeString(c.gen);
  else
    store(c.gen, target->size);
}

// Generates the target's address, then the value, then the store. A conversion to the target's
// type is tried first, and only when none applies are the two types checked for compatibility.
// Constants, types and functions that are not open are refused before any code is generated.
void assignment(Compiler& c, Ident* id) {
  PascalScanner& s = c.sc;
  Type* target = nullptr;
  if (id->kind == Kind::Variable) {
    variableEntryAddress(c, id);
    nextSymbol(s);
    target = selectors(c, id->type);
  } else if (id->kind == Kind::Function && id->open) {
    // the result of a function whose body (or a routine in it) is compiled
    id->frameUsed = true;
    // The result is addressed at offset frameSize in the function's frame, so generated code
    // depends on that size from here on; frameUsed records this.
    variableAddress(c.gen, id->slot, id->frameSize);
    nextSymbol(s);
    target = selectors(c, id->type);
  } else {
    error(s, "Typ hier nicht erlaubt ");
    return;
  }
  if (!expect(s, Sym::Becomes, ":=")) return;
  nextSymbol(s);
  Type* value = expression(c);
  if (!assignmentConversion(c, target, value))
    checkCompatible(c, target, value);
  storeValue(c, target);
}

// Entered with the name EXIT still current, so the first step reads past it. The routine named in
// the parentheses is looked up like any other identifier, and its slot and frame size yield the
// code that leaves it; no call is generated.
void exitStatement(Compiler& c) {
  PascalScanner& s = c.sc;
  nextSymbol(s);
  if (!expect(s, Sym::LParen, "(")) return;
  nextSymbol(s);
  if (!expect(s, Sym::Ident, "Procedure/Function Bezeichner")) return;
  Ident* r = lookUp(s, c.st, s.ident);
  if (!r || (r->kind != Kind::Procedure && r->kind != Kind::Function)) {
    error(s, "Function/Procedure unbekannt");
    return;
  }
  // Functions and ordinary procedures of the program pass; runtime routines, interrupt procedures
  // and the main program do not.
  bool own = r->slot != kRuntimeSlot &&
             (r->kind == Kind::Function || r->routineKind == kProcedure);
  if (!own) {
    error(s, "bei dieser Prozedur nicht erlaubt");
    return;
  }
  if (r->forward) {
    // its frame size is known only with its body
    error(s, "EXIT vor dem Rumpf der Forward-Prozedur");
    return;
  }
  r->frameUsed = true;
  leaveRoutine(c.gen, r->slot, r->frameSize, returnsString(r));
  nextSymbol(s);
  if (expect(s, Sym::RParen, ")")) nextSymbol(s);
}

// MARK and RELEASE: the address of a pointer variable.
void pointerArgument(Compiler& c) {
  PascalScanner& s = c.sc;
  nextSymbol(s);
  if (!expect(s, Sym::LParen, "(")) return;
  nextSymbol(s);
  Type* t = variableArgument(c, "Pointer-Typ erwartet");
  if (!t) return;
  if (t->cls != TypeClass::Pointer) {
    error(s, "Pointer-Typ erwartet");
    return;
  }
  if (expect(s, Sym::RParen, ")")) nextSymbol(s);
}

// Entered with the procedure's name current. A routine of the program needs three steps in this
// order: reserve for the call, generate the arguments, link the frame directly before the JSR.
// Runtime routines take only the arguments and the JSR.
void procedureCall(Compiler& c, Ident* p) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  // The entry is compared, not the name: a program that declares its own EXIT gets another entry
  // and so an ordinary call.
  if (p == c.st.exitProc) {
    exitStatement(c);
    return;
  }
  // An interrupt procedure gets a bare JSR, with no reservation, arguments or frame link.
  if (p->routineKind == kInterruptProc && p->slot != kRuntimeSlot) {
    putOpWord(g, Op::JSR_EXT, p->entry);
    nextSymbol(s);
    return;
  }
  bool own = p->slot != kRuntimeSlot;
  if (p->routineKind == kMainProgram && own) {
    error(s, "Typ hier nicht erlaubt ");
    return;
  }
  if (own) reserveForCall(c, p, 0);
  // MARK and RELEASE accept a variable of any pointer type and pass its address, so they bypass
  // the parameter check against their table entries. For the others, params pointing back at the
  // routine itself means that there are no parameters.
  if (p == c.st.markProc || p == c.st.releaseProc)
    pointerArgument(c);
  else if (p->params != p)
    actualParameters(c, p);
  else
    nextSymbol(s);
  if (own) linkFrame(g, p->slot);
  putOpWord(g, Op::JSR_EXT, p->entry);
}

// The condition leaves a nonzero result for true: BNE then hops over the JMP that leads past the
// THEN part. The absolute JMP lets that part be longer than a short branch could reach.
void ifStatement(Compiler& c, int depth, BlockLists& lists) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  nextSymbol(s);
  condition(c);
  putOp(g, Op::BNE, kOverJump);
  CodePosition skip = jumpToPatch(g);
  if (!expect(s, Sym::Then, "THEN")) return;
  nextSymbol(s);
  statement(c, depth, lists);
  settle(g);
  if (s.sym == Sym::Else) {
    // The ELSE part starts behind the JMP that ends the THEN part, and that JMP is not yet
    // generated, so its length is added. With g.loc at $0210 and a three-byte JMP, the false case
    // goes to $0213. The settle before it matters because g.loc is read here.
    patch(g, skip, static_cast<uint16_t>(g.loc + lengthOf(Op::JMP_EXT)));
    skip = jumpToPatch(g);
    nextSymbol(s);
    statement(c, depth, lists);
    settle(g);
  }
  patchHere(g, skip);
}

// The loop's top is taken before the condition, so that the jump back evaluates it again on each
// pass. A condition false at the start skips the body altogether.
void whileStatement(Compiler& c, int depth, BlockLists& lists) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  uint16_t top = hereSettled(g);
  nextSymbol(s);
  condition(c);
  putOp(g, Op::BNE, kOverJump);
  CodePosition exit = jumpToPatch(g);
  if (!expect(s, Sym::Do, "DO")) return;
  nextSymbol(s);
  statement(c, depth, lists);
  putOpWord(g, Op::JMP_EXT, top);
  patchHere(g, exit);
}

// The body is a statement list of its own and needs no BEGIN and END. It runs at least once, as
// the condition is generated behind it.
void repeatStatement(Compiler& c, int depth, BlockLists& lists) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  uint16_t top = hereSettled(g);
  nextSymbol(s);
  while (ok(s) && s.sym != Sym::Until) {
    uint32_t before = s.symbolCount;
    statement(c, depth, lists);
    if (s.sym == Sym::Semicolon) {
      nextSymbol(s);
    } else if (s.sym == Sym::Until) {
      break;
    } else if ((s.sym >= 1 && s.sym <= 44) || s.sym == Sym::End ||
               s.symbolCount == before) {
      // a symbol that starts no statement would never be read
      error(s, "UNTIL erwartet");
    }
  }
  // Code for the condition belongs to the line of UNTIL, not to that of the last statement in the
  // body.
  if (s.sym == Sym::Until) markSymbolLine(c);
  nextSymbol(s);
  condition(c);
  // A branch counts from the end of its own two bytes, hence the 2. With top at $0100 and g.loc at
  // $0110 the distance is -18 and a BEQ fits; below -128 a JMP is needed, with a BNE around it for
  // the true case.
  int32_t f = static_cast<int32_t>(top) - static_cast<int32_t>(g.loc) - 2;
  if (f >= -128) {
    putOp(g, Op::BEQ, static_cast<uint8_t>(f));
  } else {
    putOp(g, Op::BNE, kOverJump);
    putOpWord(g, Op::JMP_EXT, top);
  }
}

// Stores the start value, then leaves the limit on the stack for the whole loop, where it is
// evaluated just once. Every pass compares the control value with it before the body, so a start
// beyond the limit runs the body zero times.
void forStatement(Compiler& c, int depth, BlockLists& lists) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  nextSymbol(s);
  if (!expect(s, Sym::Ident, "Bezeichner")) return;
  Ident* v = lookUp(s, c.st, s.ident);
  if (!v) {
    error(s, "Bezeichner unbekannt");
    return;
  }
  if (v->kind != Kind::Variable) {
    error(s, "Typ hier nicht erlaubt ");
    return;
  }
  if (!isOrdinal(v->type)) {
    error(s, "Integer erwartet");
    return;
  }
  Type* vt = v->type;
  variableAddress(g, v->slot, v->offset);
  nextSymbol(s);
  if (!expect(s, Sym::Becomes, ":=")) return;
  nextSymbol(s);
  Type* a = expression(c);
  if (!assignmentConversion(c, vt, a)) checkCompatible(c, vt, a);
  // The loop loads and stores the control value directly at its slot and offset, with no step
  // through a reference, so reference variables are refused.
  if (v->ref) {
    error(s, "nur lokale Variablen erw\x81nscht!");
    return;
  }
  store(g, vt->size);
  bool down = s.sym == Sym::Downto;
  if (s.sym != Sym::To && !down) {
    error(s, "TO/DOWNTO erwartet");
    return;
  }
  nextSymbol(s);
  // Taken with the limit's first symbol current, so that constantExpression can tell where the
  // limit began.
  uint32_t limitStart = s.symbolCount;
  Type* b = expression(c);
  int32_t limit;
  bool constantLimit = constantExpression(c, limitStart, limit);
  if (!assignmentConversion(c, vt, b)) checkCompatible(c, vt, b);
  bool byte = vt->size == 1;
  // The step past the last value would leave the range (and come back at
  // its other end) only if the limit is the range's end: a constant limit
  // short of it keeps the short step, any other gets a step that ends the
  // loop where the value would wrap.
  bool mayWrap = !constantLimit || (byte ? (limit & 0xFF) == (down ? 0 : 0xFF)
                                         : static_cast<int16_t>(limit) ==
                                               (down ? -32768 : 32767));
  if (!expect(s, Sym::Do, "DO")) return;
  nextSymbol(s);
  // At top the control value must already be in A or D. This load provides it for the first pass,
  // the step at the loop's end for the later ones.
  loadControlValue(g, v->slot, v->offset, byte);
  uint16_t top = hereSettled(g);
  // The control value in A or D against the limit on top of the stack:
  // within the range, branch over the JMP that leaves the loop (a byte
  // is compared without sign, a word with).
  putOp(g, Op::TSX);
  putOp(g, byte ? Op::CMPA_IDX : Op::CPD_IDX, 0);
  Op inRange = down ? (byte ? Op::BCC : Op::BGE) : (byte ? Op::BLS : Op::BLE);
  putOp(g, inRange, kOverJump);
  CodePosition exit = jumpToPatch(g);
  // While the body runs, the limit occupies one or two bytes of stack. The larger depth tells GOTO
  // and labels inside about them.
  statement(c, depth + (byte ? 1 : 2), lists);
  loadControlValue(g, v->slot, v->offset, byte);
  // An indexed store has room for an offset of 0 to 255 only. For larger ones the operand is 0,
  // which relies on loadControlValue leaving X at the variable itself.
  uint8_t o = static_cast<uint8_t>(v->offset >= 256 ? 0 : v->offset);
  if (byte && !mayWrap) {
    putOp(g, down ? Op::DECA : Op::INCA);
    putOp(g, Op::STAA_IDX, o);
  } else if (byte) {
    // SUBA #1 / ADDA #1, BCS past the store and the jump: a byte is
    // compared without sign, so the carry shows the wrap.
    putOp(g, down ? Op::SUBA_IMM : Op::ADDA_IMM, 1);
    putOp(g, Op::BCS, lengthOf(Op::STAA_IDX) + kOverJump);
    putOp(g, Op::STAA_IDX, o);
  } else {
    putOpWord(g, down ? Op::SUBD_IMM : Op::ADDD_IMM, 1);
    // BVS past the store and the jump: a word is compared with sign.
    if (mayWrap) putOp(g, Op::BVS, lengthOf(Op::STD_IDX) + kOverJump);
    putOp(g, Op::STD_IDX, o);
  }
  putOpWord(g, Op::JMP_EXT, top);
  patchHere(g, exit);
  // Both ways out, the failed comparison and the wrap, arrive here with the limit still on the
  // stack; it is removed by its size.
  if (byte)
    putOp(g, Op::PULB);
  else
    popX(g);
}

// One CASE label, read by the selector's type.
bool caseLabel(Compiler& c, const Type* t, int16_t& value) {
  // On success the caller's next nextSymbol must deliver the comma or colon. A number or name is
  // therefore left current, while readStringLiteral has already consumed the closing quote.
  PascalScanner& s = c.sc;
  switch (t->cls) {
    case TypeClass::Integer:
    case TypeClass::Byte:
      if (s.sym != Sym::Integer) {
        error(s, "Zahl erwartet");
        return false;
      }
      value = s.intValue;
      return true;
    case TypeClass::Char:
      if (s.sym == Sym::Quote) {
        std::string text = readStringLiteral(s);
        if (text.size() != 1) {
          error(s, "Char erwartet");
          return false;
        }
        value = static_cast<uint8_t>(text[0]);
        return true;
      }
      if (s.sym == Sym::Hash) {
        nextSymbol(s);
        if (s.sym != Sym::Integer) {
          error(s, "Zahl erwartet");
          return false;
        }
        value = s.intValue;
        return true;
      }
      error(s, "Char erwartet");
      return false;
    case TypeClass::Enum: {
      if (s.sym != Sym::Ident) {
        error(s, "Aufzaehlwert erwartet");
        return false;
      }
      auto it = std::find(t->values.begin(), t->values.end(), s.ident);
      if (it == t->values.end()) {
        error(s, "Bezeichner unbekannt");
        return false;
      }
      // The position in the type's list is the value: for BOOLEAN, FALSE gives 0 and TRUE gives 1.
      value = static_cast<int16_t>(it - t->values.begin());
      return true;
    }
    default:
      error(s, "nur konstante Werte erlaubt");
      return false;
  }
}

// Keeps the selector in A or D while the arms are tried in source order; the comparisons do not
// change it. Each arm ends with a jump to the common exit, so if two arms name the same value, the
// earlier one gets it.
void caseStatement(Compiler& c, int depth, BlockLists& lists) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  JumpList exits;
  clearJumps(exits);
  nextSymbol(s);
  Type* t = expression(c);
  if (t->size != 1 && t->size != 2) {
    errorBefore(s, "skalarer Typ erwartet");
    return;
  }
  bool word = t->size == 2;
  // Pulling the selector before the arms keeps the stack depth unchanged for them. A word has its
  // high byte on top, so A then B forms D.
  putOp(g, Op::PULA);
  if (word) putOp(g, Op::PULB);
  if (!expect(s, Sym::Of, "OF")) return;
  nextSymbol(s);
  while (ok(s) && s.sym != Sym::End && s.sym != Sym::Else) {
    std::vector<int16_t> labels;
    for (;;) {
      int16_t v;
      if (!caseLabel(c, t, v)) return;
      labels.push_back(v);
      nextSymbol(s);
      if (s.sym != Sym::Comma) break;
      nextSymbol(s);
    }
    // Each label: compare, and branch to the statement if equal.
    int size = lengthOf(word ? Op::CPD_IMM : Op::CMPA_IMM) + lengthOf(Op::BEQ);
    int n = static_cast<int>(labels.size());
    // The first branch has the longest way to go and must stay within 127 bytes. A byte selector
    // with four bytes per label allows 32 labels (3 + 31 * 4 = 127).
    if (kOverJump + (n - 1) * size >= 128) {
      error(s, "zu viele CASE-Konstanten");
      return;
    }
    for (int i = n - 1; i >= 0; --i) {
      uint16_t k = static_cast<uint16_t>(labels[static_cast<size_t>(i)]);
      if (word)
        putOpWord(g, Op::CPD_IMM, k);
      else
        putOp(g, Op::CMPA_IMM, static_cast<uint8_t>(k));
      // Behind this branch lie i more pairs and the JMP to the next arm. Three byte labels thus
      // branch by 11, 7 and 3.
      putOp(g, Op::BEQ, static_cast<uint8_t>(kOverJump + i * size));
    }
    CodePosition next = jumpToPatch(g);
    if (!expect(s, Sym::Colon, ":")) return;
    nextSymbol(s);
    statement(c, depth, lists);
    addJump(exits, jumpToPatch(g));
    patchHere(g, next);
    if (s.sym == Sym::Semicolon) nextSymbol(s);
  }
  if (s.sym == Sym::Else) {
    nextSymbol(s);
    statement(c, depth, lists);
    if (s.sym == Sym::Semicolon) nextSymbol(s);
    if (!expect(s, Sym::End, "END")) return;
  }
  // A selector that matches no arm and finds no ELSE also ends up here, through the last arm's
  // jump.
  patchAll(g, exits, hereSettled(g));
  nextSymbol(s);
}

// Leaves the jump's target open even for a label already passed; resolveGotos fills it in from the
// recorded operand and checks the depth.
void gotoStatement(Compiler& c, int depth, BlockLists& lists) {
  PascalScanner& s = c.sc;
  nextSymbol(s);
  if (!expect(s, Sym::Integer, "Label-Zahl")) return;
  // The LABEL sections lie before the statements: a label missing there
  // is reported at the GOTO that names it.
  bool declared = false;
  for (const LabelEntry& l : lists.labels) declared |= l.number == s.intValue;
  if (!declared) {
    error(s, "Label nicht deklariert");
    return;
  }
  GotoEntry e;
  e.number = s.intValue;
  e.operand = jumpToPatch(c.gen);
  e.depth = depth;
  lists.gotos.push_back(e);
  nextSymbol(s);
}

void labelDefinition(Compiler& c, int depth, BlockLists& lists) {
  PascalScanner& s = c.sc;
  LabelEntry* l = nullptr;
  for (LabelEntry& x : lists.labels)
    if (x.number == s.intValue) l = &x;
  if (!l) {
    error(s, "Label nicht definiert");
    return;
  }
  // The address is fixed before the labelled statement generates anything, so a GOTO runs that
  // statement from its beginning.
  l->address = hereSettled(c.gen);
  l->depth = depth;
  l->defined = true;
  nextSymbol(s);
  if (!expect(s, Sym::Colon, ":")) return;
  nextSymbol(s);
  statement(c, depth, lists);
}

}  // namespace

// Entered with BEGIN current, left with the symbol after END current. After a message the loop
// relies on ok turning false to stop.
void compoundStatement(Compiler& c, int depth, BlockLists& lists) {
  PascalScanner& s = c.sc;
  nextSymbol(s);
  while (ok(s)) {
    statement(c, depth, lists);
    if (s.sym == Sym::Semicolon) {
      nextSymbol(s);
    } else if (s.sym == Sym::End) {
      // what follows the END (a loop's jump back, a routine's return)
      markSymbolLine(c);
      break;
    } else {
      error(s, "END erwartet");
    }
  }
  nextSymbol(s);
}

void statement(Compiler& c, int depth, BlockLists& lists) {
  PascalScanner& s = c.sc;
  // Statements nest by recursion; the level is held until this call returns, and a refused one
  // generates nothing.
  Nesting level(c);
  if (!level.ok()) return;
  // BEGIN is absent because it generates no code itself; the statements inside mark their own
  // lines.
  switch (s.sym) {
    case Sym::While:
    case Sym::For:
    case Sym::Repeat:
    case Sym::If:
    case Sym::Case:
    case Sym::Goto:
    case Sym::Tron:
    case Sym::Troff:
    case Sym::Integer:
    case Sym::Ident:
      markSymbolLine(c);
      break;
    default:
      break;
  }
  switch (s.sym) {
    case Sym::Begin:
      compoundStatement(c, depth, lists);
      return;
    case Sym::While:
      whileStatement(c, depth, lists);
      return;
    case Sym::For:
      forStatement(c, depth, lists);
      return;
    case Sym::Repeat:
      repeatStatement(c, depth, lists);
      return;
    case Sym::If:
      ifStatement(c, depth, lists);
      return;
    case Sym::Case:
      caseStatement(c, depth, lists);
      return;
    case Sym::Goto:
      gotoStatement(c, depth, lists);
      return;
    case Sym::Tron:
      putOp(c.gen, Op::TRON);
      nextSymbol(s);
      return;
    case Sym::Troff:
      putOp(c.gen, Op::TROFF);
      nextSymbol(s);
      return;
    case Sym::Assembler:
      inlineAssembler(c, depth);
      return;
    case Sym::Integer:
      labelDefinition(c, depth, lists);
      return;
    case Sym::Ident: {
      // The name of an enumeration value finds its type's entry, which assignment then refuses.
      Ident* id = lookUp(s, c.st, s.ident);
      if (!id) {
        error(s, "Bezeichner unbekannt");
        return;
      }
      if (id->kind == Kind::Procedure)
        procedureCall(c, id);
      else
        assignment(c, id);
      return;
    }
    case Sym::Do:
    case Sym::To:
    case Sym::Downto:
    case Sym::Then:
    case Sym::Real:
      error(s, "Anweisung erwartet");
      return;
    // Consumes nothing: the enclosing statement decides whether the current symbol may follow.
    default:
      return;  // the empty statement
  }
}

// Must run once all labels of the block have been placed. Equal depth is required because a jump
// does not adjust the stack: leaving an integer FOR from depth 2 to depth 0 would strand its
// two-byte limit.
void resolveGotos(Compiler& c, BlockLists& lists) {
  for (const GotoEntry& e : lists.gotos) {
    const LabelEntry* l = nullptr;
    for (const LabelEntry& x : lists.labels)
      if (x.number == e.number) l = &x;
    if (!l || !l->defined) {
      error(c.sc, "Label nicht gesetzt");
      return;
    }
    if (l->depth != e.depth) {
      error(c.sc, "Goto unzul\x84ssig");
      return;
    }
    patch(c.gen, e.operand, l->address);
  }
}
