// The Basic scanner: keywords, identifiers with their type suffix,
// decimal and hexadecimal numbers, operators; the listed character read
// and the error report.
#include "translators/basic/scanner.h"

#include <cstdio>

#include "platform/ascii.h"
#include "platform/hex_text.h"
#include "shell/printer.h"
#include "translators/common/real_format.h"

namespace {

// Turns source characters into tokens for the compiler, always one token ahead: nextToken skips
// blanks, picks a reader by the first character and leaves the character after the token in
// s.r.ch. The token code goes to s.token, with s.number or s.ident holding its value. Characters
// are consumed through readListed, which also notes where each listed line starts and prints it at
// its CR. Once an error is reported, nextToken delivers only Unknown, so the parsing loops run
// out. buildKeywordTable has to run first, or keywords come out as variable names.
struct Keyword {
  const char* name;
  uint8_t code;
};

// In the order the table is built.
constexpr Keyword kKeywords[] = {
    {"END", Tok::End},
    {"NOLIST", Tok::NoList},
    {"LISTP", Tok::Listp},
    {"PRINT", Tok::Print},
    {"GOTOXY", Tok::Gotoxy},
    {"EEPROMPROG", Tok::EepromProg},
    {"STOP", Tok::Stop},
    {"DELAY", Tok::Delay},
    {"RETURN", Tok::Return},
    {"RETURNI", Tok::Returni},
    {"POKE", Tok::Poke},
    {"WPOKE", Tok::Wpoke},
    {"CALL", Tok::Call},
    {"INC", Tok::Inc},
    {"DEC", Tok::Dec},
    {"GOTO", Tok::Goto},
    {"GOSUB", Tok::Gosub},
    {"ON", Tok::On},
    {"REM", Tok::Rem},
    {"LET", Tok::Let},
    {"COPRESET", Tok::CopReset},
    {"GET", Tok::Get},
    {"INPUT", Tok::Input},
    {"IF", Tok::If},
    {"IFL", Tok::Ifl},
    {"THEN", Tok::Then},
    {"ELSE", Tok::Else},
    {"ENDIF", Tok::Endif},
    {"WHILE", Tok::While},
    {"EEPROMWPROG", Tok::EepromWProg},
    {"WEND", Tok::Wend},
    {"REPEAT", Tok::Repeat},
    {"UNTIL", Tok::Until},
    {"AND", Tok::And},
    {"OR", Tok::Or},
    {"NOT", Tok::Not},
    {"MOD", Tok::Mod},
    {"DIV", Tok::Div},
    {"READ", Tok::Read},
    {"DATA", Tok::Data},
    {"RESTORE", Tok::Restore},
    {"DIM", Tok::Dim},
    {"FOR", Tok::For},
    {"TO", Tok::To},
    {"STEP", Tok::Step},
    {"NEXT", Tok::Next},
    {"DEF", Tok::Def},
    {"ENDTASK", Tok::EndTask},
    {"SLEEP", Tok::Sleep},
    {"WAIT", Tok::Wait},
    {"SEND", Tok::Send},
    {"INITINT", Tok::InitInt},
    {"INITTASK", Tok::InitTask},
    {"EXITINT", Tok::ExitInt},
    {"ABS", Tok::Abs},
    {"SIN", Tok::Sin},
    {"COS", Tok::Cos},
    {"TAN", Tok::Tan},
    {"ASN", Tok::Asn},
    {"ACS", Tok::Acs},
    {"ATN", Tok::Atn},
    {"EXP", Tok::Exp},
    {"LN", Tok::Ln},
    {"SQR", Tok::Sqr},
    {"SGN", Tok::Sgn},
    {"SQRT", Tok::Sqrt},
    {"FRAC", Tok::Frac},
    {"VAL", Tok::Val},
    {"TRUNC", Tok::Trunc},
    {"PEEK", Tok::Peek},
    {"LEN", Tok::Len},
    {"ASC", Tok::Asc},
    {"POS", Tok::Pos},
    {"ADDR", Tok::Addr},
    {"WPEEK", Tok::Wpeek},
    {"KEYPRESS", Tok::KeyPress},
    {"READTIMER", Tok::ReadTimer},
    {"AWAITED", Tok::Awaited},
    {"BITOR", Tok::BitOr},
    {"BITAND", Tok::BitAnd},
    {"BITEOR", Tok::BitEor},
    {"BITNOT", Tok::BitNot},
    {"SETCLOCK", Tok::SetClock},
    {"READCLOCK", Tok::ReadClock},
    {"CHR$", Tok::ChrS},
    {"STR$", Tok::StrS},
    {"LEFT$", Tok::LeftS},
    {"RIGHT$", Tok::RightS},
    {"MID$", Tok::MidS},
    {"SPC", Tok::Spc},
    {"ASSEMBLER", Tok::Assembler},
    {"INCLUDE", Tok::Include},
    {"TRON", Tok::Tron},
    {"TROFF", Tok::Troff},
    {"LCDINIT", Tok::LcdInit},
    {"STRLENGTH", Tok::StrLength},
};
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 96);

