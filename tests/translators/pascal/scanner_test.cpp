// The scanner: symbols, numbers, comments and the string literal.
#include "translators/pascal/scanner.h"

#include <gtest/gtest.h>

namespace {

struct Scanned {
  std::vector<int> syms;
  std::vector<std::string> texts;  // identifier or number for each symbol
  std::string message;
};

Scanned scan(const std::string& text, int max = 20) {
  PascalScanner s;
  buildKeywordTable(s);
  startReading(s.r, prepareSourceText(text));
  Scanned out;
  for (int i = 0; i < max; ++i) {
    nextSymbol(s);
    if (s.sym == Sym::CommentClose && s.r.ch == 0) break;  // end of input
    out.syms.push_back(s.sym);
    if (s.sym == Sym::Ident)
      out.texts.push_back(s.ident);
    else if (s.sym == Sym::Integer)
      out.texts.push_back(std::to_string(s.intValue));
    else if (s.sym == Sym::Quote)
      out.texts.push_back(readStringLiteral(s));
    else if (s.sym == Sym::Real) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", s.realValue[0],
                    s.realValue[1], s.realValue[2], s.realValue[3]);
      out.texts.push_back(buf);
    } else {
      out.texts.push_back("");
    }
    if (!s.r.noError) break;
  }
  out.message = s.r.errorBlock.line[5];
  return out;
}

}  // namespace

TEST(PascalScanner, Symbols) {
  struct Case {
    const char* text;
    std::vector<int> syms;
  } cases[] = {
      {"x:=y", {Sym::Ident, Sym::Becomes, Sym::Ident}},
      {"a<>b a<=b a>=b", {66, 25, 66, 66, 23, 66, 66, 27, 66}},
      {"< >", {Sym::Less, Sym::Greater}},
      {"; . : , ( ) [ ] * + - / = ^ # % ..",
       {0, 1, 2, 3, 5, 6, 7, 8, 14, 18, 19, 17, 24, 20, 21, 12, 32}},
      {"(* a { b } c *) x", {Sym::Ident}},
      {"{ 'quote } x", {Sym::Ident}},
      {"begin Begin BEGIN end", {45, 45, 45, 46}},
      {"DIV MOD IN AND OR NOT TRON TROFF ASSEMBLER TASK FORWARD GOTO",
       {16, 15, 28, 29, 30, 31, 61, 62, 63, 38, 59, 60}},
      {"@ \x81", {Sym::Other, Sym::Other}},
  };
  for (const Case& c : cases) EXPECT_EQ(scan(c.text).syms, c.syms) << c.text;
}

TEST(PascalScanner, CommentLeftOpenRunsToTheEnd) {
  EXPECT_TRUE(scan("{ a (* b } x y").syms.empty());
}

TEST(PascalScanner, Numbers) {
  struct Case {
    const char* text;
    std::vector<int> syms;
    std::vector<std::string> texts;
  } cases[] = {
      {"$FF", {64}, {"255"}},
      {"$ff", {64}, {"255"}},
      {"$G", {64, 66}, {"0", "G"}},
      {"12AB", {64, 66}, {"12", "AB"}},
      {"40000 $9C40", {64, 64}, {"-25536", "-25536"}},
      {"1..10", {64, 32, 64}, {"1", "", "10"}},
      {"1 .. 10", {64, 32, 64}, {"1", "", "10"}},
      {"1.5E-3", {65}, {"624DD3F7"}},
      {"3.0", {65}, {"60000002"}},
      {"0.5)", {65, 6}, {"40000000", ""}},
      {"2.5E x", {65, 66}, {"50000002", "X"}},
  };
  for (const Case& c : cases) {
    Scanned s = scan(c.text);
    EXPECT_EQ(s.syms, c.syms) << c.text;
    if (s.syms == c.syms) {
      for (size_t i = 0; i < c.texts.size(); ++i) {
        if (!c.texts[i].empty()) {
          EXPECT_EQ(s.texts[i], c.texts[i]) << c.text;
        }
      }
    }
  }
}

TEST(PascalScanner, IdentifiersAreSignificantTo19Characters) {
  Scanned s = scan("abcdefghijklmnopqrstuvwxy x_1");
  ASSERT_EQ(s.syms.size(), 2u);
  EXPECT_EQ(s.texts[0], "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(s.texts[1], "X_1");
}

TEST(PascalScanner, StringLiterals) {
  Scanned s = scan("'Hallo Welt' x");
  ASSERT_EQ(s.syms, (std::vector<int>{13, 66}));
  EXPECT_EQ(s.texts[0], "Hallo Welt");
  s = scan("'abc\r\ndef'");
  EXPECT_EQ(s.message,
            "String \x81"
            "berschreitet Zeilenende");
}

TEST(PascalScanner, AfterAnErrorEverySymbolIsEnd) {
  PascalScanner s;
  buildKeywordTable(s);
  startReading(s.r, prepareSourceText("{$X} a b c"));
  nextSymbol(s);
  EXPECT_EQ(s.sym, Sym::End);
  EXPECT_EQ(s.r.errorBlock.line[5], "Option nicht definiert");
  nextSymbol(s);
  EXPECT_EQ(s.sym, Sym::End);
}
