// The program, blocks, and the declarations of procedures, functions and
// interrupt procedures with FORWARD.
#include "translators/pascal/compiler.h"
#include "translators/pascal/put_op.h"

namespace {

// Indexed by the number written in an interrupt declaration; interruptDeclaration admits only 0 to
// 15 before it looks here.
const uint16_t kVectors[16] = {0xFFDE, 0xFFDC, 0xFFDA, 0xFFD8, 0xFFD6, 0xFFF4,
                               0xFFF2, 0xFFF0, 0xFFEE, 0xFFEC, 0xFFEA, 0xFFE8,
                               0xFFE6, 0xFFE4, 0xFFE2, 0xFFE0};

// The pointer leads into the vector c.forwards, so a later push_back or erase can make it invalid.
// Look the name up again after compiling anything that may declare routines.
ForwardEntry* findForward(Compiler& c, const std::string& name) {
  for (ForwardEntry& f : c.forwards)
    if (f.name == name) return &f;
  return nullptr;
}

// ( [VAR] a, b : T; … ) for the routine r, whose entry is the head.
void parameterList(Compiler& c, Ident* r) {
  PascalScanner& s = c.sc;
  if (!expect(s, Sym::LParen, " ( ")) return;
  nextSymbol(s);
  std::vector<Ident*> params;
  while (ok(s) && s.sym != Sym::RParen) {
    bool ref = false;
    if (s.sym == Sym::Var) {
      ref = true;
      nextSymbol(s);
    }
    std::vector<Ident*> group = nameGroup(c, r, "Var-Bezeichner");
    nextSymbol(s);
    Type* t = typeIdentifier(c, "Typ unbekannt");
    if (!t) return;
    for (Ident* v : group) {
      v->ref = ref;
      v->type = t;
      params.push_back(v);
    }
    if (s.sym == Sym::Semicolon)
      nextSymbol(s);
    else if (!expect(s, Sym::RParen, ")"))
      return;
  }
  nextSymbol(s);
  uint16_t offset = 0;
  // Offsets are given from the last parameter back to the first, and a VAR parameter takes 2 bytes
  // whatever its type. For (VAR a : T; b : U) with U of size 4, b gets 0, a gets 4 and paramSize
  // becomes 6.
  for (auto it = params.rbegin(); it != params.rend(); ++it) {
    (*it)->offset = offset;
    offset =
        static_cast<uint16_t>(offset + ((*it)->ref ? 2 : (*it)->type->size));
  }
  r->paramSize = offset;
}

// The second heading must repeat the first exactly: names, VAR marks and order all count. Types
// are compared as pointers, so two separate types of the same shape differ.
bool sameParameters(const Ident* a, const Ident* b) {
  std::vector<Ident*> pa = parameterList(a), pb = parameterList(b);
  if (pa.size() != pb.size()) return false;
  for (size_t i = 0; i < pa.size(); ++i)
    if (pa[i]->name != pb[i]->name || pa[i]->ref != pb[i]->ref ||
        pa[i]->type != pb[i]->type)
      return false;
  return true;
}

// PROCEDURE and FUNCTION declarations.
void routineDeclaration(Compiler& c, Ident* scope, bool function) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  // The entry's code, if it has any of its own (the jump over nested
  // routines), is this line's.
  markSymbolLine(c);
  nextSymbol(s);
  if (!expect(s, Sym::Ident, "Bezeichner")) return;
  std::string name = s.ident;
  ForwardEntry* fw = findForward(c, name);
  Ident* previous = fw ? fw->routine : nullptr;
  // A forward entry of the other kind is no match: the name is then handled as a new one and goes
  // through checkNew.
  if (fw && previous->kind != (function ? Kind::Function : Kind::Procedure))
    fw = nullptr, previous = nullptr;
  if (fw)
    patchHere(g, fw->entryJump);
  else
    checkNew(s, c.st, name, scope);
  Ident* r = addEntry(c.st, name, function ? Kind::Function : Kind::Procedure);
  // A body keeps the slot of its FORWARD declaration, because calls compiled in between already
  // refer to that one.
  r->slot = previous ? previous->slot : c.routineCounter;
  r->entry = hereSettled(g);
  r->routineKind = kProcedure;
  // params marks the table entry up to which block keeps entries when it drops the locals. Without
  // parameters that is the routine itself, otherwise the head left by parameterList.
  r->params = r;
  if (function) r->type = c.st.tInteger;  // until the result type is read
  nextSymbol(s);
  if (function ? s.sym != Sym::Colon : s.sym != Sym::Semicolon) {
    parameterList(c, r);
    r->params = c.st.head;
  }
  r->frameSize = r->paramSize;
  if (function) {
    if (!expect(s, Sym::Colon, ":")) return;
    nextSymbol(s);
    r->type = typeIdentifier(c, "Typ-Bezeichner unbekannt");
    if (!r->type) return;
  }
  if (!expect(s, Sym::Semicolon, ";")) return;
  if (previous && !sameParameters(previous, r)) {
    error(s, "Parameter nicht identisch");
    return;
  }
  if (previous && function && previous->type != r->type) {
    error(s, "Funktions-Typ nicht identisch");
    return;
  }
  nextSymbol(s);
  // A second FORWARD for the same routine goes to the else branch, where block reports the missing
  // BEGIN.
  if (s.sym == Sym::Forward && !previous) {
    // The jump to the body runs only for calls before the body: the
    // routine's lines and name are those of its body.
    dropLineMark(g);
    r->forward = true;
    ForwardEntry f;
    f.name = name;
    f.routine = r;
    f.entryJump = jumpToPatch(g);
    c.forwards.push_back(f);
    nextSymbol(s);
    expect(s, Sym::Semicolon, ";");
  } else {
    // block sets currentRoutine and currentSlot to the nested routine, so the outer values are
    // kept here and put back after it.
    Ident* outer = c.currentRoutine;
    int outerSlot = c.currentSlot;
    Nesting level(c);
    if (!level.ok()) return;
    r->open = true;
    block(c, r);
    r->open = false;
    c.currentRoutine = outer;
    c.currentSlot = outerSlot;
    if (!expect(s, Sym::Semicolon, ";")) return;
    returnFromRoutine(g, r->slot, r->frameSize, returnsString(r));
    noteRoutineName(c, r);
    uint16_t resultSize = function ? r->type->size : 0;
    // Calls compiled before the body could not know how much room it needs, so their size operands
    // are filled in now. With 4 bytes of parameters, a frameSize of 10 and a 2-byte result, locals
    // is 10 + 2 - 4 = 8.
    if (previous) {
      uint16_t locals =
          static_cast<uint16_t>(r->frameSize + resultSize - r->paramSize);
      // Searched again because nested routines with FORWARD may have changed the vector since fw
      // was found.
      ForwardEntry* f = findForward(c, name);
      for (CodePosition p : f->sizeOperands) patch(g, p, locals);
      // Later calls through the old entry go to the body directly.
      previous->forward = false;
      previous->frameSize = r->frameSize;
      previous->entry = r->entry;
      c.forwards.erase(c.forwards.begin() + (f - c.forwards.data()));
    }
  }
  dropEntries(c.st, r);
  nextSymbol(s);
}

