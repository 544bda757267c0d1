#include "translators/common/source_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// Reads until `stopAt` characters were delivered or the text ended.
std::string readAll(SourceReader& r, size_t stopAt = 1u << 20) {
  std::string out;
  for (size_t i = 0; i < stopAt; ++i) {
    readChar(r);
    if (r.ch == 0) break;
    out.push_back(static_cast<char>(r.ch));
  }
  return out;
}

SourceReader readerOn(std::string_view raw) {
  SourceReader r;
  startReading(r, prepareSourceText(raw));
  return r;
}

void writeFile(const fs::path& p, std::string_view text) {
  std::ofstream(p, std::ios::binary) << text;
}

TEST(SourceReader, DeliversTextAndCountsLines) {
  struct Case {
    const char* raw;
    const char* delivered;
    int lines;
  } cases[] = {
      {"", "", 1},
      {"A\r\nB\r\n", "A\r\nB\r\n", 3},
      {"A\nB\n", "A\r\nB\r\n", 3},  // LF alone reads as CR LF
      {"A\rB", "A\rB", 2},          // CR alone ends a line
      {"A\r\nB\x1A"
       "C\r\n",
       "A\r\nB", 2},  // Ctrl-Z ends the text
  };
  for (const Case& c : cases) {
    SourceReader r = readerOn(c.raw);
    EXPECT_EQ(readAll(r), c.delivered) << c.raw;
    EXPECT_EQ(r.mainLine, c.lines) << c.raw;
    readChar(r);
    EXPECT_EQ(r.ch, 0) << "keeps delivering the end";
  }
}

TEST(SourceReader, LineFeedsAloneGetACarriageReturnAnywhereInTheText) {
  // Mixed line ends at every position relative to the blocks the text is
  // scanned in, against a plain character-by-character rendering of the
  // rule.
  const char* pieces[] = {"\n", "\r\n", "\r", "x", "\x0B", "\n\n"};
  std::string raw;
  uint32_t seed = 1;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245 + 12345;
    raw += pieces[(seed >> 16) % std::size(pieces)];
  }
  std::string want;
  char prev = 0;
  for (char c : raw) {
    if (c == '\n' && prev != '\r') want += '\r';
    want += c;
    prev = c;
  }
  EXPECT_EQ(prepareSourceText(raw), want);
  EXPECT_EQ(prepareSourceText(std::string("\nA\0B", 4)), "\r\nA");
  // A single lone line feed in a long text, at the edges of the scan's
  // blocks and of its counters (every 8160 bytes).
  for (size_t at : {0, 1, 15, 16, 17, 31, 32, 33, 4080, 8159, 8160, 8161, 8192,
                    9998, 9999}) {
    std::string one(10000, 'x');
    one[at] = '\n';
    std::string expected = one;
    expected.insert(at, 1, '\r');
    EXPECT_EQ(prepareSourceText(one), expected) << at;
  }
}

struct WindowCase {
  const char* raw;
  size_t readCount;  // characters read before the error
  std::array<const char*, 5> lines;
};

TEST(SourceReader, ErrorWindowShowsTheLastLines) {
  std::string longLine(100, 'x');
  WindowCase cases[] = {
      // error on line 3: lines 1 to 3 in window lines 3 to 5
      {"one\r\ntwo\r\nthree",
       13,
       {"Fehler in Zeile : 3", "", "one", "two", "thr"}},
      // after the CR of line 2 (and its LF): still line 2, shown last
      {"one\r\ntwo\r\nthree", 9, {"Fehler in Zeile : 2", "", "", "one", "two"}},
      {"one\r\ntwo\r\nthree",
       10,
       {"Fehler in Zeile : 2", "", "", "one", "two"}},
      // an empty line read whole: the line before it
      {"one\r\n\r\nthree", 7, {"Fehler in Zeile : 1", "", "", "", "one"}},
      {"a\r\nb\r\nc\r\nd\r\ne\r\nf",
       16,
       {"Fehler in Zeile : 6", "c", "d", "e", "f"}},
      {"first", 3, {"Fehler in Zeile : 1", "", "", "", "fir"}},
  };
  for (const WindowCase& c : cases) {
    SourceReader r = readerOn(c.raw);
    readAll(r, c.readCount);
    reportError(r, "Operand fehlt");
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(r.errorBlock.line[i], c.lines[i]) << c.raw << " line " << i;
    EXPECT_EQ(r.errorBlock.line[5], "Operand fehlt");
    EXPECT_FALSE(r.noError);
  }
}

TEST(SourceReader, OnlyTheFirstErrorCountsAndReadingStops) {
  SourceReader r = readerOn("abc\r\ndef\r\n");
  readChar(r);
  reportError(r, "erster");
  reportError(r, "zweiter");
  EXPECT_EQ(r.errorBlock.line[5], "erster");
  readChar(r);
  EXPECT_EQ(r.ch, 0);
  EXPECT_EQ(r.mainLine, 1);
}

