// The debug information of a compilation (NAME.DSY): the first code
// address of each source line that produces code (where the first
// statement of the line that emits code began), and at the end the
// program's labels, line numbers, DEF functions and variables.
#pragma once
#include <cstdint>
#include <string>

#include "image/debug_info.h"

struct BasicCompiler;

// A line whose code may begin at `address`: the location counter when
// its statement began, before any of the statement's code. Whether the
// statement emitted code is seen from the image's byte count.
struct BasicLineMark {
  bool due = false;
  int file = 1;
  int line = 0;
  uint16_t address = 0;
  uint32_t count = 0;  // bytes in the image when the mark was set
};

// Records the marked line (takeLineMark in compiler.h calls it once the
// line's statement has emitted code).
void recordLineCode(BasicCompiler& b);
// Source file n: 1 for the main file, then one for each INCLUDE.
void addSourceFile(BasicCompiler& b, int number, const std::string& path);
// The N and V records of the names the program defined.
void addNameRecords(BasicCompiler& b);
