#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/screen.h"
#include "shell/message_lines.h"
#include "shell/printer.h"
#include "shell/workbench.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

std::string repeat(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

TEST(Frame, FullWidthWithBoxCharacters) {
  ScreenGrid s;
  clearScreen(s);
  drawFrame(s, 1, 4);
  EXPECT_EQ(rowUtf8(s, 1), "┌" + repeat("─", 77) + "┐");
  for (int r = 2; r <= 5; ++r)
    EXPECT_EQ(rowUtf8(s, r), "│" + std::string(77, ' ') + "│");
  EXPECT_EQ(rowUtf8(s, 6), "└" + repeat("─", 77) + "┘");
  EXPECT_EQ(rowUtf8(s, 7), "");
  EXPECT_EQ(cellAt(s, 1, 1).ch, 218);
  EXPECT_EQ(cellAt(s, 79, 6).ch, 217);
}

TEST(MessageBox, ShowsTheLinesOnceAndEmptiesThem) {
  ScreenGrid s;
  clearScreen(s);
  MessageLines m;
  std::string full(76, 'x');
  setMessage(m, 1, full + "cut");
  setMessage(m, 6, "sechs");
  EXPECT_EQ(m.line[0], full);
  showMessages(s, m);
  EXPECT_EQ(rowUtf8(s, 10).substr(0, 3), "┌");
  EXPECT_EQ(rowUtf8(s, 11), "│ " + full + "│");  // columns 3 to 78
  EXPECT_EQ(rowUtf8(s, 16), "│ sechs" + std::string(71, ' ') + "│");
  EXPECT_EQ(rowUtf8(s, 17).substr(0, 3), "└");
  showMessages(s, m);
  for (int r = 11; r <= 16; ++r)
    EXPECT_EQ(rowUtf8(s, r), "│" + std::string(77, ' ') + "│");
}

TEST(Progress, WalksTheAsymmetricPathAndComesBack) {
  struct Case {
    int step, col, row;
  } path[] = {{0, 10, 12},  {60, 70, 12}, {61, 70, 13}, {62, 70, 14},
              {63, 71, 14}, {125, 9, 14}, {126, 9, 13}, {127, 9, 12}};
  for (const Case& c : path) {
    int col, row;
    progressPosition(c.step, col, row);
    EXPECT_EQ(col, c.col) << c.step;
    EXPECT_EQ(row, c.row) << c.step;
  }
  ScreenGrid s;
  clearScreen(s);
  ProgressPath p;
  progressStep(s, p);
  EXPECT_EQ(cellAt(s, 11, 12).ch, 1);  // the marker, behind it the cursor
  EXPECT_EQ(s.col, 12);
  for (int i = 1; i < 62; ++i) progressStep(s, p);  // to step 62
  EXPECT_EQ(cellAt(s, 70, 14).ch, 1);
  progressStep(s, p);  // step 63
  EXPECT_EQ(cellAt(s, 70, 14).ch, ' ');
  EXPECT_EQ(cellAt(s, 71, 14).ch, 1);
  for (int i = 0; i < 65; ++i) progressStep(s, p);
  EXPECT_EQ(p.index, 0);  // 128 steps in all
  EXPECT_EQ(cellAt(s, 10, 12).ch, 1);
  int markers = 0;
  for (const Cell& c : s.cells) markers += c.ch == 1;
  EXPECT_EQ(markers, 1);
}

TEST(Printer, FileCreatedOnTheFirstLineWithCrLf) {
  ScratchDir scratch("wb_printer_");
  const fs::path& dir = scratch.path;
  fs::path file = dir / "LPT1.PRN";
  std::ofstream(file) << "from an earlier run\n";
  Printer p;
  setPrinterTarget(p, file.string());
  EXPECT_EQ(slurp(file), "from an earlier run\n");  // not opened yet
  EXPECT_TRUE(printLine(p, "Zeile 1"));
  EXPECT_TRUE(printText(p, "\f"));
  EXPECT_TRUE(printLine(p, ""));
  EXPECT_EQ(slurp(file), "Zeile 1\r\n\f\r\n");

  // A pipe into a command.
  fs::path piped = dir / "piped.txt";
  setPrinterTarget(p, "|cat > " + piped.string());
  EXPECT_TRUE(printLine(p, "listing"));
  closePrinter(p);
  EXPECT_EQ(slurp(piped), "listing\r\n");

  setPrinterTarget(p, (dir / "no" / "such" / "dir").string());
  EXPECT_FALSE(printLine(p, "x"));
  EXPECT_NE(printerFailureMessage(p, PrintResult::notReady)
                .find("kann nicht ge\x94"
                      "ffnet werden"),
            std::string::npos);
  // "|" without a command: nothing to print with, and that is told.
  setPrinterTarget(p, "|");
  EXPECT_FALSE(printLine(p, "x"));
  EXPECT_EQ(finishPrintJob(p), PrintResult::notReady);
  EXPECT_EQ(printerFailureMessage(p, PrintResult::notReady),
            " Druckerausgabe <|> kann nicht ge\x94"
            "ffnet werden");
  setPrinterTarget(p, "");
  EXPECT_EQ(p.target, "LPT1.PRN");
  closePrinter(p);
  fs::remove_all(dir);
}

// Printer commands that fail: each is told, and what they write to their
// standard output and error never reaches the workbench's own.
TEST(Printer, AFailingCommandIsToldAndKeptOffTheScreen) {
  struct Case {
    std::string target;
    std::string message;
    int lines = 100;
  };
  // A command too long for the line is shortened at its front, so that
  // the line still says what went wrong.
  const std::string longCommand =
      "/nonexistent/" + std::string(70, 'y') + " -o x";
  const Case cases[] = {
      {"|nosuchprintercommand",
       " Druckbefehl <nosuchprintercommand> mit Fehler 127 beendet"},
      // More than a pipe holds, to a command that ends without reading:
      // the write fails (and SIGPIPE does not end the program).
      {"|exit 0", " Druckbefehl <exit 0> hat die Ausgabe nicht angenommen",
       5000},
      {"|echo kaputt; exit 3",
       " Druckbefehl <echo kaputt; exit 3> mit Fehler "
       "3 beendet"},
      {"|cat >/dev/null; echo Fehler >&2; exit 1",
       " Druckbefehl <cat >/dev/null; echo Fehler >&2; exit 1> mit Fehler 1 "
       "beendet"},
      {"|" + longCommand, " Druckbefehl <..." + std::string(30, 'y') +
                              " -o x> mit Fehler 127 beendet"},
  };
  ScratchDir dir("wb_printer_err_");
  fs::path err = dir.path / "stderr.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Our own standard error goes to a file for the time of the job.
    std::fflush(stderr);
    int saved = dup(2);
    int file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
    Printer p;
    setPrinterTarget(p, c.target);
    for (int i = 0; i < c.lines; ++i) printLine(p, "eine Zeile des Ausdrucks");
    PrintResult r = finishPrintJob(p);
    dup2(saved, 2);
    close(saved);
    EXPECT_EQ(r, PrintResult::commandFailed);
    EXPECT_EQ(printerFailureMessage(p, r), c.message);
    EXPECT_EQ(slurp(err), "");
    EXPECT_EQ(finishPrintJob(p), PrintResult::ok);  // a new job
    closePrinter(p);
  }
}

