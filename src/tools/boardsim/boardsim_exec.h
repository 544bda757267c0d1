// `boardsim --exec`: runs a code file from its start address in normal
// expanded mode and reports the registers, the cycles and the dumps.
#pragma once
#include <cstdio>
#include <string>

#include "tools/boardsim/boardsim_options.h"

// The address the run returns to: fetching from it ends the run. It lies
// in the unused space between the register block and external memory.
constexpr uint16_t kExecReturnAddress = 0x7F00;

// Exit code: 0 returned or stopped, 1 cycle limit, 2 bad files.
int runExec(const BoardsimOptions& o, const std::string& programDir, FILE* out,
            FILE* err);