// Token codes of the single characters; 125 for all others.
constexpr uint8_t charToken(uint8_t c) {
  // CR and LF each give a LineEnd of their own, and `?` is a short form of PRINT.
  switch (c) {
    case kCr:
    case kLf:
      return Tok::LineEnd;
    case '"':
      return Tok::Quote;
    case '(':
      return Tok::LParen;
    case ')':
      return Tok::RParen;
    case '*':
      return Tok::Times;
    case '+':
      return Tok::Plus;
    case ',':
      return Tok::Comma;
    case '-':
      return Tok::Minus;
    case '/':
      return Tok::Slash;
    case ':':
      return Tok::Colon;
    case ';':
      return Tok::Semicolon;
    case '=':
      return Tok::Equal;
    case '?':
      return Tok::Print;
    case '\\':
      return Tok::Backslash;
    default:
      return Tok::Unknown;
  }
}

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool isLetter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Letters are stored in upper case, so names ignore case. Characters past the 80th are consumed
// but not kept, so a long name still ends as one token.
void readIdentifier(BasicScanner& s) {
  std::string name;
  for (;;) {
    uint8_t c = s.r.ch;
    if (!(isDigit(c) || isLetter(c) || c == '_')) break;
    if (name.size() < 80) name += static_cast<char>(asciiUpper(c));
    readListed(s);
  }
  s.token = Tok::RealName;
  if (s.r.ch == '$' || s.r.ch == '%') {
    s.token = s.r.ch == '$' ? Tok::StringName : Tok::IntName;
    char suffix = static_cast<char>(s.r.ch);
    readListed(s);
    // The suffix is part of the stored name, so A, A% and A$ are three variables. A name that just
    // fills the stored length gives up its last character for the suffix; in a longer one the
    // suffix is cut off below.
    if (name.size() == kNameLength)
      name[kNameLength - 1] = suffix;
    else
      name += suffix;
  }
  // The lookup comes after the suffix is joined, because CHR$ or LEFT$ stand in the table with it.
  // A match replaces the variable type by the keyword's code.
  if (const NameEntry* k = findName(s.keywords, name)) s.token = k->kind;
  s.ident.assign(cutName(name));
}

void readHexNumber(BasicScanner& s) {
  s.token = Tok::IntNumber;
  readListed(s);
  if (hexDigitValue(s.r.ch) < 0) {
    basicError(s, "Hexziffer erwartet");
    s.number = 0;
    return;
  }
  uint32_t v = 0;
  bool tooLarge = false;
  // $1F gives 1, then 1 * 16 + 15 = 31. Holding v at 0xFFFF after an overflow keeps further digits
  // from wrapping it, while all digits are still consumed.
  for (int d; (d = hexDigitValue(s.r.ch)) >= 0; readListed(s)) {
    v = v * 16 + static_cast<uint32_t>(d);
    if (v > 0xFFFF) {
      tooLarge = true;
      v = 0xFFFF;
    }
  }
  if (tooLarge)
    basicError(s, "Hexzahl zu gro\xE1");
  else
    s.number = v;
}

// Finds the end of the number by trial: the text grows by one character and is converted again
// until that fails. For `12)` the texts 1 and 12 convert, `12)` does not, so the value stays 12
// and the bracket is left for the next token.
void readDecimalNumber(BasicScanner& s) {
  std::string text(1, static_cast<char>(s.r.ch));
  double value = 0, v = 0;
  bool converted = parseDecimalReal(text, v);
  while (converted) {
    value = v;
    readListed(s);
    // An E and its sign do not convert by themselves, so they are taken together with the
    // character that follows before the next trial.
    if (s.r.ch == 'E' || s.r.ch == 'e') {
      text += 'E';
      readListed(s);
      if (s.r.ch == '-' || s.r.ch == '+') {
        text += static_cast<char>(s.r.ch);
        readListed(s);
      }
    }
    if (s.r.ch == 0) break;  // the end of the text converts nothing
    text += static_cast<char>(s.r.ch);
    converted = parseDecimalReal(text, v);
  }
  s.number = value;
  // The value decides the type, not the spelling: 1E3 is the integer 1000, 65535 is still an
  // integer and 65536 is a real. The range test comes first, so the cast stays in range.
  s.token =
      value < 65536 && value == static_cast<double>(static_cast<int64_t>(value))
          ? Tok::IntNumber
          : Tok::RealNumber;
}

}  // namespace

