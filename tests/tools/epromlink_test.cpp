// epromlink: images compared with what srec_cat builds from the same code
// at the same addresses; the screen with its map and prompts; every stop
// message; the plain dialogue of the program and the program on a
// terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/screen.h"
#include "tools/epromlink/eprom_link.h"
#include "tools/epromlink/eprom_screen.h"
#include "tools/epromlink_srecconv_support.h"

using namespace tooltest;

namespace {

struct CodeFileSpec {
  const char* name;
  uint16_t start;
  size_t bytes;
};

// Writes the code files into the directory (the first one as the runtime
// system SYS6811L.DCD) and returns their contents.
std::vector<Bytes> makeFiles(const ToolDir& dir,
                             const std::vector<CodeFileSpec>& files) {
  std::vector<Bytes> contents;
  unsigned seed = 7;
  for (const CodeFileSpec& f : files) {
    contents.push_back(codeFile(f.start, pattern(f.bytes, seed++)));
    writeFile(dir / f.name, contents.back());
  }
  return contents;
}

// The keys of a run: the image name, the main file and further files,
// each typed in full with its directory, and the empty answer at the end.
std::string answers(const ToolDir& dir, const std::vector<std::string>& names,
                    const char* end = "\r") {
  std::string keys;
  for (const std::string& n : names) keys += n.empty() ? "\r" : dir / n + "\r";
  return keys + end;
}

struct ScreenRun {
  Console con;
  int exitCode = -1;
  std::string row(int r) { return rowUtf8(con.screen, r); }
};

void runOnScreen(ScreenRun& run, const ToolDir& dir,
                 const std::vector<std::string>& args,
                 const std::string& keys) {
  pushKeys(run.con, keys);
  EpromScreen screen;
  screen.console = &run.con;
  run.exitCode = runEpromlink(screen, args, {dir.path});
}

// The same in plain mode: the answers as lines of the input; returns the
// transcript.
std::string runPlain(const ToolDir& dir, const std::vector<std::string>& args,
                     const std::vector<std::string>& names, int& exitCode) {
  std::string lines;
  for (const std::string& n : names) lines += (n.empty() ? "" : dir / n) + "\n";
  lines += "\n";
  PlainStreams io(lines);
  EpromScreen screen;
  screen.in = io.in;
  screen.out = io.out;
  exitCode = runEpromlink(screen, args, {dir.path});
  return io.output();
}

struct ImageCase {
  const char* what;
  std::vector<std::string> args;
  uint32_t low;                     // first address of the image
  std::vector<CodeFileSpec> files;  // SYS6811L.DCD, main, further
};

TEST(EpromlinkOracle, ImagesAgreeWithSrecCat) {
  if (!haveCommand("srec_cat")) GTEST_SKIP() << "srec_cat not installed";
  const ImageCase cases[] = {
      {"27256 by default",
       {},
       0x8000,
       {{"SYS6811L.DCD", 0x8000, 5000}, {"MAIN.DCD", 0xA000, 300}}},
      {"27256 with further files up to $FDFF",
       {"27256"},
       0x8000,
       {{"SYS6811L.DCD", 0x8000, 128},
        {"MAIN.DCD", 0xA000, 1},
        {"A.DCD", 0x8080, 256},
        {"B.DCD", 0xFC00, 512},
        {"C.DCD", 0xC000, 0}}},
      {"27128",
       {"27128"},
       0xC000,
       {{"SYS6811L.DCD", 0xC000, 2000}, {"MAIN.DCD", 0xE000, 4096}}},
      {"27512",
       {"27512"},
       0x0000,
       {{"SYS6811L.DCD", 0x8000, 700},
        {"MAIN.DCD", 0x0000, 1000},
        {"HIGH.DCD", 0xF000, 3584}}},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToolDir dir;
    std::vector<Bytes> contents = makeFiles(dir, c.files);
    // srec_cat places each file's records (all of them, filler included)
    // at its start address and fills the rest of the EPROM with $FF.
    std::string inputs;
    for (size_t i = 0; i < c.files.size(); ++i) {
      std::string bin = dir / (std::to_string(i) + ".bin");
      writeFile(bin, Bytes(contents[i].begin() + 128, contents[i].end()));
      inputs +=
          bin + " -binary -offset " + std::to_string(c.files[i].start) + " ";
    }
    std::string expected = dir / "expected.bin";
    CommandOutput made =
        runCommand("srec_cat '(' " + inputs + "')' -fill 0xFF " +
                   std::to_string(c.low) + " 0x10000 -offset -" +
                   std::to_string(c.low) + " -o " + expected + " -binary 2>&1");
    ASSERT_EQ(made.code, 0) << made.out;

    std::vector<std::string> names = {"IMAGE.BIN"};
    for (size_t i = 1; i < c.files.size(); ++i)
      names.push_back(c.files[i].name);
    ScreenRun run;
    runOnScreen(run, dir, c.args, answers(dir, names));
    EXPECT_EQ(run.exitCode, 0) << run.row(24);
    Bytes image = readFile(dir / "IMAGE.BIN");
    EXPECT_EQ(image.size(), 0x10000 - c.low);
    EXPECT_TRUE(image == readFile(expected));
  }
}

TEST(Epromlink, ScreenMapAndPrompts) {
  ToolDir dir;
  makeFiles(dir, {{"SYS6811L.DCD", 0x8000, 200},
                  {"MAIN.DCD", 0xA000, 3 * 128},
                  {"F1.DCD", 0xB000, 1},
                  {"F2.DCD", 0xB080, 1},
                  {"F3.DCD", 0xB100, 1},
                  {"F4.DCD", 0xB180, 1},
                  {"F5.DCD", 0xB200, 1},
                  {"F6.DCD", 0xB280, 1},
                  {"F7.DCD", 0xBF80, 1}});
  ScreenRun run;
  runOnScreen(run, dir, {},
              answers(dir, {"IMAGE.BIN", "MAIN.DCD", "F1.DCD", "F2.DCD",
                            "F3.DCD", "F4.DCD", "F5.DCD", "F6.DCD", "F7.DCD"}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.row(1),
            "Unter welchem Eprom-Namen speichern: " + dir / "IMAGE.BIN");
  // The map: one row per 4 KB from $8000, an X per record.
  for (int r = 0; r < 8; ++r)
    EXPECT_EQ(run.row(10 + r).substr(0, 6),
              "$" + std::string(1, "89ABCDEF"[r]) + "000:");
  EXPECT_EQ(run.row(10), "$8000:   X X");
  EXPECT_EQ(run.row(12), "$A000:   X X X");
  EXPECT_EQ(run.con.screen.cells[11 * 80 + 9].ch, 'X');  // row 12, column 10
  EXPECT_EQ(run.row(13),
            "$B000:   X X X X X X" + std::string(51, ' ') + "X");  // column 72
  EXPECT_EQ(run.row(17).substr(65), "X X X X");
  EXPECT_EQ(run.row(2), "");  // nothing below the EPROM
  EXPECT_EQ(run.row(18), "Name des Hauptfiles: " + dir / "MAIN.DCD");
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(run.row(18 + i), "Name weiterer Files: " +
                                   dir / ("F" + std::to_string(i) + ".DCD"));
  // From the sixth further file on the prompt stays on row 24.
  EXPECT_EQ(run.row(24), "Name weiterer Files:");
}

struct StopCase {
  const char* what;
  std::vector<std::string> args;
  std::vector<CodeFileSpec> files;   // written into the directory
  std::vector<std::string> answers;  // typed with the directory in front
  std::string message;               // with "<DIR>" for the directory
};

TEST(Epromlink, EveryStopMessage) {
  const CodeFileSpec sys = {"SYS6811L.DCD", 0x8000, 100};
  const StopCase cases[] = {
      {"unknown EPROM type", {"2764"}, {}, {}, "verbotene Epromgröße"},
      {"type with a blank", {"27256 "}, {}, {}, "verbotene Epromgröße"},
      {"no image name", {}, {}, {""}, "Es wird keine Epromdatei erzeugt"},
      {"image cannot be made",
       {},
       {sys},
       {"NODIR/IMAGE.BIN"},
       "Fehler beim Erzeugen der Datei <DIR>NODIR/IMAGE.BIN"},
      {"no runtime system",
       {},
       {},
       {"IMAGE.BIN"},
       "Fehler beim Öffnen von <SYS6811L.DCD>"},
      {"no main file name",
       {},
       {sys},
       {"IMAGE.BIN", ""},
       "Falsche Eingabe des Filenamens"},
      {"main file missing",
       {},
       {sys},
       {"IMAGE.BIN", "NONE.DCD"},
       "Fehler beim Öffnen von <<DIR>NONE.DCD>"},
      {"start not on a record",
       {},
       {sys, {"ODD.DCD", 0xA040, 10}},
       {"IMAGE.BIN", "ODD.DCD"},
       "Startadresse $A040 von <<DIR>ODD.DCD> fehlerhaft"},
      {"start below a 27128",
       {"27128"},
       {{"SYS6811L.DCD", 0xC000, 10}, {"LOW.DCD", 0x8000, 10}},
       {"IMAGE.BIN", "LOW.DCD"},
       "Startadresse $8000 von <<DIR>LOW.DCD> fehlerhaft"},
      {"runtime system below a 27128",
       {"27128"},
       {sys},
       {"IMAGE.BIN"},
       "Startadresse $8000 von <SYS6811L.DCD> fehlerhaft"},
      {"two files in one record",
       {},
       {sys, {"A.DCD", 0xA000, 300}, {"B.DCD", 0xA100, 10}},
       {"IMAGE.BIN", "A.DCD", "B.DCD"},
       "Der Block ab $A100 ist doppelt belegt"},
      {"a file that reaches $FE00",
       {},
       {sys, {"TOP.DCD", 0xFD00, 300}},
       {"IMAGE.BIN", "TOP.DCD"},
       "Der Block ab $FE00 ist doppelt belegt"},
      {"main file over the runtime system",
       {},
       {sys},
       {"IMAGE.BIN", "SYS6811L.DCD"},
       "Der Block ab $8000 ist doppelt belegt"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToolDir dir;
    makeFiles(dir, c.files);
    std::string message = c.message;
    for (size_t at; (at = message.find("<DIR>")) != std::string::npos;)
      message.replace(at, 5, dir.path);
    ScreenRun run;
    runOnScreen(run, dir, c.args, answers(dir, c.answers, "") + "\r");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.row(24), message + " <RETURN>");
    EXPECT_EQ(run.con.screen.bells, 1u);
    EXPECT_TRUE(run.con.keys.empty());  // the stop waited for Enter

    int exitCode = -1;
    std::string transcript = runPlain(dir, c.args, c.answers, exitCode);
    EXPECT_EQ(exitCode, 1);
    std::string last = message + " <RETURN>\n";
    ASSERT_GE(transcript.size(), last.size());
    EXPECT_EQ(transcript.substr(transcript.size() - last.size()), last)
        << transcript;
  }
}

TEST(Epromlink, BrokenCodeFiles) {
  ToolDir dir;
  makeFiles(dir, {{"SYS6811L.DCD", 0x8000, 100}});
  writeFile(dir / "SHORT.DCD", Bytes(50, 0));
  Bytes cut = codeFile(0xA000, pattern(300, 3));
  cut.resize(128 + 200);
  writeFile(dir / "CUT.DCD", cut);
  // Cut at a record's end: whole records, but fewer than the header's
  // byte count needs.
  cut.resize(128 + 256);
  writeFile(dir / "RECORDS.DCD", cut);
  const std::pair<const char*, const char*> cases[] = {
      {"SHORT.DCD", "Fehler beim Lesen von <"},
      {"CUT.DCD", "Fehler beim Einlesen von <"},
      {"RECORDS.DCD", "Fehler beim Einlesen von <"},
  };
  for (auto [name, message] : cases) {
    ScreenRun run;
    runOnScreen(run, dir, {}, answers(dir, {"IMAGE.BIN", name}, "") + "\r");
    EXPECT_EQ(run.row(24), message + dir / name + "> <RETURN>");
  }
}

TEST(EpromlinkProgram, AFullDiskLeavesTheOldImageWhole) {
  ToolDir dir;
  makeFiles(dir, {{"SYS6811L.DCD", 0x8000, 100}, {"A.DCD", 0xA000, 300}});
  const Bytes old(1000, 0x55);
  writeFile(dir / "IMAGE.BIN", old);
  // The disk takes 1 KB: the 32 KB image cannot be written.
  CommandOutput r = runOnFullDisk(dir, "epromlink", "IMAGE.BIN\\nA.DCD\\n\\n");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("Fehler beim Schreiben von <IMAGE.BIN> <RETURN>"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(readFile(dir / "IMAGE.BIN"), old);
  EXPECT_EQ(runCommand("ls -A " + dir.path).out,
            "A.DCD\nIMAGE.BIN\nSYS6811L.DCD\n");
}

TEST(Epromlink, ACollisionLeavesTheCollidingRecordWritten) {
  ToolDir dir;
  std::vector<Bytes> files = makeFiles(dir, {{"SYS6811L.DCD", 0x8000, 100},
                                             {"A.DCD", 0xA000, 128},
                                             {"B.DCD", 0x9F80, 256}});
  ScreenRun run;
  runOnScreen(run, dir, {},
              answers(dir, {"IMAGE.BIN", "A.DCD", "B.DCD"}, "") + "\r");
  EXPECT_EQ(run.row(24), "Der Block ab $A000 ist doppelt belegt <RETURN>");
  Bytes image = readFile(dir / "IMAGE.BIN");
  ASSERT_EQ(image.size(), 0x8000u);
  // B's second record went over A's before the collision was seen.
  EXPECT_TRUE(std::equal(files[2].begin() + 256, files[2].end(),
                         image.begin() + 0x2000));
}

TEST(EpromlinkProgram, ScriptedThroughAPipe) {
  ToolDir dir;
  std::vector<Bytes> files = makeFiles(
      dir, {{"SYS6811L.DCD", 0x8000, 300}, {"MAIN.DCD", 0xA000, 3 * 128}});
  CommandOutput r = runCommand("cd " + dir.path +
                               " && printf 'IMAGE.BIN\\nmain.dcd\\n\\n' | " +
                               program("epromlink") + " 27256");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "Unter welchem Eprom-Namen speichern: IMAGE.BIN\n"
            "Einlesen: SYS6811L.DCD\n"
            "Name des Hauptfiles: main.dcd\n"
            "Name weiterer Files: \n"
            "$8000:   X X X\n"
            "$9000:\n"
            "$A000:   X X X\n"
            "$B000:\n"
            "$C000:\n"
            "$D000:\n"
            "$E000:\n"
            "$F000:                                                   "
            "        X X X X\n");
  EXPECT_EQ(readFile(dir / "IMAGE.BIN").size(), 0x8000u);

  r = runCommand("cd " + dir.path + " && printf 'IMAGE.BIN\\nMAIN.DCD\\n" +
                 "MAIN.DCD\\n' | " + program("epromlink"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Der Block ab $A000 ist doppelt belegt <RETURN>\n"),
            std::string::npos)
      << r.out;
}

TEST(EpromlinkProgram, OnATerminal) {
  if (!haveCommand("tmux")) GTEST_SKIP() << "tmux not installed";
  ToolDir dir;
  makeFiles(dir, {{"SYS6811L.DCD", 0xC000, 300}, {"MAIN.DCD", 0xC000, 10}});
  TmuxSession t(dir.path, program("epromlink") + " 27128");
  ASSERT_TRUE(t.waitFor("Unter welchem Eprom-Namen speichern:")) << t.screen();
  t.typeLine("IMAGE.BIN");
  ASSERT_TRUE(t.waitFor("Name des Hauptfiles:")) << t.screen();
  t.typeLine("MAIN.DCD");
  ASSERT_TRUE(t.waitFor("<RETURN>")) << t.screen();
  std::string screen = t.screen();
  const char* expected =
      "Unter welchem Eprom-Namen speichern: IMAGE.BIN\n"
      "\n\n\n\n\n\n\n\n\n\n\n\n"
      "$C000:   X X X\n"
      "$D000:\n"
      "$E000:\n"
      "$F000:                                                           "
      "X X X X\n"
      "Name des Hauptfiles: MAIN.DCD\n"
      "\n\n\n\n\n"
      "Der Block ab $C000 ist doppelt belegt <RETURN>\n\n";
  EXPECT_EQ(screen, expected);
  t.typeLine("");
  EXPECT_EQ(t.exitCode(dir.path), 1);
}

TEST(EpromlinkProgram, EndedAtAPromptItLeavesNoFileBehind) {
  if (!haveCommand("tmux")) GTEST_SKIP() << "tmux not installed";
  ToolDir dir;
  makeFiles(dir, {{"SYS6811L.DCD", 0x8000, 300}});
  TmuxSession t(dir.path, "exec " + program("epromlink"));
  ASSERT_TRUE(t.waitFor("Unter welchem Eprom-Namen speichern:")) << t.screen();
  t.typeLine("IMAGE.BIN");
  ASSERT_TRUE(t.waitFor("Name des Hauptfiles:")) << t.screen();
  // As when its terminal is closed or the system goes down.
  std::system(
      ("kill -TERM $(" + t.tmux + "display -p -t t '#{pane_pid}')").c_str());
  for (int i = 0; i < 200 && runCommand(t.tmux + "has-session -t t").code == 0;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(runCommand("LC_ALL=C ls -A " + dir.path).out, "SYS6811L.DCD\n");
}

}  // namespace