// Emits two pieces of code in a row: first the installation code at r->entry, which ends with RTS,
// then the handler itself, which ends with RTI.
void interruptDeclaration(Compiler& c, Ident* scope) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  markSymbolLine(c);  // the installation code
  nextSymbol(s);
  if (!expect(s, Sym::Procedure, "PROCEDURE")) return;
  nextSymbol(s);
  if (!expect(s, Sym::Ident, "Bezeichner")) return;
  checkNew(s, c.st, s.ident, scope);
  Ident* r = addEntry(c.st, s.ident, Kind::Procedure);
  r->slot = c.routineCounter;
  r->routineKind = kInterruptProc;
  r->params = r;
  r->entry = hereSettled(g);
  nextSymbol(s);
  if (s.sym == Sym::LParen) {
    error(s, "keine Parameter bei Interrupt-Prozeduren");
    return;
  }
  if (s.sym != Sym::Integer) {
    error(s, "Zahl erwartet");
    return;
  }
  // Copied before reading on, since the next number would overwrite intValue.
  int16_t n = s.intValue;
  nextSymbol(s);
  nextSymbol(s);
  if (n < 0 || n > 15) {
    error(s, " Interrupt nicht im Bereich");
    return;
  }
  pushWordConstant(g, kVectors[n]);
  // The handler starts 12 bytes after the entry, so the code from here to the RTS must keep
  // exactly that length. With the entry at $A100, the handler address pushed is $A10C. Any change
  // to this sequence needs a new distance.
  pushWordConstant(g, static_cast<uint16_t>(r->entry + 12));
  callRuntime(g, Rt::InstallInterrupt);
  putOp(g, Op::RTS);
  // An interrupt procedure has no declarations of its own; block skips its declaration loop for
  // this kind.
  if (!expect(s, Sym::Begin, "BEGIN")) return;
  Ident* outer = c.currentRoutine;
  int outerSlot = c.currentSlot;
  block(c, r);
  c.currentRoutine = outer;
  c.currentSlot = outerSlot;
  if (!expect(s, Sym::Semicolon, ";")) return;
  putOp(g, Op::RTI);
  noteRoutineName(c, r);
  nextSymbol(s);
}

}  // namespace