TEST(Printer, EachJobReachesTheCommandWhenItEnds) {
  ScratchDir scratch("wb_printer_job_");
  const fs::path& dir = scratch.path;
  Printer p;
  p.directory = dir.string();  // the command runs where the workbench began
  setPrinterTarget(p, "|cat >> jobs.txt; echo -- >> jobs.txt");
  for (const char* job : {"erster", "zweiter"}) {
    EXPECT_TRUE(printLine(p, job));
    EXPECT_EQ(finishPrintJob(p), PrintResult::ok);
  }
  EXPECT_EQ(slurp(dir / "jobs.txt"), "erster\r\n--\nzweiter\r\n--\n");
  closePrinter(p);
}

TEST(Printer, TheDefaultFileLiesWhereTheWorkbenchWasStarted) {
  ScratchDir scratch("wb_printer_dir_");
  const fs::path& dir = scratch.path;
  fs::create_directories(dir / "walked");
  fs::path before = fs::current_path();
  fs::current_path(dir);
  Workbench wb;
  wb.programDir = (dir / "walked").string() + "/";  // no settings there
  wb.calibrate = [] { return uint16_t{18}; };
  reloadSettings(wb);
  fs::current_path(dir / "walked");  // as the Filer does
  EXPECT_TRUE(printLine(wb.printer, "Liste"));
  fs::current_path(before);
  closePrinter(wb.printer);
  EXPECT_EQ(slurp(dir / "LPT1.PRN"), "Liste\r\n");
  EXPECT_FALSE(fs::exists(dir / "walked" / "LPT1.PRN"));
}
