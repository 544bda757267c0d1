// srecconv: S-record files made by srec_cat from binaries, converted and
// compared with the binaries; the records and their faults; the screen
// dialogue, the plain dialogue of the program, and the program on a
// terminal.
#include "tools/srecconv/srecconv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/screen.h"
#include "tools/epromlink_srecconv_support.h"
#include "tools/srecconv/dialogue.h"

using namespace tooltest;

namespace {

struct Transcript {
  std::string out;
  int exitCode = -1;
};

// The converter in plain mode, with the answers as its input.
Transcript runPlain(const std::string& answers) {
  PlainStreams io(answers);
  Dialogue d;
  d.in = io.in;
  d.out = io.out;
  Transcript r;
  r.exitCode = runSrecconv(d);
  r.out = io.output();
  return r;
}

Transcript convert(const ToolDir& dir, const std::string& srec,
                   const std::string& dcd = "OUT.DCD") {
  return runPlain(dir / srec + "\n" + dir / dcd + "\n\n");
}

// The code file srecconv must make of contiguous data at `start`.
Bytes expectedCode(uint32_t start, const Bytes& data) {
  Bytes f(128 + (data.size() + 511) / 512 * 512, 0);
  f[0] = start & 0xFF;
  f[1] = (start >> 8) & 0xFF;
  f[2] = data.size() & 0xFF;
  f[3] = (data.size() >> 8) & 0xFF;
  std::copy(data.begin(), data.end(), f.begin() + 128);
  return f;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct SrecCatCase {
  const char* what;
  const char* options;  // for the S-record output of srec_cat
  std::vector<std::pair<uint32_t, size_t>> pieces;  // address, length
  // Bytes of the second piece that are kept: the conversion ends after
  // the record behind a gap (srec_cat writes 32 data bytes a record).
  size_t keptAfterGap = 0;
};

TEST(SrecconvOracle, FilesMadeBySrecCatConvertToTheirBinaries) {
  if (!haveCommand("srec_cat")) GTEST_SKIP() << "srec_cat not installed";
  const SrecCatCase cases[] = {
      {"S1 with S0", "", {{0x1000, 300}}},
      {"S1 without S0", "-disable=header", {{0xA000, 128}}},
      {"S1, short lines", "-line-length=20", {{0x0000, 77}}},
      {"S1, long lines", "-line-length=200", {{0x8000, 4000}}},
      {"S1, 32 KB", "", {{0x8000, 0x8000}}},
      {"S2", "-address-length=3", {{0x2000, 600}}},
      {"S2 above 64 KB", "-address-length=3", {{0x12000, 40}}},
      {"S3", "-address-length=4", {{0xB600, 512}}},
      {"S3 without S0", "-address-length=4 -disable=header", {{0x40, 1}}},
      {"a gap", "", {{0x1000, 16}, {0x1020, 16}}, 16},
      {"a gap, S3", "-address-length=4", {{0x9000, 100}, {0xA000, 50}}, 32},
  };
  unsigned seed = 1;
  for (const SrecCatCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToolDir dir;
    std::string inputs;
    Bytes all;
    for (auto [address, length] : c.pieces) {
      std::string bin = dir / ("p" + std::to_string(seed) + ".bin");
      Bytes data = pattern(length, seed++);
      writeFile(bin, data);
      size_t kept = all.empty() ? data.size() : c.keptAfterGap;
      all.insert(all.end(), data.begin(), data.begin() + kept);
      inputs += bin + " -binary -offset " + std::to_string(address) + " ";
    }
    CommandOutput made =
        runCommand("srec_cat " + inputs + "-o " + dir / "IN.S19" +
                   " -motorola " + c.options + " 2>&1");
    ASSERT_EQ(made.code, 0) << made.out;

    Transcript r = convert(dir, "IN.S19");
    uint32_t start = c.pieces[0].first;
    bool gap = c.pieces.size() > 1;
    EXPECT_EQ(r.exitCode, gap ? 1 : 0);
    EXPECT_EQ(readFile(dir / "OUT.DCD"), expectedCode(start, all));
    EXPECT_TRUE(contains(r.out, "Startadresse=" + std::to_string(start)))
        << r.out;
    EXPECT_TRUE(contains(r.out, "Laenge      =" + std::to_string(all.size())))
        << r.out;
    EXPECT_EQ(contains(r.out,
                       "Die S-Recorddatei enthält keinen "
                       "zusammenhängenden Code"),
              gap);
  }
}

struct RecordCase {
  const char* what;
  const char* text;
  int exitCode;
  const char* message;  // a line the transcript must hold, or ""
  bool written;
  uint32_t start;
  Bytes data;
};

Bytes countUp(int n, int from) {
  Bytes b;
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(from + i));
  return b;
}

TEST(Srecconv, RecordsAndTheirFaults) {
  const char* kNoFile = "Es wird keine DRAL-Datei erzeugt";
  const RecordCase cases[] = {
      {"one record and an end record",
       "S1130000000102030405060708090A0B0C0D0E0F74\r\nS9030000FC\r\n", 0,
       "Laenge      =16", true, 0, countUp(16, 0)},
      {"two records that follow on",
       "S11310000102030405060708090A0B0C0D0E0F1054\n"
       "S10B1010111213141516171830\nS9030000FC\n",
       0, "Laenge      =24", true, 0x1000, countUp(24, 1)},
      {"a gap: both records, one after the other",
       "S11310000102030405060708090A0B0C0D0E0F1054\n"
       "S11310201112131415161718191A1B1C1D1E1F2034\nS9030000FC\n",
       1, "Die S-Recorddatei enthält keinen zusammenhängenden Code", true,
       0x1000, countUp(32, 1)},
      {"S2 above 64 KB", "S20801200001020304CC\nS804000000FB\n", 0,
       "Startadresse=73728", true, 0x12000, countUp(4, 1)},
      {"S0 is skipped",
       "S00600004844521B\nS1060100AABBCCC7\nS9030000FC\n",
       0,
       "Startadresse=256",
       true,
       0x100,
       {0xAA, 0xBB, 0xCC}},
      {"no end record",
       "S1060100AABBCCC7",
       0,
       "Laenge      =3",
       true,
       0x100,
       {0xAA, 0xBB, 0xCC}},
      {"an S5 record ends the conversion",
       "S1060100AABBCCC7\nS5030001FB\nS1060103DDEEFF2B\n",
       0,
       "Laenge      =3",
       true,
       0x100,
       {0xAA, 0xBB, 0xCC}},
      {"no data records", "S9030000FC\n", 0, "Laenge      =0", true, 0, {}},
      {"a wrong checksum names its line",
       "S1060100AABBCCC7\nS1060103DDEEFF2C\nS9030000FC\n",
       1,
       "Fehlerhafter S-Record in Zeile 2: Prüfsumme falsch",
       false,
       0,
       {}},
      {"lower-case digits",
       "S1060100aabbccC7\nS9030000FC\n",
       1,
       "Fehlerhafter S-Record in Zeile 1: unerlaubtes Zeichen",
       false,
       0,
       {}},
      {"a record cut short",
       "S00600004844521B\r\nS1060100AABB\r\n",
       1,
       "Fehlerhafter S-Record in Zeile 2: unerlaubtes Zeichen",
       false,
       0,
       {}},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToolDir dir;
    writeText(dir / "IN.S19", c.text);
    // A code file from before: replaced when the conversion succeeds,
    // left alone when no code file is written.
    writeText(dir / "OUT.DCD", "old");
    Transcript r = convert(dir, "IN.S19");
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_EQ(contains(r.out, kNoFile), !c.written) << r.out;
    if (c.written)
      EXPECT_EQ(readFile(dir / "OUT.DCD"), expectedCode(c.start, c.data));
    else
      EXPECT_EQ(readFile(dir / "OUT.DCD"), Bytes({'o', 'l', 'd'}));
  }
}

TEST(Srecconv, FilesThatCannotBeOpened) {
  ToolDir dir;
  Transcript r = convert(dir, "NONE.S19");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.out, "File " + dir / "NONE.S19" + " nicht vorhanden"))
      << r.out;
  std::filesystem::create_directory(dir / "DIR.S19");
  r = convert(dir, "DIR.S19");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(r.out, "Lesefehler\n\nEs wird keine DRAL-Datei erzeugt"))
      << r.out;
  EXPECT_FALSE(exists(dir / "OUT.DCD"));
  writeText(dir / "IN.S19", "S1060100AABBCCC7\n");
  r = convert(dir, "IN.S19", "NODIR/OUT.DCD");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(contains(
      r.out, "File " + dir / "NODIR/OUT.DCD" + " kann nicht erzeugt werden"))
      << r.out;
  // The S-record file itself as the code file, by its name or a link to it:
  // it stays as it was.
  std::filesystem::create_symlink(dir / "IN.S19", dir / "LINK.DCD");
  for (const char* name : {"IN.S19", "LINK.DCD"}) {
    r = convert(dir, "IN.S19", name);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.out, "File " + dir / name +
                                    " ist das S-Record-File\n\nEs wird "
                                    "keine DRAL-Datei erzeugt"))
        << r.out;
    EXPECT_EQ(readFile(dir / "IN.S19"),
              Bytes(std::string_view("S1060100AABBCCC7\n").begin(),
                    std::string_view("S1060100AABBCCC7\n").end()));
  }
}

