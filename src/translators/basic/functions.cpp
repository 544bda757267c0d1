// The built-in functions as operands of integer, real and string
// expressions, and the one-parameter DEF functions.
#include "translators/basic/compiler.h"
#include "translators/basic/expressions.h"
#include "translators/basic/statements.h"

namespace {

// Compiles calls of built-in and DEF functions into 68HC11 code that takes its arguments from the
// stack and leaves its result there. Usually openArguments compiles the arguments, then comes a
// runtime call or inline code, and last the closing parenthesis is read. integerFunction and
// realFunction hand certain token ranges to each other and convert the result. compileDef makes a
// subroutine that normal program flow jumps over; defCall calls it, and the real result takes the
// place of the real argument.
enum class Arg : uint8_t { integer, real, string };

// next token, "(", the arguments separated by commas; the closing
// parenthesis is left for `closeArguments`, after the function's code.
void openArguments(BasicCompiler& b, std::initializer_list<Arg> args) {
  nextToken(b.sc);
  expectLParen(b.sc);
  bool first = true;
  for (Arg a : args) {
    if (!first) expectComma(b.sc);
    first = false;
    if (a == Arg::integer)
      integerExpression(b);
    else if (a == Arg::real)
      realExpression(b);
    else
      stringExpression(b);
  }
}

void closeArguments(BasicCompiler& b) { expectRParen(b.sc); }

// A function of integer arguments that is one runtime call.
void entryFunction(BasicCompiler& b, std::initializer_list<Arg> args,
                   int entry) {
  openArguments(b, args);
  callEntry(b, entry);
  closeArguments(b);
}

// The name must already be known, since the argument is looked up here and not compiled as an
// expression.
void addressOf(BasicCompiler& b) {
  nextToken(b.sc);
  expectLParen(b.sc);
  const NameEntry* e = findName(b.names.table, b.sc.ident);
  bool isName = b.sc.token == Tok::IntName || b.sc.token == Tok::RealName ||
                b.sc.token == Tok::StringName;
  if (!isName || !e) {
    basicError(b.sc, "Bezeichner noch nicht benutzt");
    return;
  }
  if (e->kind == Tok::IntName || e->kind == Tok::RealName ||
      e->kind == Tok::StringName) {
    pushVariableAddress(b);
  } else if (e->kind == kKindDataLabel) {
    // The DATA area is placed at the end: its address comes then.
    emitOp(b, Op::LDX_IMM);
    // Made before the operand is emitted, while b.code.loc still is the operand's address; the
    // zero word only holds the place.
    makeFixup(b.names.fixups, b.sc.ident, b.code.loc, kFixWord, b.code.image);
    emitWord(b, 0);
    pushX(b);
    nextToken(b.sc);
  } else {
    // A label, a line of code or a DEF function: its address.
    pushConstant(b, e->value);
    nextToken(b.sc);
  }
  expectRParen(b.sc);
}

}  // namespace

