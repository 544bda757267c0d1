// epromlink with a runtime system that uses its top page: SYS6811H.DCD
// beside it goes into the reserved records at $FE00 with its bytes alone;
// a missing or misplaced one stops the run with its message.
#include <gtest/gtest.h>

#include <string>

#include "link/runtime_top_pair.h"
#include "tools/epromlink/eprom_link.h"
#include "tools/epromlink/eprom_screen.h"
#include "tools/epromlink_srecconv_support.h"

using namespace tooltest;

namespace {

// The plain dialogue in dir: image E.ROM, main file MAIN.DCD at $A000.
std::string runPlain(const ToolDir& dir, int& exitCode) {
  writeFile(dir / "MAIN.DCD", codeFile(0xA000, pattern(300, 3)));
  PlainStreams io(dir / "E.ROM\n" + dir / "MAIN.DCD\n\n\n");
  EpromScreen screen;
  screen.in = io.in;
  screen.out = io.out;
  exitCode = runEpromlink(screen, {}, {dir.path});
  return io.output();
}

TEST(EpromlinkTop, TheTopPageFillsItsRecordsUpToFFBD) {
  ToolDir dir;
  toptest::makePair(dir.path);
  int code = -1;
  std::string out = runPlain(dir, code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Einlesen: SYS6811L.DCD\nEinlesen: SYS6811H.DCD\n"),
            std::string::npos)
      << out;
  Bytes image = readFile(dir / "E.ROM");
  Bytes top = readFile(dir / "SYS6811H.DCD");
  ASSERT_EQ(image.size(), 0x8000u);
  const size_t at = 0xFE00 - 0x8000;
  for (int i = 0; i < toptest::kTopLength; ++i)
    ASSERT_EQ(image[at + i], top[128 + i]) << i;
  for (size_t a = 0xFFBE; a <= 0xFFFF; ++a)
    EXPECT_EQ(image[a - 0x8000], 0xFF) << a;  // the filler stays out
  // The system and the main file as before.
  EXPECT_EQ(image[6], 0x7E);
  EXPECT_EQ(image[7], 0xFE);
  EXPECT_EQ(image[0x2000], pattern(300, 3)[0]);
}

TEST(EpromlinkTop, AMissingOrMisplacedTopPageStopsTheRun) {
  struct Case {
    const char* top;  // its source, null: none
    const char* message;
  } cases[] = {
      {nullptr,
       "Fehler beim \xC3\x96"
       "ffnen von <SYS6811H.DCD> <RETURN>"},
      {" ORG $A000\n RTS\n", "<SYS6811H.DCD> liegt nicht bei $FE00-$FFBD"},
      {" ORG $FE00\n DS 446\n RTS\n",
       "<SYS6811H.DCD> liegt nicht bei $FE00-$FFBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top ? c.top : "none");
    ToolDir dir;
    toptest::systemFile(dir.path, 0xFE00);
    if (c.top) toptest::assembleFile(dir.path, "SYS6811H", c.top);
    int code = -1;
    std::string out = runPlain(dir, code);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(out.find("Name des Hauptfiles"), std::string::npos) << out;
  }
}

}  // namespace
