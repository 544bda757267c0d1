// Compiles a generated Pascal program of 20 000 lines (or LINES) that
// uses every statement form, and prints the compile time and lines per
// second, and the time the text of its debug information (NAME.DSY)
// takes on top of it.
//
//   build/bench/pascal_bench [LINES]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "translators/pascal/pascal.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// One group of statement lines; '#' stands for the group number.
const char* const kGroup[] = {
    "  i := i + # MOD 7;",
    "  IF i > 100 THEN j := j - 1 ELSE j := j + 2;",
    "  FOR k := 1 TO 10 DO a[k] := k * 2 + i;",
    "  WHILE j > 50 DO j := j DIV 2;",
    "  REPEAT i := i - 3 UNTIL i < 20;",
    "  CASE k OF 1: i := 0; 2, 3: j := 1 ELSE k := 5 END;",
    "  r := r * 1.5 + FLOAT(i) / 3.0;",
    "  s := CONCAT('Zeile ', 'Nummer');",
    "  IF (c = 'A') AND (i IN [1..9]) THEN c := 'B';",
    "  p.x := p.y + a[3]; rechne(i, j);",
};

std::string program(int lines) {
  std::string t =
      "PROGRAM bench;\n"
      "VAR i, j, k : INTEGER; r : REAL; s : STRING; c : CHAR;\n"
      "    a : ARRAY [1..10] OF INTEGER;\n"
      "    p : RECORD x, y : INTEGER END;\n"
      "PROCEDURE rechne(VAR x : INTEGER; y : INTEGER);\n"
      "VAR h : INTEGER;\n"
      "BEGIN h := x; x := y * 2; IF h > y THEN x := x + 1 END;\n"
      "BEGIN\n";
  int n = 9;
  for (int g = 0; n < lines - 1; ++g) {
    for (const char* line : kGroup) {
      if (n >= lines - 1) break;
      std::string l = line;
      size_t hash = l.find('#');
      if (hash != std::string::npos)
        l.replace(hash, 1, std::to_string(g % 1000));
      t += l + "\n";
      ++n;
    }
  }
  t += "  i := 0\nEND.\n";
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  int lines = argc > 1 ? std::max(20, std::atoi(argv[1])) : 20000;
  fs::path dir = fs::temp_directory_path() /
                 ("wb_pascal_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "BENCH.PAS";
  std::ofstream(file.string(), std::ios::binary) << program(lines);

  double best = 1e9, bestText = 1e9;
  uint32_t bytes = 0;
  size_t textBytes = 0;
  for (int run = 0; run < 5; ++run) {
    auto t0 = Clock::now();
    PascalResult r = compilePascalFile(file.string(), PascalOptions{});
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!r.noError) {
      std::fprintf(stderr, "compile failed: %s (line %d)\n",
                   r.errorBlock.line[5].c_str(), r.errorLine);
      fs::remove_all(dir);
      return 1;
    }
    bytes = r.image.count;
    best = std::min(best, s);
    auto t1 = Clock::now();
    textBytes = debugInfoText(r.debug).size();
    bestText = std::min(
        bestText, std::chrono::duration<double>(Clock::now() - t1).count());
  }
  fs::remove_all(dir);
  std::printf("Pascal compiler: %d lines, %u code bytes\n", lines, bytes);
  std::printf("  best of 5: %.1f ms, %.0f lines per second\n", best * 1000,
              lines / best);
  std::printf("  debug information: %zu bytes, text best of 5: %.1f ms\n",
              textBytes, bestText * 1000);
  return 0;
}
