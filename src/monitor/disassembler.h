#pragma once
#include <cstdio>
#include <string>

// `workbench disasm FILE.DCD`: the code file disassembled from its start
// address, one line per instruction. Returns 0, or 1 if the file cannot be
// read.
int disassembleFile(const std::string& path, FILE* out);