TEST(Srecconv, PlainTranscript) {
  ToolDir dir;
  writeText(dir / "in.s19", "S1060100AABBCCC7\r\nS9030000FC\r\n");
  // The input name is found whatever the case of its letters.
  Transcript r = runPlain(dir / "IN.S19\n" + dir / "OUT.DCD\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "***** Konvertieren von Motorola S-Records in DRAL Datei *****\n"
            "\n"
            "Name des S-Record-Files:\n" +
                dir / "IN.S19\n" + "Name der DRAL-Ce Datei: \n" +
                dir / "OUT.DCD\n" +
                "S1060100AABBCCC7\n"
                "S9\n"
                "Startadresse=256\n"
                "Laenge      =3\n"
                "\n"
                "RETURN..\n"
                "\n");
}

TEST(Srecconv, ScreenDialogue) {
  ToolDir dir;
  writeText(dir / "IN.S19",
            "S11310000102030405060708090A0B0C0D0E0F1054\n"
            "S11310201112131415161718191A1B1C1D1E1F2034\nS9030000FC\n");
  Console con;
  pushKeys(con, dir / "IN.S19\r" + dir / "OUT.DCD\r" + "\r");
  Dialogue d;
  d.console = &con;
  EXPECT_EQ(runSrecconv(d), 1);
  const ScreenGrid& s = con.screen;
  const char* rows[] = {
      "***** Konvertieren von Motorola S-Records in DRAL Datei *****",
      "",
      "Name des S-Record-Files:",
      nullptr,  // the name typed
      "Name der DRAL-Ce Datei:",
      nullptr,
      "S11310000102030405060708090A0B0C0D0E0F1054",
      // The message comes as soon as the address of the record behind the
      // gap is read; the conversion ends with that record.
      "S1131020",
      "Die S-Recorddatei enthält keinen zusammenhängenden Code",
      "1112131415161718191A1B1C1D1E1F2034",
      "Startadresse=4096",
      "Laenge      =32",
      "",
      "RETURN..",
  };
  for (int i = 0; i < 14; ++i)
    if (rows[i]) {
      EXPECT_EQ(rowUtf8(s, i + 1), rows[i]) << "row " << i + 1;
    }
  EXPECT_EQ(rowUtf8(s, 4), dir / "IN.S19");
  EXPECT_EQ(s.bells, 1u);
  EXPECT_EQ(readFile(dir / "OUT.DCD"), expectedCode(0x1000, countUp(32, 1)));
}