// Compiles the declarations and the statement part for the main program and for routines alike.
// The caller emits the return code and restores currentRoutine and currentSlot.
void block(Compiler& c, Ident* routine) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  BlockLists lists;
  bool jumped = false;
  CodePosition overRoutines;
  if (routine->routineKind != kInterruptProc) {
    while (ok(s) && s.sym != Sym::Begin) {
      uint8_t sym = s.sym;
      // This is a range test, so it depends on the numeric order of the Sym codes.
      if (sym >= Sym::Procedure && sym <= Sym::Function) {
        // The counter runs through the whole program and is not reset per block. Slot 0 belongs to
        // the main program, so 1 to 31 can be given out. A FORWARD declaration and its body each
        // use up a number.
        if (++c.routineCounter >= 32) {
          error(s, "mehr als 32 Prozeduren/Funktionen definiert");
          break;
        }
        // One jump before the first nested routine leads over all of them; it is patched once the
        // declarations are finished.
        if (!jumped) {
          overRoutines = jumpToPatch(g);
          jumped = true;
        }
      }
      switch (sym) {
        case Sym::Procedure:
          routineDeclaration(c, routine, false);
          break;
        case Sym::Function:
          routineDeclaration(c, routine, true);
          break;
        case Sym::Interrupt:
          interruptDeclaration(c, routine);
          break;
        case Sym::Const:
          constSection(c, routine);
          break;
        case Sym::Type:
          typeSection(c, routine);
          break;
        case Sym::Var:
          varSection(c, routine);
          break;
        case Sym::Label:
          labelSection(c, lists);
          break;
        default:
          expect(s, Sym::Begin, "BEGIN");
          break;
      }
    }
  }
  if (jumped) patchHere(g, overRoutines);
  if (routine == c.mainProgram) {
    // The start-up code has cleared this memory: the frame is reserved
    // without pushing registers into it, so every variable starts at 0.
    // That code is the BEGIN line's.
    markSymbolLine(c);
    noteGlobalVariables(c);
    if (routine->frameSize > 0) reserveLong(g, routine->frameSize);
    setSlot(g, 0);
  }
  // Set only now, because nested routines compiled above have used these fields for themselves.
  c.currentRoutine = routine;
  c.currentSlot = routine->slot;
  compoundStatement(c, 0, lists);
  // A GOTO may lead forward, so the jumps are resolved when the whole statement part has been
  // read.
  if (ok(s)) resolveGotos(c, lists);
  dropEntries(c.st, routine->params);
}

void compileProgram(Compiler& c) {
  PascalScanner& s = c.sc;
  CodeGen& g = c.gen;
  markSymbolLine(c);  // the start-up code
  nextSymbol(s);
  if (!expect(s, Sym::Ident, "Bezeichner")) return;
  Ident* p = addEntry(c.st, s.ident, Kind::Procedure);
  p->routineKind = kMainProgram;
  p->slot = 0;
  p->params = p;
  p->entry = g.loc;
  c.mainProgram = p;
  noteRoutineName(c, p);
  // Clear the bytes from the stack pointer down to $80.
  putOp(g, Op::TSX);
  // TSX gives the stack pointer plus 1, so this DEX makes X point at the byte the stack pointer
  // addresses.
  putOp(g, Op::DEX);
  putOp(g, Op::CLR_IDX, 0);
  putOp(g, Op::DEX);
  // After $80 has been cleared, DEX leaves $7F in X and the loop ends.
  putOpWord(g, Op::CPX_IMM, 0x007F);
  // The distance is the length of the loop, 2 + 1 + 3 + 2 = 8 bytes, counted from the end of this
  // branch. It changes with any instruction added to the loop.
  putOp(g, Op::BNE, static_cast<uint8_t>(-8));  // back to the CLR
  nextSymbol(s);
  if (!expect(s, Sym::Semicolon, ";")) return;
  nextSymbol(s);
  block(c, p);
  // Gives back the frame that block reserved for the global variables.
  release(g, p->frameSize);
  if (!expect(s, Sym::Period, ".")) return;
  putOp(g, Op::TROFF);
  putOp(g, Op::RTS);
  nextSymbol(s);
}
