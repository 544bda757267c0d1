// Tokens of short texts.
#include <gtest/gtest.h>

#include "translators/basic/scanner.h"

namespace {

struct Scan {
  BasicScanner b;
  explicit Scan(const std::string& text) {
    startReading(b.r, prepareSourceText(text));
    buildKeywordTable(b);
    readListed(b);
  }
  // The tokens up to the end of the text, with the identifier text or
  // number after each name or number token.
  std::string all() {
    std::string out;
    for (int n = 0; n < 40; ++n) {
      nextToken(b);
      if (!out.empty()) out += ' ';
      out += std::to_string(b.token);
      if (b.token >= Tok::IntName && b.token <= Tok::StringName)
        out += ":" + b.ident;
      if (b.token == Tok::IntNumber || b.token == Tok::RealNumber) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "=%g", b.number);
        out += buf;
      }
      if (b.token == Tok::TextEnd || b.token == Tok::Unknown) break;
    }
    return out;
  }
};

}  // namespace

TEST(BasicScanner, Tokens) {
  const std::pair<const char*, const char*> cases[] = {
      {"?\"A\"", "8 119 44:A 119 124"},
      {"A<>B", "44:A 110 44:B 124"},
      {"A< =B", "44:A 111 109 44:B 124"},
      {"A<=B>=C>D", "44:A 112 44:B 114 44:C 113 44:D 124"},
      {"X% x$ print", "43:X% 45:X$ 8 124"},
      {"ABCDEFGHI$ ABCDEFGHIJKL$ ABCDEFGHIJKL",
       "45:ABCDEFGH$ 45:ABCDEFGHI 44:ABCDEFGHI 124"},
      {"EEPROMPROGRAM PRINTER READCLOCKS", "10 44:PRINTER 39 124"},
      {"CHR$ MID$ MID", "85 89 44:MID 124"},
      {"$FFFF $ab 65535 65536 1.5 1E3 12.5E-3",
       "121=65535 121=171 121=65535 122=65536 122=1.5 121=1000 122=0.0125 "
       "124"},
      {"3+4", "121=3 103 121=4 124"},
      {"2EX", "121=2 44:X 124"},
      {"A\r\nB", "44:A 56 56 44:B 124"},
      {"\tA", "125"},
      {"_A", "125"},
      {"( ) * + , - / : ; = \\ MOD DIV",
       "117 118 105 103 116 104 106 1 115 "
       "109 120 107 108 124"},
  };
  for (auto& [text, tokens] : cases)
    EXPECT_EQ(Scan(text).all(), tokens) << text;
}

TEST(BasicScanner, NumberErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"$10000", "Hexzahl zu gro\xE1"},
      {"$G", "Hexziffer erwartet"},
  };
  for (auto& [text, message] : cases) {
    Scan s(text);
    s.all();
    EXPECT_FALSE(s.b.r.noError) << text;
    EXPECT_EQ(s.b.r.errorBlock.line[5], message) << text;
    nextToken(s.b);
    EXPECT_EQ(s.b.token, Tok::Unknown);
  }
}

TEST(BasicScanner, KeywordTableHoldsEveryKeywordOnce) {
  BasicScanner b;
  buildKeywordTable(b);
  EXPECT_EQ(b.keywords.entries.size(), 96u);
  EXPECT_EQ(findName(b.keywords, "EEPROMWPR")->kind, Tok::EepromWProg);
  EXPECT_EQ(findName(b.keywords, "STRLENGTH")->kind, Tok::StrLength);
}
