// The Filer: the file chooser window behind every file prompt.
#pragma once
#include <string_view>

#include "filer/file_kind.h"
struct Workbench;

// Runs the Filer with the question and files the chosen name into
// wb.files; `kind` says which files it lists. Choosing a directory or a drive
// changes the process's current directory, which stays where the user left it.
void filePrompt(Workbench& wb, std::string_view question, FileKind kind);
