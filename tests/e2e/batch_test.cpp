#include "shell/main/batch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "e2e/menu_harness.h"

using harness::Menu;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Collects what a batch command writes to a FILE*.
struct Output {
  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  ~Output() {
    std::fclose(f);
    std::free(text);
  }
  std::string str() {
    std::fflush(f);
    return std::string(text, size);
  }
};

struct Batch : Menu {
  Output out, err;
  int run(const std::vector<std::string>& words) {
    script.calls.clear();
    int rc = runBatchCommand(wb, entries, words, out.f, err.f);
    std::fflush(out.f);
    std::fflush(err.f);
    return rc;
  }
};

void translatorReports(Workbench& wb) {
  harness::record("assembler:" + wb.files.textName);
  setMessage(wb.messages, 2, "0 Fehler   Codedatei mit 3 Bytes erzeugt");
  setMessage(wb.messages, 5,
             "Warnung: Code-\x9A"
             "berlauf $FFFF..$0000\x07");
  wb.files.codeName = "X.DCD";
  wb.files.codeValid = true;
}

void translatorFails(Workbench& wb) {
  harness::record("pascal:" + wb.files.textName);
  setMessage(wb.messages, 4, "Fehler in Zeile 3");
}

int wait(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

TEST(CommandLine, OptionsAndWords) {
  ProgramArguments cl =
      parseCommandLine({"--config", "/x/D.DTX", "asm", "A.ASM"});
  EXPECT_EQ(cl.settingsFile, "/x/D.DTX");
  EXPECT_THAT(cl.words, ElementsAre("asm", "A.ASM"));
  EXPECT_FALSE(cl.bad);
  EXPECT_TRUE(parseCommandLine({"--config"}).bad);
  EXPECT_TRUE(parseCommandLine({"--frob", "asm"}).bad);
  EXPECT_TRUE(parseCommandLine({"--help"}).help);
  EXPECT_THAT(parseCommandLine({"asm", "-minus.asm"}).words,
              ElementsAre("asm", "-minus.asm"));
}

TEST(BatchCommands, TranslatorsPrintTheirMessagesAndGiveTheResult) {
  Batch b;
  b.entries.runAssembler = translatorReports;
  EXPECT_EQ(b.run({"asm", "prog.asm"}), 0);
  EXPECT_THAT(b.calls(), ElementsAre("assembler:prog.asm"));
  EXPECT_EQ(b.out.str(),
            "0 Fehler   Codedatei mit 3 Bytes erzeugt\n"
            "Warnung: Code-Überlauf $FFFF..$0000\x07\n");
  EXPECT_TRUE(b.wb.batch);

  Batch p;
  p.entries.runPascal = translatorFails;
  p.wb.files.codeValid = true;  // a batch run starts without a code file
  EXPECT_EQ(p.run({"pascal", "demo.pas"}), 1);
  EXPECT_EQ(p.out.str(), "Fehler in Zeile 3\n");
}

TEST(BatchCommands, RunAndDisasmGoToTheirEntries) {
  Batch b;
  b.entries.runBatch = [](Workbench& wb, const std::string& f) {
    harness::record("run:" + f);
    setMessage(wb.messages, 2, " Platine antwortet nicht");
    return 1;
  };
  EXPECT_EQ(b.run({"run", "P.DCD"}), 1);
  EXPECT_THAT(b.calls(), ElementsAre("run:P.DCD"));
  EXPECT_EQ(b.out.str(), " Platine antwortet nicht\n");
  EXPECT_EQ(b.run({"disasm", "P.DCD"}), 0);
  EXPECT_THAT(b.calls(), ElementsAre("disasm:P.DCD"));
}

TEST(BatchCommands, SettingsComeFromTheProgramDirectoryOrConfig) {
  Batch b;
  b.writeSettings("COM=3\r\nFOO=bar\r\n");
  b.entries.runAssembler = [](Workbench& wb) { wb.files.codeValid = true; };
  b.run({"asm", "x.asm"});
  EXPECT_EQ(b.wb.settings.com, 3);
  // The settings' message is printed like the translator's own.
  EXPECT_THAT(b.out.str(),
              HasSubstr(" unbekannter Befehl <FOO> in DRALINFO\n"));

  Batch c;
  std::ofstream(c.dir / "other.dtx") << "COM=4\r\n";
  c.wb.settingsFile = (c.dir / "other.dtx").string();
  c.entries.runAssembler = translatorReports;
  c.run({"asm", "x.asm"});
  EXPECT_EQ(c.wb.settings.com, 4);
}

// A listing that does not reach the printer is told after the translator's
// own lines; the code file was written all the same.
TEST(BatchCommands, APrinterThatFailsIsTold) {
  struct Case {
    const char* printer;
    const char* message;
  };
  const Case cases[] = {
      {"|exit 3", " Druckbefehl <exit 3> mit Fehler 3 beendet"},
      {"/no/such/dir/LPT1.PRN",
       " Druckerausgabe </no/such/dir/LPT1.PRN> kann nicht geöffnet werden"},
  };
  for (const Case& c : cases) {
    Batch b;
    b.writeSettings(std::string("PRINTER=") + c.printer + "\r\n");
    b.entries.runAssembler = [](Workbench& wb) {
      translatorReports(wb);
      for (int i = 0; i < 20; ++i) printLine(wb.printer, "Listenzeile");
    };
    EXPECT_EQ(b.run({"asm", "x.asm"}), 0) << c.printer;
    EXPECT_EQ(b.out.str(),
              "0 Fehler   Codedatei mit 3 Bytes erzeugt\n"
              "Warnung: Code-Überlauf $FFFF..$0000\x07\n" +
                  std::string(c.message) + "\n")
        << c.printer;
  }
}

TEST(BatchCommands, UnknownCommandOrMissingFileGivesUsageAndTwo) {
  for (std::vector<std::string> words :
       {std::vector<std::string>{"frobnicate", "x"},
        {"asm"},
        {"asm", "a", "b"}}) {
    Batch b;
    EXPECT_EQ(b.run(words), 2) << words[0];
    EXPECT_THAT(b.err.str(), HasSubstr("Aufruf: workbench")) << words[0];
    EXPECT_TRUE(b.calls().empty());
  }
}

TEST(BatchCommands, TheProgramAnswersUnknownCommandsWithTwo) {
  std::string wb = std::string(WB_BUILD_DIR) + "/workbench";
  EXPECT_EQ(wait(std::system((wb + " frobnicate x >/dev/null 2>&1").c_str())),
            2);
  EXPECT_EQ(wait(std::system((wb + " --help >/dev/null").c_str())), 0);
  // Without a command and without a terminal it cannot run.
  EXPECT_EQ(wait(std::system((wb + " </dev/null >/dev/null 2>&1").c_str())), 2);
}
