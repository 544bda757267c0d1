// The Basic scanner: keywords, identifiers with their type suffix,
// decimal and hexadecimal numbers, operators; the listed character read
// and the error report.
#include <cstdio>

#include "platform/ascii.h"
#include "shell/printer.h"
#include "translators/basic/basic_run.h"
#include "translators/common/hex_text.h"
#include "translators/common/real_format.h"

namespace {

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

void readIdentifier(BasicRun& b) {
  std::string name;
  for (;;) {
    uint8_t c = b.r.ch;
    if (!(isDigit(c) || isLetter(c) || c == '_')) break;
    if (name.size() < 80) name += static_cast<char>(asciiUpper(c));
    readListed(b);
  }
  b.token = Tok::RealName;
  if (b.r.ch == '$' || b.r.ch == '%') {
    b.token = b.r.ch == '$' ? Tok::StringName : Tok::IntName;
    char suffix = static_cast<char>(b.r.ch);
    readListed(b);
    if (name.size() == kNameLength)
      name[kNameLength - 1] = suffix;
    else
      name += suffix;
  }
  if (const NameEntry* k = findName(b.keywords, name)) b.token = k->kind;
  b.ident.assign(cutName(name));
}

void readHexNumber(BasicRun& b) {
  b.token = Tok::IntNumber;
  readListed(b);
  if (hexDigitValue(b.r.ch) < 0) {
    basicError(b, "Hexziffer erwartet");
    b.number = 0;
    return;
  }
  uint32_t v = 0;
  bool tooLarge = false;
  for (int d; (d = hexDigitValue(b.r.ch)) >= 0; readListed(b)) {
    v = v * 16 + static_cast<uint32_t>(d);
    if (v > 0xFFFF) {
      tooLarge = true;
      v = 0xFFFF;
    }
  }
  if (tooLarge)
    basicError(b, "Hexzahl zu gro\xE1");
  else
    b.number = v;
}

void readDecimalNumber(BasicRun& b) {
  std::string text(1, static_cast<char>(b.r.ch));
  double value = 0, v = 0;
  bool converted = parseDecimalReal(text, v);
  while (converted) {
    value = v;
    readListed(b);
    if (b.r.ch == 'E' || b.r.ch == 'e') {
      text += 'E';
      readListed(b);
      if (b.r.ch == '-' || b.r.ch == '+') {
        text += static_cast<char>(b.r.ch);
        readListed(b);
      }
    }
    if (b.r.ch == 0) break;  // the end of the text converts nothing
    text += static_cast<char>(b.r.ch);
    converted = parseDecimalReal(text, v);
  }
  b.number = value;
  b.token =
      value < 65536 && value == static_cast<double>(static_cast<int64_t>(value))
          ? Tok::IntNumber
          : Tok::RealNumber;
}

}  // namespace

void buildKeywordTable(BasicRun& b) {
  for (const Keyword& k : kKeywords) enterName(b.keywords, k.name, k.code, 0);
}

void beginListingLine(BasicRun& b) {
  const SourceText& t = b.r.inInclude ? b.r.includeFile : b.r.mainFile;
  b.lineStart = textOffset(t);
  b.lineInInclude = b.r.inInclude;
  b.lineAddress = b.loc;
}

void printListingLine(BasicRun& b) {
  // A line begun in an include file and ended in the main text (or the
  // other way round) was printed already or is empty.
  if (!b.printer || b.lineInInclude != b.r.inInclude) return;
  const SourceText& t = b.r.inInclude ? b.r.includeFile : b.r.mainFile;
  if (b.lineStart < t.base || b.lineStart > t.base + t.bytes.size()) return;
  size_t start = b.lineStart - t.base;
  size_t end = t.bytes.find_first_of("\r\n", start);
  if (end == std::string::npos) end = t.bytes.size();
  std::string line = b.lineInInclude ? "i $" : "$";
  line += hexWord(b.lineAddress) + ": ";
  line.append(t.bytes, start, end - start);
  printLine(*b.printer, line);
}

void readListed(BasicRun& b) {
  if (b.r.ch == kLf) beginListingLine(b);
  readChar(b.r);
  if (b.r.ch == kCr && b.listing) printListingLine(b);
}

void skipListedBlanks(BasicRun& b) {
  while (b.r.ch == ' ') readListed(b);
}

void nextToken(BasicRun& b) {
  if (!b.r.noError) {
    b.token = Tok::Unknown;
    b.r.ch = 0;
    return;
  }
  while (b.r.ch == ' ') readListed(b);
  uint8_t c = b.r.ch;
  if (isDigit(c)) {
    readDecimalNumber(b);
  } else if (c == '$') {
    readHexNumber(b);
  } else if (isLetter(c)) {
    readIdentifier(b);
  } else if (c == 0) {
    b.token = Tok::TextEnd;
  } else if (c == '<') {
    readListed(b);
    b.token = Tok::Less;
    if (b.r.ch == '>' || b.r.ch == '=') {
      b.token = b.r.ch == '>' ? Tok::NotEqual : Tok::LessEq;
      readListed(b);
    }
  } else if (c == '>') {
    readListed(b);
    b.token = Tok::Greater;
    if (b.r.ch == '=') {
      b.token = Tok::GreaterEq;
      readListed(b);
    }
  } else {
    b.token = charToken(c);
    readListed(b);
  }
  if (!b.r.noError) b.token = Tok::Unknown;
}

void basicError(BasicRun& b, std::string_view message) {
  reportError(b.r, message.substr(0, 80));
}

void expectToken(BasicRun& b, uint8_t code, std::string_view message) {
  if (b.token != code) basicError(b, message);
  nextToken(b);
}
void expectComma(BasicRun& b) { expectToken(b, Tok::Comma, "Komma erwartet"); }
void expectLParen(BasicRun& b) {
  expectToken(b, Tok::LParen, "Klammerauf erwartet");
}
void expectRParen(BasicRun& b) {
  expectToken(b, Tok::RParen, "Klammerzu erwartet");
}
void expectEqual(BasicRun& b) {
  expectToken(b, Tok::Equal, "Gleichheitszeichen erwartet");
}
