// The Filer: the file chooser window behind every file prompt.
#pragma once
#include <string_view>
struct Workbench;

// Runs the Filer with the question and files the chosen name into
// wb.files. kind 1 lists text files (*.DTX), -1 code files (*.DCD), 0 all
// files. Choosing a directory or a drive changes the process's current
// directory, which stays where the user left it.
void filePrompt(Workbench& wb, std::string_view question, int kind);
