// The batch commands of the real program against files on disk and the
// streams a script gives it: code files that cannot be written or are cut
// short, output that cannot be written, the settings file, the names of
// code files.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

const std::string kWorkbench = std::string(WB_BUILD_DIR) + "/workbench";

// Programs for the simulated board, through the runtime system's entries.
constexpr const char* kPrograms[][2] = {
    {"HALLO.ASM",
     "WRCHR EQU $8000+3*11\n"
     "WRLN EQU $8000+3*10\n"
     " ORG $A000\n"
     "START LDX #TEXT\n"
     "LOOP LDAA 0,X\n"
     " BEQ DONE\n"
     " PSHA\n"
     " JSR WRCHR\n"
     " INX\n"
     " BRA LOOP\n"
     "DONE JSR WRLN\n"
     " RTS\n"
     "TEXT FCC 'Hallo'\n"
     " DB 0\n"},
    // Writes x without end and without a line end.
    {"LOOP.ASM",
     "WRCHR EQU $8000+3*11\n"
     " ORG $A000\n"
     "START LDAA #$78\n"
     " PSHA\n"
     " JSR WRCHR\n"
     " BRA START\n"},
    // Asks for a key without a line end, then shows it.
    {"PROMPT.ASM",
     "WRCHR EQU $8000+3*11\n"
     "RDCHR EQU $8000+3*17\n"
     " ORG $A000\n"
     "START LDX #TEXT\n"
     "LOOP LDAA 0,X\n"
     " BEQ WAIT\n"
     " PSHA\n"
     " JSR WRCHR\n"
     " INX\n"
     " BRA LOOP\n"
     "WAIT JSR RDCHR\n"
     " JSR WRCHR\n"
     " RTS\n"
     "TEXT FCC 'Taste? '\n"
     " DB 0\n"},
};

struct Folder : ScratchDir {
  Folder() : ScratchDir("wb_batch_files_") {}
  std::string at(const std::string& name) const {
    return (path / name).string();
  }
  // Runs a shell command line in the folder; stderr joins stdout.
  CommandOutput sh(const std::string& line) const {
    return runCommandLine("cd " + path.string() + " && " + line +
                          " </dev/null 2>&1");
  }
  // Writes the programs and assembles them.
  void assemblePrograms() const {
    for (const auto& p : kPrograms) {
      write(p[0], p[1]);
      ASSERT_EQ(sh(kWorkbench + " asm " + p[0]).code, 0) << p[0];
    }
  }
};

std::string contentOf(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

// Where the code file should go stands a folder: each translator says it
// in its own words and the command fails.
TEST(BatchFiles, ACodeFileThatCannotBeWrittenIsReported) {
  struct Case {
    const char* command;
    const char* text;
    const char* source;
    const char* report;
  };
  const Case cases[] = {
      {"asm", "V.ASM", " ORG $A000\n RTS\n",
       "Codedatei V.DCD konnte nicht geschrieben werden"},
      {"pascal", "T.PAS", "PROGRAM t; BEGIN END.\n",
       "0 Fehler, Codedatei nicht gespeichert"},
      {"basic", "U.BAS", "A=1\n",
       "Codedatei U.DCD konnte nicht geschrieben werden"},
  };
  for (const Case& c : cases) {
    Folder f;
    f.write(c.text, c.source);
    std::string code = std::string(c.text).substr(0, 2) + "DCD";
    fs::create_directory(f.path / code);
    CommandOutput r = f.sh(kWorkbench + " " + c.command + " " + c.text);
    EXPECT_EQ(r.code, 1) << c.command << ": " << r.out;
    EXPECT_EQ(r.out, std::string(c.report) + "\n") << c.command;
  }
}

TEST(BatchFiles, AFullDiskLeavesTheOldCodeFileWhole) {
  Folder f;
  std::string nops;
  for (int i = 0; i < 3000; ++i) nops += " NOP\n";
  f.write("BIG.ASM", " ORG $A000\n RTS\n");
  ASSERT_EQ(f.sh(kWorkbench + " asm BIG.ASM").code, 0);
  const std::string before = contentOf(f.at("BIG.DCD"));
  f.write("BIG.ASM", " ORG $A000\n" + nops + " RTS\n");
  // The disk takes 1 KB; the new code file has more than 3 KB.
  CommandOutput r = f.sh(withFileLimit(2, kWorkbench + " asm BIG.ASM"));
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("konnte nicht geschrieben werden"));
  EXPECT_EQ(contentOf(f.at("BIG.DCD")), before);
  EXPECT_EQ(f.sh("LC_ALL=C ls -A").out, "BIG.ASM\nBIG.DCD\n");
}

