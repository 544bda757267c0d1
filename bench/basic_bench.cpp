// Compile speed of the Basic compiler on a generated program of 20 000
// lines (or the number given): prints lines per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "translators/basic/basic.h"

namespace {

// A mix of the usual statements: assignments of every type, loops,
// conditions, output, DATA and jumps.
std::string program(int lines) {
  std::string t = "DIM T%(20)\r\nDIM M(3,3)\r\n";
  int n = 2;
  for (int i = 0; n < lines; ++i) {
    std::string k = std::to_string(i % 50);
    const std::string block[] = {
        "L" + std::to_string(i) + ": A% = A% + " + k + " * B% - T%(" +
            std::to_string(i % 20) + ")",
        "X = X * 1.5 + SIN(Y) / (Z + " + k + ")",
        "S$ = LEFT$(S$ + \"ABC\", 5) + CHR$(65 + " + k + ")",
        "IF (A% > " + k + ") AND (X < 2.5) THEN B% = B% + 1 ELSE B% = 0",
        "FOR I% = 1 TO " + k + " STEP 2: M(1,2) = M(1,2) + I%: NEXT I%",
        "PRINT \"WERT\"; A%\\6; X\\8\\2",
        "WHILE B% < 10: INC B%: WEND",
        "DATA " + k + ", -2.5, \"TEXT\"",
        "ON B% GOSUB L" + std::to_string(i) + ", L" + std::to_string(i),
        "REM Kommentar " + k,
    };
    for (const std::string& s : block) {
      if (n++ >= lines) break;
      t += s + "\r\n";
    }
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
  // The code of 20 000 lines does not fit the board's 64 KB, so the
  // lines are compiled as programs of 250 lines each.
  const int part = 250;
  std::string text = program(part);
  BasicOptions o;
  o.includeFiles = false;
  int runs = (lines + part - 1) / part;
  uint32_t bytes = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    BasicResult r = compileBasicText(text, o);
    if (!r.noError) {
      std::printf("error: %s %s\n", r.messages.line[0].c_str(),
                  r.messages.line[5].c_str());
      return 1;
    }
    bytes = r.image.count;
  }
  auto t1 = std::chrono::steady_clock::now();
  double s = std::chrono::duration<double>(t1 - t0).count();
  int total = runs * part;
  std::printf(
      "Basic compiler: %d lines as %d programs of %d lines "
      "(%zu bytes of text, %u code bytes each)\n",
      total, runs, part, text.size(), bytes);
  std::printf("  %.3f s, %.0f lines/s\n", s, total / s);
  return 0;
}