void integerFunction(BasicCompiler& b) {
  uint8_t t = b.sc.token;
  // These give a real, which Rt::Trunc then cuts to an integer. The range must not overlap the one
  // in realFunction, or the two would call each other without end.
  if (t >= Tok::Sin && t <= Tok::Trunc) {
    realFunction(b);
    callEntry(b, Rt::Trunc);
    return;
  }
  switch (t) {
    case Tok::KeyPress:
      nextToken(b.sc);
      callEntry(b, Rt::KeyPressed);
      // The entry leaves one byte; a zero high byte above it makes a word.
      emitCode(b, {Op::CLRA, Op::PSHA});
      break;
    case Tok::ReadTimer:
      callEntry(b, Rt::ReadTimer);
      nextToken(b.sc);
      break;
    case Tok::Len:
      entryFunction(b, {Arg::string}, Rt::Length);
      break;
    case Tok::Asc:
      openArguments(b, {Arg::string});
      // B takes the length and X the end of the string; if the length is not 0, B takes the first
      // character instead. TXS drops the rest of the string. "A" gives 65, an empty string 0.
      emitCode(b, {Op::PULB, Op::TSX, Op::ABX, Op::TSTB, Op::BEQ, 0x01,
                   Op::PULB, Op::CLRA, Op::TXS, Op::XGDX});
      pushX(b);
      closeArguments(b);
      break;
    case Tok::Pos:
      entryFunction(b, {Arg::string, Arg::string}, Rt::Pos);
      break;
    case Tok::Addr:
      addressOf(b);
      break;
    case Tok::Abs:
      openArguments(b, {Arg::integer});
      popX(b);
      // Negates by complement plus 1: FFFB (-5) becomes 0004, then 0005. BPL skips these five
      // bytes for other values; -32768 stays -32768.
      emitCode(b, {Op::XGDX, Op::TSTA, Op::BPL, 0x05, Op::COMA, Op::COMB,
                   Op::ADDD_IMM, 0x00, 0x01, Op::XGDX});
      pushX(b);
      closeArguments(b);
      break;
    case Tok::Sqr:
      openArguments(b, {Arg::integer});
      popX(b);
      pushX(b);
      pushX(b);
      callEntry(b, Rt::Mul);
      closeArguments(b);
      break;
    case Tok::Peek:
      openArguments(b, {Arg::integer});
      popX(b);
      emitCode(b, {Op::LDAB_IDX, 0x00, Op::CLRA, Op::XGDX});
      pushX(b);
      closeArguments(b);
      break;
    case Tok::Wpeek:
      openArguments(b, {Arg::integer});
      popX(b);
      emitCode(b, {Op::LDX_IDX, 0x00});
      pushX(b);
      closeArguments(b);
      break;
    case Tok::BitAnd:
      entryFunction(b, {Arg::integer, Arg::integer}, Rt::BitAnd);
      break;
    case Tok::BitOr:
      entryFunction(b, {Arg::integer, Arg::integer}, Rt::BitOr);
      break;
    case Tok::BitEor:
      entryFunction(b, {Arg::integer, Arg::integer}, Rt::BitEor);
      break;
    case Tok::BitNot:
      entryFunction(b, {Arg::integer}, Rt::BitNot);
      break;
    case Tok::Awaited:
      nextToken(b.sc);
      expectLParen(b.sc);
      integerExpression(b);
      basicError(b.sc, "Zahl/Funktion erwartet");
      break;
    default:
      basicError(b.sc, "Zahl/Funktion erwartet");
  }
}

void realFunction(BasicCompiler& b) {
  uint8_t t = b.sc.token;
  if (t >= Tok::Peek && t <= Tok::Wpeek) {
    integerFunction(b);
    callEntry(b, Rt::Float);
    return;
  }
  if (t >= Tok::Sin && t <= Tok::Ln) {
    // SIN .. LN in token order, each one runtime call on a real.
    static constexpr int kCircleEntries[] = {Rt::Sin,    Rt::Cos,    Rt::Tan,
                                             Rt::ArcSin, Rt::ArcCos, Rt::ArcTan,
                                             Rt::Exp,    Rt::Ln};
    // Catches a token added or removed between SIN and LN, but not a changed order, which would
    // pick the wrong entry.
    static_assert(sizeof kCircleEntries / sizeof kCircleEntries[0] ==
                  Tok::Ln - Tok::Sin + 1);
    entryFunction(b, {Arg::real}, kCircleEntries[t - Tok::Sin]);
    return;
  }
  switch (t) {
    case Tok::Val:
      entryFunction(b, {Arg::string}, Rt::Val);
      break;
    case Tok::Sqrt:
      entryFunction(b, {Arg::real}, Rt::Sqrt);
      break;
    case Tok::Trunc:
      entryFunction(b, {Arg::real}, Rt::WholePart);
      break;
    case Tok::Frac:
      entryFunction(b, {Arg::real}, Rt::Frac);
      break;
    case Tok::Sqr:
      entryFunction(b, {Arg::real}, Rt::Sqr);
      break;
    case Tok::Sgn:
      openArguments(b, {Arg::real});
      // If the first word is 0, the real stays unchanged. Otherwise only the top two bits of its
      // first word are kept and the second word becomes 1.
      emitCode(b, {Op::TSX, Op::LDD_IDX, 0x00, Op::BEQ, 0x09, Op::ANDA_IMM,
                   0xC0, Op::CLRB, Op::STD_IDX, 0x00, Op::CLRA, Op::INCB,
                   Op::STD_IDX, 0x02});
      closeArguments(b);
      break;
    case Tok::Abs:
      openArguments(b, {Arg::real});
      popX(b);
      emitCode(b, {Op::XGDX, Op::ANDA_IMM, 0x7F, Op::XGDX});
      pushX(b);
      closeArguments(b);
      break;
    default:
      basicError(b.sc, "Zahl/Funktion erwartet");
      expectRParen(b.sc);
  }
}