TEST(BatchFiles, ACodeFileCutShortIsRefused) {
  Folder f;
  f.assemblePrograms();
  std::string nops;
  for (int i = 0; i < 300; ++i) nops += " NOP\n";
  f.write("CUT.ASM", " ORG $A000\n" + nops + " RTS\n");
  ASSERT_EQ(f.sh(kWorkbench + " asm CUT.ASM").code, 0);
  fs::resize_file(f.at("CUT.DCD"), 128 + 256);  // header claims 301 bytes
  CommandOutput d = f.sh(kWorkbench + " disasm CUT.DCD");
  EXPECT_EQ(d.code, 1);
  EXPECT_EQ(d.out, "Lesefehler\n");
  CommandOutput r = f.sh(kWorkbench + " run CUT.DCD");
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.out, HasSubstr("Fehler beim Einlesen von CUT.DCD"));
}

TEST(BatchFiles, OutputThatCannotBeWrittenFailsTheCommand) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Folder f;
  f.assemblePrograms();
  const char* commands[] = {"asm HALLO.ASM", "disasm HALLO.DCD",
                            "run HALLO.DCD", "--help"};
  for (const char* c : commands) {
    // Only standard error reaches the pipe.
    CommandOutput r = f.sh("{ " + kWorkbench + " " + c + " >/dev/full; }");
    EXPECT_EQ(r.code, 1) << c;
    EXPECT_EQ(r.out, "workbench: Schreibfehler bei der Ausgabe\n") << c;
  }
}

TEST(BatchFiles, AClosedPipeEndsARunningProgram) {
  Folder f;
  f.assemblePrograms();
  // The program writes for ever; head ends after 300 bytes. With SIGPIPE
  // ignored, only the failed write can end the workbench.
  CommandOutput r = f.sh("trap '' PIPE; timeout 60 sh -c '(" + kWorkbench +
                         " run LOOP.DCD; echo $? >rc.txt) | head -c 300 "
                         ">out.txt'");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(contentOf(f.at("rc.txt")), "1\n");
  EXPECT_EQ(contentOf(f.at("out.txt")), std::string(300, 'x'));
}

