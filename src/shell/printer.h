// The printer output: a file (default LPT1.PRN in the current directory,
// created on the first printed line of a run) or a command to pipe into
// ("|lp"). It stays open for the whole run.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

inline constexpr const char* kDefaultPrinter = "LPT1.PRN";

struct Printer {
  std::string target = kDefaultPrinter;
  FILE* out = nullptr;
  bool isPipe = false;
  bool failed = false;  // the output could not be opened
};

// Points the printer output at a target (the PRINTER setting; empty means
// LPT1.PRN). A changed target closes the old output; the new one is opened
// on the next printed line.
void setPrinterTarget(Printer& p, const std::string& target);
// Writes the text and CR LF to the printer output, opening it first if
// needed. Returns false if the output cannot be opened.
bool printLine(Printer& p, std::string_view text);
// Writes text without a line end (a form feed, for example).
bool printText(Printer& p, std::string_view text);
// The message line for an output that cannot be opened.
std::string printerFailureMessage(const Printer& p);
void closePrinter(Printer& p);
