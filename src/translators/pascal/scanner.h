// The Pascal scanner: symbols from the source reader's characters, with
// comments, numbers (also in the board's real format) and the include
// option {$I name }.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "translators/common/real_format.h"
#include "translators/common/source_reader.h"

// Symbol codes. The parser relies on the ranges: 37..45 open a
// declaration part or the statement part, 37..40 are routine
// declarations, 22..28 the relational operators.
namespace Sym {
enum : uint8_t {
  Semicolon = 0,
  Period = 1,
  Colon = 2,
  Comma = 3,
  Becomes = 4,
  LParen = 5,
  RParen = 6,
  LBracket = 7,
  RBracket = 8,
  CommentOpen = 9,
  CommentClose = 10,
  Percent = 12,
  Quote = 13,
  Times = 14,
  Mod = 15,
  Div = 16,
  Slash = 17,
  Plus = 18,
  Minus = 19,
  Caret = 20,
  Hash = 21,
  Less = 22,
  LessEq = 23,
  Equal = 24,
  NotEqual = 25,
  Greater = 26,
  GreaterEq = 27,
  In = 28,
  And = 29,
  Or = 30,
  Not = 31,
  DotDot = 32,
  Array = 33,
  Record = 34,
  Set = 35,
  Program = 36,
  Procedure = 37,
  Task = 38,
  Interrupt = 39,
  Function = 40,
  Const = 41,
  Type = 42,
  Var = 43,
  Label = 44,
  Begin = 45,
  End = 46,
  While = 47,
  Do = 48,
  For = 49,
  To = 50,
  Downto = 51,
  Repeat = 52,
  Until = 53,
  If = 54,
  Then = 55,
  Else = 56,
  Case = 57,
  Of = 58,
  Forward = 59,
  Goto = 60,
  Tron = 61,
  Troff = 62,
  Assembler = 63,
  Integer = 64,
  Real = 65,
  Ident = 66,
  Other = 67
};
}

struct PascalScanner {
  SourceReader r;
  uint8_t sym = Sym::End;
  std::string ident;       // last identifier, upper case, up to 19 characters
  int16_t intValue = 0;    // low 16 bits of the last integer number
  TargetReal realValue{};  // last real number
  std::map<std::string, uint8_t> keywords;
  bool dotDotNext = false;   // a number ended at "..": deliver it next
  uint32_t symbolCount = 0;  // symbols read so far (to see progress)
  bool includeDone = false;  // the include directive just read opened a file
  bool includeFiles = true;  // false: every include file counts as missing
  ReadMark lastEnd;          // just after the symbol before the current one
  // Where the current symbol begins: file (1 the main file, then each
  // include file in turn) and line.
  int symbolFile = 1;
  int symbolLine = 1;
  std::vector<std::string> includePaths;  // file 2, 3, … as opened
};

constexpr size_t kIdentLength = 19;

void buildKeywordTable(PascalScanner& s);
void freeKeywordTable(PascalScanner& s);
void nextSymbol(PascalScanner& s);
// Called with the symbol Quote current: the characters up to the closing
// quote (at most 255 kept); the character after the quote is current.
std::string readStringLiteral(PascalScanner& s);
// Report error of the reader, for the parser's messages.
inline void error(PascalScanner& s, std::string_view message) {
  reportError(s.r, message);
}
// For a fault of what was read before the current symbol (the type of an
// expression that the current symbol ends): reported in the line of the
// symbol before it.
inline void errorBefore(PascalScanner& s, std::string_view message) {
  reportErrorBefore(s.r, message, s.lastEnd);
}
inline bool ok(const PascalScanner& s) { return s.r.noError; }
// "'" + text + "' erwartet" unless the current symbol is the one wanted.
bool expect(PascalScanner& s, uint8_t symbol, std::string_view text);
