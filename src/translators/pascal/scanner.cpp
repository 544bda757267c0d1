/*
 * Turns the source text into symbols for the parser, one for each call of nextSymbol. That
 * function draws on rawSymbol, which recognises a single symbol, and filters out comments and
 * finished include directives. The reader stays one character ahead: r.ch is the first character
 * not yet used, and every routine here leaves it so. The symbol's code lands in sym and its value
 * in ident, intValue or realValue, which the next symbol may overwrite. The keyword table must be
 * built first, and after an error only End is delivered.
 */
#include "translators/pascal/scanner.h"

#include "platform/ascii.h"

namespace {

// Words must be in capitals and no longer than kIdentLength, because rawSymbol converts and cuts a
// word before looking it up.
const std::pair<const char*, uint8_t> kKeywords[] = {
    {"DO", Sym::Do},
    {"REPEAT", Sym::Repeat},
    {"FOR", Sym::For},
    {"TASK", Sym::Task},
    {"TYPE", Sym::Type},
    {"ASSEMBLER", Sym::Assembler},
    {"ELSE", Sym::Else},
    {"PROGRAM", Sym::Program},
    {"THEN", Sym::Then},
    {"VAR", Sym::Var},
    {"ARRAY", Sym::Array},
    {"BEGIN", Sym::Begin},
    {"CASE", Sym::Case},
    {"CONST", Sym::Const},
    {"DOWNTO", Sym::Downto},
    {"END", Sym::End},
    {"FUNCTION", Sym::Function},
    {"IF", Sym::If},
    {"INTERRUPT", Sym::Interrupt},
    {"IN", Sym::In},
    {"OF", Sym::Of},
    {"PROCEDURE", Sym::Procedure},
    {"RECORD", Sym::Record},
    {"SET", Sym::Set},
    {"TO", Sym::To},
    {"UNTIL", Sym::Until},
    {"WHILE", Sym::While},
    {"AND", Sym::And},
    {"OR", Sym::Or},
    {"NOT", Sym::Not},
    {"DIV", Sym::Div},
    {"MOD", Sym::Mod},
    {"TRON", Sym::Tron},
    {"TROFF", Sym::Troff},
    {"LABEL", Sym::Label},
    {"GOTO", Sym::Goto},
    {"FORWARD", Sym::Forward}};

bool isLetter(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The text as a whole number: decimal up to 2147483647, or '$' and up to
// 8 hexadecimal digits.
bool wholeNumber(const std::string& t, uint32_t& v) {
  if (t.empty()) return false;
  // 64 bits leave room for one digit too many, so the limit can be tested after the
  // multiplication: 2147483648 is refused at its last digit. v is left alone on failure.
  uint64_t x = 0;
  if (t[0] == '$') {
    if (t.size() < 2 || t.size() > 9) return false;
    for (size_t i = 1; i < t.size(); ++i) {
      int d = hexDigitValue(static_cast<uint8_t>(t[i]));
      if (d < 0) return false;
      x = x * 16 + static_cast<unsigned>(d);
    }
  } else {
    for (char ch : t) {
      if (!isDigit(static_cast<uint8_t>(ch))) return false;
      x = x * 10 + (ch - '0');
      if (x > 2147483647u) return false;
    }
  }
  v = static_cast<uint32_t>(x);
  return true;
}

// Reads by trial: text always ends with the character in r.ch, and the number grows as long as the
// whole text still converts. For "12+" the texts are "1", "12" and "12+"; the last one fails, so
// intValue is 12 and '+' stays in r.ch.
void readNumber(PascalScanner& s) {
  SourceReader& r = s.r;
  bool hex = r.ch == '$';
  if (hex) readChar(r);
  std::string text(hex ? 2 : 1, '$');
  text.back() = static_cast<char>(r.ch);
  s.intValue = 0;
  uint32_t v;
  while (ok(s) && r.ch != 0 && wholeNumber(text, v)) {
    // Only the low 16 bits are kept, so 65535 and $FFFF both give -1, and 40000 gives -25536.
    s.intValue = static_cast<int16_t>(v & 0xFFFF);
    readChar(r);
    text.push_back(static_cast<char>(r.ch));
  }
  s.sym = Sym::Integer;
  if (hex || r.ch != '.') return;
  readChar(r);
  if (r.ch == '.') {  // "1..": the dots form the next symbol
    readChar(r);
    // Both dots have been read by now, so the flag makes the next rawSymbol deliver DotDot without
    // touching the reader.
    s.dotDotNext = true;
    return;
  }
  // A real number: the digits and the '.', then as far as it converts.
  text.back() = '.';
  // last holds the value of the longest text that converted, whatever a failed attempt leaves in
  // value.
  double value = 0, last = 0;
  while (ok(s) && parseDecimalReal(text, value)) {
    last = value;
    if (r.ch == 0) break;
    // The E, its sign and the character after them are added before the next test, because a text
    // that stops at the E is not a complete number. In "2.5E-3" the step goes from "2.5" straight
    // to "2.5E-3".
    if (r.ch == 'E' || r.ch == 'e') {
      text.push_back(static_cast<char>(r.ch));
      readChar(r);
      if (r.ch == '-' || r.ch == '+') {
        text.push_back(static_cast<char>(r.ch));
        readChar(r);
      }
    }
    text.push_back(static_cast<char>(r.ch));
    if (!parseDecimalReal(text, value)) break;
    readChar(r);
  }
  s.realValue = realToTarget(last);
  s.sym = Sym::Real;
}

void rawSymbol(PascalScanner& s);

// Called with r.ch on the '$' right after a comment open. An include file cannot include another
// one.
void includeDirective(PascalScanner& s) {
  SourceReader& r = s.r;
  if (r.inInclude) {
    error(s, "verschachtelte Include-Datei");
    return;
  }
  readChar(r);
  if (r.ch != 'I') {
    error(s, "Option nicht definiert");
    return;
  }
  readChar(r);
  while (ok(s) && r.ch == ' ') readChar(r);
  std::string name;
  while (ok(s) && r.ch != ' ' && r.ch != 0 && r.ch != kCr) {
    // Characters beyond 79 are read but dropped. Only a blank, a line end or the end of the text
    // ends the name, so a blank must stand before the closing brace.
    if (name.size() < 79) name.push_back(static_cast<char>(r.ch));
    readChar(r);
  }
  rawSymbol(s);
  if (s.sym != Sym::CommentClose) {
    error(s, "Kommentar nicht geschlossen");
    return;
  }
  // The name as written, else the same name beside the main file (as
  // loadIncludeText finds it; the path opened goes into the debug
  // information).
  std::string text, path = name;
  bool found = s.includeFiles && !name.empty() && loadSourceText(name, text);
  if (!found && s.includeFiles && !name.empty() && name[0] != '/' &&
      !r.mainDir.empty()) {
    path = r.mainDir + name;
    found = loadSourceText(path, text);
  }
  if (!found) {
    error(s, "Include-Datei nicht gefunden");
    return;
  }
  // Recorded only when the file was found, and in opening order, since noteSourceFiles derives the
  // file numbers from the position in this list.
  s.includePaths.push_back(path);
  beginInclude(r, std::move(text));
  r.ch = ' ';
  // Tells nextSymbol that the close about to be delivered belongs to a directive and does not end
  // a comment.
  s.includeDone = true;
}

// An unknown character gives Other without an error here; it is up to the parser to refuse it.
uint8_t singleCharSymbol(uint8_t c) {
  switch (c) {
    case ';':
      return Sym::Semicolon;
    case '.':
      return Sym::Period;
    case ':':
      return Sym::Colon;
    case ',':
      return Sym::Comma;
    case '(':
      return Sym::LParen;
    case ')':
      return Sym::RParen;
    case '[':
      return Sym::LBracket;
    case ']':
      return Sym::RBracket;
    case '{':
      return Sym::CommentOpen;
    case '}':
      return Sym::CommentClose;
    case '*':
      return Sym::Times;
    case '+':
      return Sym::Plus;
    case '-':
      return Sym::Minus;
    case '/':
      return Sym::Slash;
    case '<':
      return Sym::Less;
    case '=':
      return Sym::Equal;
    case '>':
      return Sym::Greater;
    case '^':
      return Sym::Caret;
    case '#':
      return Sym::Hash;
    case '%':
      return Sym::Percent;
    case '\'':
      return Sym::Quote;
    default:
      return Sym::Other;
  }
}

}  // namespace

void buildKeywordTable(PascalScanner& s) {
  s.keywords.clear();
  // If a word stood in the list twice, emplace would keep the first.
  for (const auto& [word, code] : kKeywords) s.keywords.emplace(word, code);
}

void freeKeywordTable(PascalScanner& s) { s.keywords.clear(); }

namespace {

// One symbol, with a comment open delivered as such; an include
// directive is obeyed and delivers the comment close.
void rawSymbol(PascalScanner& s) {
  SourceReader& r = s.r;
  ++s.symbolCount;
  if (!r.noError) {
    s.sym = Sym::End;
    return;
  }
  if (s.dotDotNext) {
    s.dotDotNext = false;
    s.sym = Sym::DotDot;
    return;
  }
  while (r.ch < '!' && r.ch != 0 && r.noError) readChar(r);
  if (!r.noError) {
    s.sym = Sym::End;
    return;
  }
  // The position is taken after the blanks and before the symbol's own characters, so it is where
  // the symbol starts.
  s.symbolFile = r.inInclude ? r.includesBegun + 1 : 1;
  s.symbolLine = currentLine(r);
  // The end of the text counts as a closing brace, which is how it closes open comments. r.ch
  // stays 0, so each further call gives the same result.
  uint8_t c = r.ch == 0 ? '}' : r.ch;
  if (c == '$' || isDigit(c)) {
    readNumber(s);
    if (!r.noError) s.sym = Sym::End;
    return;
  }
  if (isLetter(c)) {
    std::string word;
    while (isLetter(r.ch) || isDigit(r.ch) || r.ch == '_') {
      // Longer words are read to their end but cut, so two names that agree in the first
      // kIdentLength characters are the same name. Capitals make upper and lower case equal.
      if (word.size() < kIdentLength)
        word.push_back(static_cast<char>(asciiUpper(r.ch)));
      readChar(r);
    }
    auto k = s.keywords.find(word);
    s.sym = k != s.keywords.end() ? k->second : uint8_t{Sym::Ident};
    s.ident = std::move(word);
    return;
  }
  s.sym = singleCharSymbol(c);
  if (r.ch != 0) readChar(r);
  uint8_t n = r.ch;
  // Takes the second character into the symbol. For "<=" sym is first Less, n is '=', and pair
  // changes it to LessEq and reads on.
  auto pair = [&](uint8_t code) {
    s.sym = code;
    readChar(r);
  };
  switch (s.sym) {
    case Sym::Period:
      if (n == '.') pair(Sym::DotDot);
      break;
    case Sym::Colon:
      if (n == '=') pair(Sym::Becomes);
      break;
    case Sym::LParen:
      if (n == '*') pair(Sym::CommentOpen);
      break;
    case Sym::Times:
      if (n == ')') pair(Sym::CommentClose);
      break;
    case Sym::Less:
      if (n == '=')
        pair(Sym::LessEq);
      else if (n == '>')
        pair(Sym::NotEqual);
      break;
    case Sym::Greater:
      if (n == '=') pair(Sym::GreaterEq);
      break;
    default:
      break;
  }
  // The '$' must follow the comment open directly; after a blank it is ordinary comment text.
  if (s.sym == Sym::CommentOpen && r.ch == '$') {
    includeDirective(s);
    s.sym = r.noError ? Sym::CommentClose : Sym::End;
  }
}

}  // namespace

void nextSymbol(PascalScanner& s) {
  // Taken before reading on, so it marks the end of the previous symbol.
  s.lastEnd = markBeforeCurrent(s.r);
  for (;;) {
    rawSymbol(s);
    if (s.sym == Sym::CommentClose && s.includeDone) {
      // an include directive outside a comment: go on in the include file
      s.includeDone = false;
      continue;
    }
    if (s.sym != Sym::CommentOpen) return;
    // A comment: its content is read as symbols, nested comments need
    // their own close; the end of input closes every open comment.
    int depth = 1;
    // For "{ a { b } c }" depth goes 1, 2, 1, 0. Both comment styles share their codes, so "(*"
    // may be closed by a brace. An include directive inside a comment is obeyed too, but its close
    // does not count.
    while (depth > 0 && s.r.noError) {
      rawSymbol(s);
      if (s.sym == Sym::CommentOpen)
        ++depth;
      else if (s.sym == Sym::CommentClose && !s.includeDone)
        --depth;
      // Cleared after each symbol, so that the next close counts again.
      s.includeDone = false;
    }
    if (!s.r.noError) {
      s.sym = Sym::End;
      return;
    }
  }
}

namespace {
// Whether the character after the current one ends the line (or the
// text): a string literal must close before it.
bool lineEndsNext(SourceReader& r) {
  // Looks at the next unread byte without consuming it; loadMoreText may have to fetch it first.
  SourceText& t = r.inInclude ? r.includeFile : r.mainFile;
  return !loadMoreText(t) || t.bytes[t.pos] == static_cast<char>(kCr);
}
}  // namespace

// Called after a Quote symbol, when r.ch is already the first character of the literal. Blanks are
// kept, because the characters come from the reader and not from rawSymbol.
std::string readStringLiteral(PascalScanner& s) {
  SourceReader& r = s.r;
  std::string text;
  const char* const unclosed =
      "String \x81"
      "berschreitet Zeilenende";
  for (;;) {
    if (!r.noError) return text;
    if (r.ch == '\'') break;
    if (r.ch == kCr || r.ch == 0) {
      error(s, unclosed);
      return text;
    }
    // Characters beyond 255 are dropped, but reading goes on to the closing quote.
    if (text.size() < 255) text.push_back(static_cast<char>(r.ch));
    // The current character is no quote, so a line end behind it means the literal cannot close.
    // The error is raised while the reader is still on this line.
    if (lineEndsNext(r)) {
      error(s, unclosed);
      return text;
    }
    readChar(r);
  }
  readChar(r);
  return text;
}

// Only tests the symbol and does not read on; the caller calls nextSymbol itself. On false the
// error has already been reported, so callers simply return.
bool expect(PascalScanner& s, uint8_t symbol, std::string_view text) {
  if (s.sym == symbol) return true;
  error(s, "'" + std::string(text) + "' erwartet");
  return false;
}
