// The Filer: the file chooser window behind every file prompt.
#pragma once
#include <string_view>
struct Workbench;

// What a prompt lists: the kind of file it asks for. Each menu letter that
// translates lists its own sources and *.DTX; the Editor lists every text.
namespace FileKind {
constexpr int code = -1;      // *.DCD
constexpr int all = 0;        // *.*
constexpr int text = 1;       // *.ASM, *.BAS, *.PAS, *.DTX
constexpr int assembler = 2;  // *.ASM, *.DTX
constexpr int pascal = 3;     // *.PAS, *.DTX
constexpr int basic = 4;      // *.BAS, *.DTX
}  // namespace FileKind

// Runs the Filer with the question and files the chosen name into
// wb.files; `kind` is one of FileKind. Choosing a directory or a drive changes
// the process's current directory, which stays where the user left it.
void filePrompt(Workbench& wb, std::string_view question, int kind);