void stringFunction(BasicCompiler& b) {
  switch (b.sc.token) {
    case Tok::StrS:
      nextToken(b.sc);
      expectLParen(b.sc);
      realExpression(b);
      formatWords(b, false);
      expectRParen(b.sc);
      callEntry(b, Rt::RealToString);
      break;
    case Tok::MidS:
      entryFunction(b, {Arg::string, Arg::integer, Arg::integer}, Rt::Copy);
      break;
    case Tok::LeftS:
      nextToken(b.sc);
      expectLParen(b.sc);
      stringExpression(b);
      // Rt::Copy takes string, start, count in this order, so the start goes between the two
      // arguments.
      pushConstant(b, 1);
      expectComma(b.sc);
      integerExpression(b);
      expectRParen(b.sc);
      callEntry(b, Rt::Copy);
      break;
    case Tok::RightS:
      openArguments(b, {Arg::string, Arg::integer});
      // The top copy stays the count, the one below is overwritten with the start. Length 5 and
      // count 2 give start 5 - 2 + 1 = 4.
      popX(b);
      pushX(b);
      pushX(b);
      // start := length - count + 1 in the low byte; a count longer
      // than the string starts at 1, so the whole string comes back
      // (TSX; LDAB 4,X; TST 2,X; BNE all; SUBB 3,X; BCC ok;
      //  all: CLRB; ok: INCB; STAB 3,X; CLR 2,X).
      emitCode(b, {Op::TSX, Op::LDAB_IDX, 0x04, Op::TST_IDX, 0x02, Op::BNE,
                   0x04, Op::SUBB_IDX, 0x03, Op::BCC, 0x01, Op::CLRB, Op::INCB,
                   Op::STAB_IDX, 0x03, Op::CLR_IDX, 0x02});
      callEntry(b, Rt::Copy);
      closeArguments(b);
      break;
    case Tok::ChrS:
      nextToken(b.sc);
      integerExpression(b);
      // A length of 1 replaces the high byte, so the low byte becomes a one-character string; 321
      // (0141 hex) gives the same as 65.
      emitCode(b, {Op::PULA, Op::LDAA_IMM, 0x01, Op::PSHA});
      break;
    default:
      basicError(b.sc, "String erwartet");
  }
}

void compileDef(BasicCompiler& b) {
  CodePosition over = jumpForward(b);
  nextToken(b.sc);
  if (b.sc.token != Tok::RealName) {
    basicError(b.sc, "Funktionsname erwartet");
    return;
  }
  if (findName(b.names.table, b.sc.ident)) {
    basicError(b.sc, "Funktionsname bereits vergeben");
    return;
  }
  // The jump is already emitted, so b.code.loc is where the function's code begins.
  enterName(b.names.table, b.sc.ident, kKindDefFunction, b.code.loc);
  nextToken(b.sc);
  expectLParen(b.sc);
  if (b.sc.token != Tok::RealName) {
    basicError(b.sc, "Parametername erwartet");
    return;
  }
  // The parameter has one fixed cell, which each call overwrites. On entry the return address is
  // at X + 0 and the argument's two words at X + 2 and X + 4.
  uint16_t p = allocateHidden(b, 4);
  emitCode(b, {Op::TSX, Op::LDD_IDX, 0x02, Op::STD_EXT});
  emitWord(b, p);
  emitCode(b, {Op::LDD_IDX, 0x04, Op::STD_EXT});
  emitWord(b, static_cast<uint16_t>(p + 2));
  b.defParameter = p;
  b.defParameterName = b.sc.ident;
  b.inDef = true;
  nextToken(b.sc);
  expectRParen(b.sc);
  expectEqual(b.sc);
  if (ok(b.sc)) realExpression(b);
  // Here X + 0 to 3 is the result, X + 4 the return address and X + 6 to 9 the argument. Pulling
  // the result into the argument's place leaves the return address on top for RTS.
  emitCode(b, {Op::TSX, Op::PULA, Op::PULB, Op::STD_IDX, 0x06, Op::PULA,
               Op::PULB, Op::STD_IDX, 0x08, Op::RTS});
  patchHere(b, over);
  b.inDef = false;
}

void defCall(BasicCompiler& b, uint16_t address) {
  nextToken(b.sc);
  expectLParen(b.sc);
  if (ok(b.sc)) realRelation(b);
  emitOp(b, Op::JSR_EXT);
  emitWord(b, address);
  expectRParen(b.sc);
}
