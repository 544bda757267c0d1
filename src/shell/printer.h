// The printer output: a file (default LPT1.PRN, created on the first
// printed line of a run) or a command to pipe into ("|lp"). A relative
// file is created, and a command runs, in the directory the workbench was
// started in, wherever the Filer has walked since.
//
// A file stays open for the whole run. A command gets one print job per
// menu action (a listing, the Editor's block print): its input is closed
// and the command waited for when the job ends, so that `lp` prints it
// then and a command that fails is reported. What the command writes to
// its standard output and error goes to /dev/null, never onto the
// workbench's screen.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

inline constexpr const char* kDefaultPrinter = "LPT1.PRN";

enum class PrintResult {
  ok,
  notReady,       // the output could not be opened
  commandFailed,  // the command ended with an error or took not everything
};

struct Printer {
  std::string target = kDefaultPrinter;
  std::string directory;  // where the workbench was started; empty: "."
  FILE* out = nullptr;
  bool isPipe = false;
  pid_t command = -1;   // the running printer command
  bool failed = false;  // the output could not be opened (not tried again)
  PrintResult job = PrintResult::ok;  // the worst of the job so far
  int commandStatus = 0;              // exit status of a failed command
};

// Points the printer output at a target (the PRINTER setting; empty means
// LPT1.PRN). A changed target closes the old output; the new one is opened
// on the next printed line.
void setPrinterTarget(Printer& p, const std::string& target);
// Writes the text and CR LF to the printer output, opening it first if
// needed. Returns false if the output cannot be opened or does not take
// the line.
bool printLine(Printer& p, std::string_view text);
// Writes text without a line end (a form feed, for example).
bool printText(Printer& p, std::string_view text);
// Ends the print job: a command's input is closed and the command waited
// for (up to a few seconds; one that runs on is left to itself). Gives
// how the job went and starts a new one.
PrintResult finishPrintJob(Printer& p);
// The message line for a job that did not go well.
std::string printerFailureMessage(const Printer& p, PrintResult r);
void closePrinter(Printer& p);