TEST(SourceReader, LongLinesAndMessagesAreCut) {
  std::string line(100, 'x');
  SourceReader r = readerOn(line);
  readAll(r, 100);
  reportError(r, std::string(90, 'm'));
  EXPECT_EQ(r.errorBlock.line[4], std::string(75, 'x'));
  EXPECT_EQ(r.errorBlock.line[5], std::string(76, 'm'));
}

TEST(SourceReader, WindowOfALongTextWithoutLineEndsStaysBounded) {
  SourceReader r = readerOn(std::string(3000, 'y') + "\r\nz\r\nw\r\nq");
  readAll(r);
  reportError(r, "x");
  EXPECT_EQ(r.errorBlock.line[4], "q");
  EXPECT_EQ(r.errorBlock.line[1], std::string(75, 'y'));
}

TEST(SourceReader, IncludeFileHasItsOwnLinesAndWindow) {
  ScratchDir scratch("wb_common_reader_");
  const fs::path& dir = scratch.path;
  writeFile(dir / "INC.ASM", "i1\r\ni2\r\nbad");
  writeFile(dir / "MAIN.ASM", "m1\r\nm2\r\n");
  SourceReader r;
  ASSERT_TRUE(openMainFile(r, (dir / "MAIN.ASM").string()));
  EXPECT_EQ(readAll(r, 6), "m1\r\nm2");
  // found beside the main file, in any case
  ASSERT_TRUE(openIncludeFile(r, "inc.asm"));
  EXPECT_EQ(readAll(r, 10), "i1\r\ni2\r\nba");
  reportError(r, "kaputt");
  EXPECT_EQ(r.errorBlock.line[0], "Fehler in Zeile (Include): 3");
  EXPECT_EQ(r.errorBlock.line[1], "");
  EXPECT_EQ(r.errorBlock.line[2], "i1");
  EXPECT_EQ(r.errorBlock.line[4], "ba");
  EXPECT_FALSE(openIncludeFile(r, "MISSING.ASM"));
}

// A main file is read piece by piece; it must read exactly like the same
// text held whole, wherever line ends, lone line feeds, a long line or the
// end mark fall relative to the pieces.
TEST(SourceReader, MainFileReadInPiecesReadsLikeTheWholeText) {
  const char* pieces[] = {"\n", "\r\n", "\r", "x", "yz", "\n\n", "  "};
  std::string mixed;
  uint32_t seed = 7;
  while (mixed.size() < 300000) {
    seed = seed * 1103515245 + 12345;
    mixed += pieces[(seed >> 16) % std::size(pieces)];
  }
  std::string lines;
  while (lines.size() < 200000) lines += " LDAA #$12 ; comment\r\n";
  std::string cut = lines;
  cut[70000] = '\x1A';
  struct Case {
    const char* what;
    std::string raw;
  } cases[] = {
      {"mixed line ends", mixed},
      {"CR LF lines", lines},
      {"a line longer than a piece",
       "a\r\n" + std::string(150000, 'q') + "\r\nb\r\n"},
      {"CR only", std::string(100000, '\r')},
      {"LF only", std::string(100000, '\n')},
      {"end mark in a later piece", cut},
      {"last line without line end", lines + "END"},
      {"CR LF across a piece border",
       std::string(65535, 'a') + "\r\n" + std::string(65534, 'b') + "\r\nc"},
  };
  ScratchDir dir("wb_common_reader_");
  fs::path file = dir.path / "PIECES.ASM";
  for (const Case& c : cases) {
    writeFile(file, c.raw);
    SourceReader whole = readerOn(c.raw), read;
    ASSERT_TRUE(openMainFile(read, file.string()));
    std::string want = readAll(whole, 1u << 22);
    EXPECT_TRUE(readAll(read, 1u << 22) == want) << c.what;
    EXPECT_EQ(read.mainLine, whole.mainLine) << c.what;
  }
  // The error window right behind the start of a new piece shows the
  // lines before it.
  writeFile(file, lines);
  for (size_t at : {65535u, 65536u, 65540u, 131072u, 131100u}) {
    SourceReader whole = readerOn(lines), read;
    ASSERT_TRUE(openMainFile(read, file.string()));
    readAll(whole, at);
    readAll(read, at);
    reportError(whole, "x");
    reportError(read, "x");
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(read.errorBlock.line[i], whole.errorBlock.line[i]) << at;
  }
}

TEST(SourceReader, AfterTheIncludeTheMainLinesBeforeItAreGone) {
  SourceReader r = readerOn("m1\r\nm2\r\nm3");
  EXPECT_EQ(readAll(r, 8), "m1\r\nm2\r\n");
  beginInclude(r, prepareSourceText("inc\n"));
  EXPECT_EQ(readAll(r, 5), "inc\r\n");
  EXPECT_EQ(readAll(r, 2), "m3");
  EXPECT_EQ(r.mainLine, 3);
  reportError(r, "x");
  EXPECT_EQ(r.errorBlock.line[0], "Fehler in Zeile : 3");
  EXPECT_EQ(r.errorBlock.line[3], "");
  EXPECT_EQ(r.errorBlock.line[4], "m3");
}

}  // namespace
