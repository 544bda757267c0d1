// The Basic scanner: tokens from the source reader's characters, with the
// keyword table, the listed character read that prints each source line
// with its code address (LISTP), and the error report.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "translators/common/name_table.h"
#include "translators/common/source_reader.h"

struct Printer;

// Token codes. Codes up to 55 start a statement, 56 is a line end.
namespace Tok {
enum : uint8_t {
  Listp = 0,
  Colon = 1,
  End = 2,
  Let = 3,
  Def = 4,
  Return = 6,
  Returni = 7,
  Print = 8,
  Gotoxy = 9,
  EepromProg = 10,
  EepromWProg = 11,
  Poke = 12,
  Wpoke = 13,
  Call = 14,
  Goto = 15,
  Gosub = 16,
  Rem = 17,
  Input = 18,
  Get = 19,
  Read = 20,
  Data = 21,
  Inc = 22,
  Dec = 23,
  Restore = 24,
  For = 25,
  Repeat = 26,
  If = 27,
  Ifl = 28,
  While = 29,
  On = 30,
  Stop = 31,
  Include = 32,
  Dim = 33,
  Assembler = 34,
  Tron = 35,
  Troff = 36,
  Delay = 37,
  SetClock = 38,
  ReadClock = 39,
  LcdInit = 40,
  CopReset = 41,
  IntName = 43,
  RealName = 44,
  StringName = 45,
  StrLength = 47,
  EndTask = 48,
  Sleep = 49,
  Wait = 50,
  Send = 51,
  InitInt = 52,
  InitTask = 53,
  ExitInt = 54,
  NoList = 55,
  LineEnd = 56,
  Sin = 57,
  Cos = 58,
  Tan = 59,
  Asn = 60,
  Acs = 61,
  Atn = 62,
  Exp = 63,
  Ln = 64,
  Sqrt = 65,
  Frac = 66,
  Trunc = 67,
  Sgn = 68,
  Val = 69,
  Abs = 70,
  Sqr = 71,
  Peek = 72,
  Len = 73,
  Asc = 74,
  Pos = 75,
  Addr = 76,
  KeyPress = 77,
  ReadTimer = 78,
  Awaited = 79,
  BitAnd = 80,
  BitOr = 81,
  BitEor = 82,
  BitNot = 83,
  Wpeek = 84,
  ChrS = 85,
  StrS = 86,
  LeftS = 87,
  RightS = 88,
  MidS = 89,
  Spc = 90,
  To = 91,
  Step = 92,
  Next = 93,
  Wend = 94,
  Until = 95,
  Then = 96,
  Else = 97,
  Endif = 98,
  Not = 99,
  And = 100,
  Or = 101,
  Plus = 103,
  Minus = 104,
  Times = 105,
  Slash = 106,
  Mod = 107,
  Div = 108,
  Equal = 109,
  NotEqual = 110,
  Less = 111,
  LessEq = 112,
  Greater = 113,
  GreaterEq = 114,
  Semicolon = 115,
  Comma = 116,
  LParen = 117,
  RParen = 118,
  Quote = 119,
  Backslash = 120,
  IntNumber = 121,
  RealNumber = 122,
  TextEnd = 124,
  Unknown = 125,
};
}

struct BasicScanner {
  SourceReader r;
  uint8_t token = Tok::TextEnd;
  double number = 0;  // value of the last number token
  std::string ident;  // the current identifier as stored (9 characters)
  // The current token was read from the include file (which may have
  // ended right after it).
  bool tokenInInclude = false;
  NameTable keywords;
  // Printer listing (LISTP): whether it is on, where the current source
  // line begins and the address of its code, taken from the compiler's
  // location counter when the line begins.
  bool listing = false;
  size_t lineStart = 0;
  bool lineInInclude = false;
  uint16_t lineAddress = 0;
  const uint16_t* codeLoc = nullptr;  // the location counter, if any
  Printer* printer = nullptr;
};

void buildKeywordTable(BasicScanner& s);
void nextToken(BasicScanner& s);
// The character read of string literals, DATA strings, REM, INCLUDE
// names and label colons; every character read of the compiler goes
// through it, so that the printer listing sees each source line.
void readListed(BasicScanner& s);
void skipListedBlanks(BasicScanner& s);
void expectToken(BasicScanner& s, uint8_t code, std::string_view message);
void basicError(BasicScanner& s, std::string_view message);
inline bool ok(const BasicScanner& s) { return s.r.noError; }
void expectComma(BasicScanner& s);
void expectLParen(BasicScanner& s);
void expectRParen(BasicScanner& s);
void expectEqual(BasicScanner& s);
// The line being read goes to the printer when it ends (LISTP).
void beginListingLine(BasicScanner& s);
void printListingLine(BasicScanner& s);
// The source file of the current token (1: the main file, then one for
// each include file begun) and its line there. A statement's first token
// holds no line end: if the character after it is one, the reader has
// counted its line already.
inline int tokenFile(const BasicScanner& s) {
  return s.tokenInInclude ? 1 + s.r.includesBegun : 1;
}
inline int tokenLine(const BasicScanner& s) {
  if (s.tokenInInclude && !s.r.inInclude) return s.r.includeLine;
  return currentLine(s.r) - (s.r.ch == kCr ? 1 : 0);
}
// Whether the current real identifier is followed directly by a colon.
inline bool colonFollows(const BasicScanner& s) { return s.r.ch == ':'; }
