// Running a code file on the board: from the menu, or as the batch
// command `workbench run`.
#pragma once
#include <string>

struct Workbench;

// Menu key X: download the current code file into the board's RAM and run
// it (standing alone or with the PC as host).
void downloadAndRun(Workbench& wb);
// `workbench run FILE.DCD`: boot, download, start with the PC as host;
// the program's output goes to stdout, key reads come from stdin.
// Returns the exit code (0, or 1 if the board failed).
int runBatch(Workbench& wb, const std::string& codeFile);
