#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/screen.h"
#include "shell/message_lines.h"
#include "shell/printer.h"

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
  fs::path dir =
      fs::temp_directory_path() / ("wb_printer_" + std::to_string(getpid()));
  fs::create_directories(dir);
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
  EXPECT_NE(printerFailureMessage(p).find("kann nicht ge\x94"
                                          "ffnet werden"),
            std::string::npos);
  setPrinterTarget(p, "");
  EXPECT_EQ(p.target, "LPT1.PRN");
  closePrinter(p);
  fs::remove_all(dir);
}
