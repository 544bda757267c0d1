// The built-in functions as operands of integer, real and string
// expressions, and the one-parameter DEF functions.
#include "translators/basic/basic_run.h"

namespace {

enum class Arg : uint8_t { integer, real, string };

// next token, "(", the arguments separated by commas; the closing
// parenthesis is left for `closeArguments`, after the function's code.
void openArguments(BasicRun& b, std::initializer_list<Arg> args) {
  nextToken(b);
  expectLParen(b);
  bool first = true;
  for (Arg a : args) {
    if (!first) expectComma(b);
    first = false;
    if (a == Arg::integer)
      integerExpression(b);
    else if (a == Arg::real)
      realExpression(b);
    else
      stringExpression(b);
  }
}

void closeArguments(BasicRun& b) { expectRParen(b); }

// A function of integer arguments that is one runtime call.
void entryFunction(BasicRun& b, std::initializer_list<Arg> args, int entry) {
  openArguments(b, args);
  callEntry(b, entry);
  closeArguments(b);
}

void addressOf(BasicRun& b) {
  nextToken(b);
  expectLParen(b);
  const NameEntry* e = findName(b.names, b.ident);
  bool isName = b.token == Tok::IntName || b.token == Tok::RealName ||
                b.token == Tok::StringName;
  if (!isName || !e) {
    basicError(b, "Bezeichner noch nicht benutzt");
    return;
  }
  if (e->kind == Tok::IntName || e->kind == Tok::RealName ||
      e->kind == Tok::StringName) {
    pushVariableAddress(b);
  } else if (e->kind == kKindDataLabel) {
    // The DATA area is placed at the end: its address comes then.
    emitCode(b, {Op::LDX_IMM});
    makeFixup(b.fixups, b.ident, b.loc, kFixWord, b.image);
    emitWord(b, 0);
    pushX(b);
    nextToken(b);
  } else {
    // A label, a line of code or a DEF function: its address.
    pushConstant(b, e->value);
    nextToken(b);
  }
  expectRParen(b);
}

}  // namespace

void integerFunction(BasicRun& b) {
  uint8_t t = b.token;
  if (t >= Tok::Sin && t <= Tok::Trunc) {
    realFunction(b);
    callEntry(b, Rt::Trunc);
    return;
  }
  switch (t) {
    case Tok::KeyPress:
      nextToken(b);
      callEntry(b, Rt::KeyPressed);
      emitCode(b, {Op::CLRA, Op::PSHA});
      break;
    case Tok::ReadTimer:
      callEntry(b, Rt::ReadTimer);
      nextToken(b);
      break;
    case Tok::Len:
      entryFunction(b, {Arg::string}, Rt::Length);
      break;
    case Tok::Asc:
      openArguments(b, {Arg::string});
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
      nextToken(b);
      expectLParen(b);
      integerExpression(b);
      basicError(b, "Zahl/Funktion erwartet");
      break;
    default:
      basicError(b, "Zahl/Funktion erwartet");
  }
}

void realFunction(BasicRun& b) {
  uint8_t t = b.token;
  if (t >= Tok::Peek && t <= Tok::Wpeek) {
    integerFunction(b);
    callEntry(b, Rt::Float);
    return;
  }
  if (t >= Tok::Sin && t <= Tok::Ln) {
    entryFunction(b, {Arg::real}, 38 + (t - Tok::Sin));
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
      basicError(b, "Zahl/Funktion erwartet");
      expectRParen(b);
  }
}

void stringFunction(BasicRun& b) {
  switch (b.token) {
    case Tok::StrS:
      nextToken(b);
      expectLParen(b);
      realExpression(b);
      formatWords(b, false);
      expectRParen(b);
      callEntry(b, Rt::RealToString);
      break;
    case Tok::MidS:
      entryFunction(b, {Arg::string, Arg::integer, Arg::integer}, Rt::Copy);
      break;
    case Tok::LeftS:
      nextToken(b);
      expectLParen(b);
      stringExpression(b);
      pushConstant(b, 1);
      expectComma(b);
      integerExpression(b);
      expectRParen(b);
      callEntry(b, Rt::Copy);
      break;
    case Tok::RightS:
      openArguments(b, {Arg::string, Arg::integer});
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
      nextToken(b);
      integerExpression(b);
      emitCode(b, {Op::PULA, Op::LDAA_IMM, 0x01, Op::PSHA});
      break;
    default:
      basicError(b, "String erwartet");
  }
}

void compileDef(BasicRun& b) {
  CodePosition over = jumpForward(b);
  nextToken(b);
  if (b.token != Tok::RealName) {
    basicError(b, "Funktionsname erwartet");
    return;
  }
  if (findName(b.names, b.ident)) {
    basicError(b, "Funktionsname bereits vergeben");
    return;
  }
  enterName(b.names, b.ident, kKindDefFunction, b.loc);
  nextToken(b);
  expectLParen(b);
  if (b.token != Tok::RealName) {
    basicError(b, "Parametername erwartet");
    return;
  }
  uint16_t p = allocateHidden(b, 4);
  emitCode(b, {Op::TSX, Op::LDD_IDX, 0x02, Op::STD_EXT});
  emitWord(b, p);
  emitCode(b, {Op::LDD_IDX, 0x04, Op::STD_EXT});
  emitWord(b, static_cast<uint16_t>(p + 2));
  b.defParameter = p;
  b.defParameterName = b.ident;
  b.inDef = true;
  nextToken(b);
  expectRParen(b);
  expectEqual(b);
  if (ok(b)) realExpression(b);
  emitCode(b, {Op::TSX, Op::PULA, Op::PULB, Op::STD_IDX, 0x06, Op::PULA,
               Op::PULB, Op::STD_IDX, 0x08, Op::RTS});
  patchHere(b, over);
  b.inDef = false;
}

void defCall(BasicRun& b, uint16_t address) {
  nextToken(b);
  expectLParen(b);
  if (ok(b)) realRelation(b);
  emitCode(b, {Op::JSR_EXT});
  emitWord(b, address);
  expectRParen(b);
}
