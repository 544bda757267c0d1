// The command line of `workbench`: without a command the interactive
// program, else one batch command (asm, pascal, basic, run, disasm, srec).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

struct Workbench;
struct SubsystemEntries;

struct ProgramArguments {
  std::string settingsFile;        // --config FILE
  std::vector<std::string> words;  // the command and its file
  bool help = false;               // --help
  bool bad = false;                // an option without its value, or unknown
};
ProgramArguments parseCommandLine(const std::vector<std::string>& args);

// The usage text (UTF-8).
extern const char* const kUsage;

// Runs one batch command with the settings of wb.programDir (or
// wb.settingsFile). The translators print their non-empty message lines
// to `out` as UTF-8, one per line, and give 0 if a code file was written,
// else 1; `run` gives the board's result and prints the message lines of a
// failure; `disasm` writes the listing to `out`; `srec` writes the code
// file as S-records (to its second file, else beside the code file). An
// unknown command or a missing file name prints the usage text to `err`
// and gives 2. Output that could not be written to `out` gives 1.
int runBatchCommand(Workbench& wb, const SubsystemEntries& entries,
                    const std::vector<std::string>& words, FILE* out,
                    FILE* err);

// The exit code once the output is flushed: `rc`, or 1 with a message on
// `err` if some of the output did not reach its file or pipe.
int finishOutput(FILE* out, FILE* err, int rc);

// Prints the non-empty message lines as UTF-8, one per line, and empties
// them.
void printMessageLines(Workbench& wb, FILE* out);