TEST(SrecconvProgram, ScriptedThroughAPipe) {
  ToolDir dir;
  writeText(dir / "IN.S19", "S1060100AABBCCC7\nS9030000FC\n");
  CommandOutput r =
      runCommand("cd " + dir.path + " && printf 'IN.S19\\nOUT.DCD\\n\\n' | " +
                 program("srecconv"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "Startadresse=256\nLaenge      =3\n")) << r.out;
  EXPECT_EQ(readFile(dir / "OUT.DCD"), expectedCode(0x100, {0xAA, 0xBB, 0xCC}));
}

TEST(SrecconvProgram, AFullDiskLeavesTheOldCodeFileWhole) {
  ToolDir dir;
  std::string records;
  for (unsigned a = 0x1000; a < 0x2000; a += 16) {
    char line[64];
    unsigned sum = 0x13 + (a >> 8) + (a & 0xFF);
    std::snprintf(line, sizeof line, "S113%04X", a);
    records += line;
    for (int i = 0; i < 16; ++i) records += "00";
    std::snprintf(line, sizeof line, "%02X\n", ~sum & 0xFF);
    records += line;
  }
  writeText(dir / "IN.S19", records + "S9030000FC\n");
  const Bytes old = expectedCode(0x100, {1, 2, 3});
  writeFile(dir / "OUT.DCD", old);
  // The disk takes 1 KB: the 4.6 KB code file cannot be written.
  CommandOutput r = runOnFullDisk(dir, "srecconv", "IN.S19\\nOUT.DCD\\n\\n");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "Schreibfehler")) << r.out;
  EXPECT_EQ(readFile(dir / "OUT.DCD"), old);
  EXPECT_EQ(runCommand("ls -A " + dir.path).out, "IN.S19\nOUT.DCD\n");
}

TEST(SrecconvProgram, OnATerminal) {
  if (!haveCommand("tmux")) GTEST_SKIP() << "tmux not installed";
  ToolDir dir;
  writeText(dir / "IN.S19", "S1060100AABBCCC7\nS1060104DDEEFF2A\n");
  TmuxSession t(dir.path, program("srecconv"));
  ASSERT_TRUE(t.waitFor("Name des S-Record-Files:")) << t.screen();
  t.typeLine("IN.S19");
  ASSERT_TRUE(t.waitFor("Name der DRAL-Ce Datei:")) << t.screen();
  t.typeLine("OUT.DCD");
  ASSERT_TRUE(t.waitFor("RETURN..")) << t.screen();
  std::string screen = t.screen();
  EXPECT_TRUE(contains(screen,
                       "***** Konvertieren von Motorola S-Records in DRAL "
                       "Datei *****\n\nName des S-Record-Files:\nIN.S19\n"
                       "Name der DRAL-Ce Datei:\nOUT.DCD\n"
                       "S1060100AABBCCC7\nS1060104\n"
                       "Die S-Recorddatei enthält keinen zusammenhängenden "
                       "Code\nDDEEFF2A\nStartadresse=256\nLaenge      =6\n\n"
                       "RETURN.."))
      << screen;
  t.typeLine("");
  EXPECT_EQ(t.exitCode(dir.path), 1);
}

}  // namespace
