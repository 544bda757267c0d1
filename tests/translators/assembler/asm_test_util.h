// Assembling texts from memory for the Assembler's tests.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "shell/message_lines.h"

struct AsmResult {
  bool ok = false;
  std::vector<uint8_t> bytes;
  uint16_t start = 0;
  MessageLines window;  // the error window after an error in a line
  std::string message;  // the fixup failure, if any
  int line = 0;         // main line number at the end
  bool reachedFE00 = false, wrapped = false;
};

AsmResult assembleText(std::string_view source);
// The message of a failed run: window line 6, or the fixup message.
std::string errorOf(const AsmResult& r);