void buildKeywordTable(BasicScanner& s) {
  // The token code is stored as the entry's kind, which readIdentifier hands back as the token.
  for (const Keyword& k : kKeywords) enterName(s.keywords, k.name, k.code, 0);
}

void beginListingLine(BasicScanner& s) {
  const SourceText& t = s.r.inInclude ? s.r.includeFile : s.r.mainFile;
  // The address is taken now, since the location counter will have moved on by the time the line
  // is printed.
  s.lineStart = textOffset(t);
  s.lineInInclude = s.r.inInclude;
  s.lineAddress = s.codeLoc ? *s.codeLoc : 0;
}

void printListingLine(BasicScanner& s) {
  // A line begun in an include file and ended in the main text (or the
  // other way round) was printed already or is empty.
  if (!s.printer || s.lineInInclude != s.r.inInclude) return;
  const SourceText& t = s.r.inInclude ? s.r.includeFile : s.r.mainFile;
  // The text held in memory starts at offset t.base; a line start outside it can no longer be cut
  // out, so nothing is printed.
  if (s.lineStart < t.base || s.lineStart > t.base + t.bytes.size()) return;
  size_t start = s.lineStart - t.base;
  size_t end = t.bytes.find_first_of("\r\n", start);
  if (end == std::string::npos) end = t.bytes.size();
  std::string line = s.lineInInclude ? "i $" : "$";
  line += hexWord(s.lineAddress) + ": ";
  line.append(t.bytes, start, end - start);
  printLine(*s.printer, line);
}

void readListed(BasicScanner& s) {
  // The start is noted while the LF is still the current character, before the read moves on.
  // Printing happens on reaching the CR, when the whole line has been read.
  if (s.r.ch == kLf) beginListingLine(s);
  readChar(s.r);
  if (s.r.ch == kCr && s.listing) printListingLine(s);
}

void skipListedBlanks(BasicScanner& s) {
  while (s.r.ch == ' ') readListed(s);
}

void nextToken(BasicScanner& s) {
  // After an error the token is Unknown, whose code 125 lies above the limits of statementLoop,
  // and the zero character stops loops that read characters directly.
  if (!s.r.noError) {
    s.token = Tok::Unknown;
    s.r.ch = 0;
    return;
  }
  while (s.r.ch == ' ') readListed(s);
  // Noted before the token is read, because reading the character after it can already leave the
  // include file.
  s.tokenInInclude = s.r.inInclude;
  uint8_t c = s.r.ch;
  if (isDigit(c)) {
    readDecimalNumber(s);
  } else if (c == '$') {
    readHexNumber(s);
  } else if (isLetter(c)) {
    readIdentifier(s);
  } else if (c == 0) {
    s.token = Tok::TextEnd;
  } else if (c == '<') {
    readListed(s);
    s.token = Tok::Less;
    if (s.r.ch == '>' || s.r.ch == '=') {
      s.token = s.r.ch == '>' ? Tok::NotEqual : Tok::LessEq;
      readListed(s);
    }
  } else if (c == '>') {
    readListed(s);
    s.token = Tok::Greater;
    if (s.r.ch == '=') {
      s.token = Tok::GreaterEq;
      readListed(s);
    }
  } else {
    s.token = charToken(c);
    readListed(s);
  }
  // An error inside the token's own reader also voids the token, so no half-read number or name is
  // used.
  if (!s.r.noError) s.token = Tok::Unknown;
}

void basicError(BasicScanner& s, std::string_view message) {
  reportError(s.r, message.substr(0, 80));
}

// Moves on even after a mismatch, so callers need to test ok() before they rely on what follows.
void expectToken(BasicScanner& s, uint8_t code, std::string_view message) {
  if (s.token != code) basicError(s, message);
  nextToken(s);
}
void expectComma(BasicScanner& s) {
  expectToken(s, Tok::Comma, "Komma erwartet");
}
void expectLParen(BasicScanner& s) {
  expectToken(s, Tok::LParen, "Klammerauf erwartet");
}
void expectRParen(BasicScanner& s) {
  expectToken(s, Tok::RParen, "Klammerzu erwartet");
}
void expectEqual(BasicScanner& s) {
  expectToken(s, Tok::Equal, "Gleichheitszeichen erwartet");
}
