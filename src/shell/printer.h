// The printer output: a file (default LPT1.PRN in the current directory,
// created on the first printed line) or a command to pipe into ("|lp").
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

struct Printer {
  std::string target = "LPT1.PRN";
  FILE* out = nullptr;
  bool isPipe = false;
  bool failed = false;  // the output could not be opened
};

// Writes the text and CR LF to the printer output, opening it first if
// needed. Returns false if the output cannot be opened.
bool printLine(Printer& p, std::string_view text);
void closePrinter(Printer& p);