TEST(BatchFiles, OutputWithoutALineEndArrivesWhileTheProgramWaits) {
  Folder f;
  f.assemblePrograms();
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    std::string code = f.at("PROMPT.DCD");
    execl(kWorkbench.c_str(), "workbench", "run", code.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  // The prompt must come while the program waits for its key; the wait
  // for it is generous, it is no measure of speed.
  std::string got;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (got.find("Taste? ") == std::string::npos &&
         std::chrono::steady_clock::now() < until) {
    pollfd p{fromChild[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buf[256];
      ssize_t n = read(fromChild[0], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
  }
  EXPECT_EQ(got, "Taste? ");
  ASSERT_EQ(write(toChild[1], "k", 1), 1);
  close(toChild[1]);
  char buf[256];
  for (ssize_t n; (n = read(fromChild[0], buf, sizeof buf)) > 0;)
    got.append(buf, static_cast<size_t>(n));
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << got;
  EXPECT_EQ(got, "Taste? k");
}

TEST(BatchFiles, TheSettingsFile) {
  Folder f;
  f.write("HALLO.ASM", kPrograms[0][1]);
  f.write("BAD.ASM", " ORG $A000\n FROB\n");
  f.write("MINE.DTX", "PORT=SIM\r\nFOO=bar\r\n");
  // A settings file that is not there is a wrong call.
  CommandOutput missing = f.sh(kWorkbench + " --config NONE.DTX asm HALLO.ASM");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.out,
            "workbench: Einstellungsdatei NONE.DTX nicht vorhanden\n");
  EXPECT_FALSE(fs::exists(f.at("HALLO.DCD")));
  // Its message comes before the translator's lines, which fill the
  // message lines anew.
  for (const char* source : {"HALLO.ASM", "BAD.ASM"}) {
    CommandOutput r =
        f.sh(kWorkbench + " --config MINE.DTX asm " + source + " 2>/dev/null");
    EXPECT_THAT(r.out, StartsWith(" unbekannter Befehl <FOO> in DRALINFO\n"))
        << source;
    EXPECT_GT(r.out.size(), 40u) << source;
  }
  // Settings from a pipe, as a script's <(...) gives them (a named pipe
  // whose writer has not come yet would read as empty: the open never
  // waits); a directory is no settings file.
  CommandOutput piped =
      f.sh("bash -c '" + kWorkbench +
           " --config <(printf \"FOO=bar\\r\\n\") asm HALLO.ASM'");
  EXPECT_EQ(piped.code, 0) << piped.out;
  EXPECT_THAT(piped.out, StartsWith(" unbekannter Befehl <FOO> in DRALINFO\n"));
  EXPECT_EQ(f.sh(kWorkbench + " --config . asm HALLO.ASM").code, 2);
}

TEST(BatchFiles, TheCodeFileLiesBesideTheTextFileFound) {
  Folder f;
  f.write("HALLO.DTX", kPrograms[0][1]);
  fs::create_directory(f.path / "sub");
  f.write("sub/prog.dtx", kPrograms[0][1]);
  f.write("sub/PROG.dcd", "old");
  CommandOutput r = f.sh(kWorkbench + " asm hallo.dtx");
  EXPECT_EQ(r.code, 0) << r.out;
  // One spelling per file: the one found, and an old code file of another
  // spelling is written over.
  CommandOutput s = f.sh(kWorkbench + " asm sub/PROG.DTX");
  EXPECT_EQ(s.code, 0) << s.out;
  EXPECT_EQ(f.sh("LC_ALL=C ls -A . sub").out,
            ".:\nHALLO.DCD\nHALLO.DSY\nHALLO.DTX\nsub\n\nsub:\nPROG.DSY\nPROG."
            "dcd\nprog.dtx\n");
  EXPECT_GT(fs::file_size(f.at("sub/PROG.dcd")), 128u);
}

namespace {

bool haveSrecord() {
  return std::system(
             "command -v srec_cat >/dev/null && command -v srec_info "
             ">/dev/null") == 0;
}

}  // namespace

TEST(BatchFiles, SrecordsOutReadBackBySrecCat) {
  if (!haveSrecord()) GTEST_SKIP() << "srecord not installed";
  struct Case {
    uint16_t start;
    uint32_t bytes;
    const char* range;  // of the data, as srec_info gives it
  } cases[] = {
      {0xA000, 3, "A000 - A002"},
      {0xA000, 100, "A000 - A063"},
      {0x0040, 1000, "0040 - 0427"},
      {0xB600, 32, "B600 - B61F"},
      {0xFFF0, 40, "0000 - 0017\n        FFF0 - FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    Folder f;
    std::string data;
    for (uint32_t i = 0; i < c.bytes; ++i)
      data += static_cast<char>(i * 37 + 11);
    std::string code(128, '\0');
    code[0] = static_cast<char>(c.start & 0xFF);
    code[1] = static_cast<char>(c.start >> 8);
    code[2] = static_cast<char>(c.bytes & 0xFF);
    code[3] = static_cast<char>(c.bytes >> 8);
    code += data + std::string((128 - c.bytes % 128) % 128, '\0');
    f.write("PROG.DCD", code);
    CommandOutput w = f.sh(kWorkbench + " srec PROG.DCD");
    EXPECT_EQ(w.code, 0) << w.out;
    // srec_cat takes every record without a warning, and gives back the
    // bytes at their addresses.
    CommandOutput info = f.sh("srec_info PROG.S19");
    char start[64];
    std::snprintf(start, sizeof start, "Execution Start Address: 0000%04X\n",
                  c.start);
    EXPECT_EQ(info.out, std::string("Format: Motorola S-Record\n"
                                    "Header: \"PROG.DCD\"\n") +
                            start + "Data:   " + c.range + "\n");
    if (c.start + c.bytes > 0x10000) continue;
    CommandOutput back = f.sh("srec_cat PROG.S19 -offset -" +
                              std::to_string(c.start) + " -o back.bin -binary");
    EXPECT_EQ(back.code, 0);
    EXPECT_EQ(back.out, "");
    EXPECT_EQ(contentOf(f.at("back.bin")), data);
  }
}

TEST(BatchFiles, SrecordsOutNamesAndFaults) {
  Folder f;
  f.write("HALLO.ASM", kPrograms[0][1]);
  ASSERT_EQ(f.sh(kWorkbench + " asm HALLO.ASM").code, 0);
  CommandOutput named = f.sh(kWorkbench + " srec HALLO.DCD OUT.MOT");
  EXPECT_EQ(named.code, 0);
  EXPECT_EQ(named.out,
            "24 Bytes ab $A000 als S-Records in OUT.MOT geschrieben\n");
  EXPECT_THAT(contentOf(f.at("OUT.MOT")), StartsWith("S00C0000"));
  EXPECT_THAT(contentOf(f.at("OUT.MOT")), HasSubstr("\r\nS903A0005C\r\n"));
  // Named in another case: beside the code file found, spelt like it.
  CommandOutput found = f.sh(kWorkbench + " srec hallo.dcd");
  EXPECT_EQ(found.out,
            "24 Bytes ab $A000 als S-Records in HALLO.S19 geschrieben\n");
  EXPECT_THAT(contentOf(f.at("HALLO.S19")), StartsWith("S00C0000"));
  EXPECT_FALSE(fs::exists(f.at("hallo.S19")));
  // Into a pipe, through /dev/stdout: the S-records alone, the line
  // about them on stderr.
  CommandOutput piped = f.sh(
      "{ " + kWorkbench + " srec HALLO.DCD /dev/stdout 2>ERR | srec_info -; }");
  EXPECT_EQ(piped.code, 0) << piped.out;
  EXPECT_EQ(piped.out,
            "Format: Motorola S-Record\nHeader: \"HALLO.DCD\"\n"
            "Execution Start Address: 0000A000\nData:   A000 - A017\n");
  EXPECT_EQ(contentOf(f.at("ERR")),
            "24 Bytes ab $A000 als S-Records in /dev/stdout geschrieben\n");
  const struct {
    const char* command;
    const char* message;
  } faults[] = {
      {" srec NONE.DCD", "File NONE.DCD nicht vorhanden\n"},
      {" srec HALLO.DCD nodir/X.S19",
       "File nodir/X.S19 kann nicht erzeugt werden\n"},
      {" srec HALLO.DCD ./HALLO.DCD",
       "File ./HALLO.DCD ist die Codedatei selbst\n"},
  };
  for (const auto& c : faults) {
    CommandOutput r = f.sh(kWorkbench + c.command);
    EXPECT_EQ(r.code, 1) << c.command;
    EXPECT_EQ(r.out, c.message) << c.command;
  }
  EXPECT_THAT(contentOf(f.at("HALLO.DCD")), Not(StartsWith("S0")));
  // The old S-record file stays whole when the disk is full.
  std::string nops;
  for (int i = 0; i < 1000; ++i) nops += " NOP\n";
  f.write("BIG.ASM", " ORG $A000\n" + nops);
  ASSERT_EQ(f.sh(kWorkbench + " asm BIG.ASM").code, 0);
  f.write("BIG.S19", "old");
  CommandOutput full = f.sh(withFileLimit(2, kWorkbench + " srec BIG.DCD"));
  EXPECT_EQ(full.code, 1);
  EXPECT_EQ(full.out, "Schreibfehler\n");
  EXPECT_EQ(contentOf(f.at("BIG.S19")), "old");
  EXPECT_EQ(f.sh(kWorkbench + " srec HALLO.DCD a b").code, 2);
}

// A batch command is a plain program: it needs no terminal, whether TERM
// is unset or names one, and writes nothing but its lines.
TEST(BatchFiles, AnAssemblerRunNeedsNoTerminal) {
  Folder f;
  f.write("T.ASM", " ORG $A000\n LDAA #1\n RTS\n");
  for (const char* term : {"env -u TERM ", "env TERM=xterm "}) {
    CommandOutput r = f.sh(term + kWorkbench + " asm T.ASM");
    EXPECT_EQ(r.code, 0) << term;
    EXPECT_EQ(r.out, "0 Fehler   Codedatei mit 3 Bytes erzeugt\n") << term;
  }
}
