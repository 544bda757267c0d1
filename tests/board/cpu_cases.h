// Instruction cases for the core's tests, written as short texts:
//   code  "8B 01"                  bytes placed at $C000
//   given "A=7F CC=00 M0012=34"    registers and memory before
//   want  "A=80 CC=0A"             registers and memory after
// Registers: A B X Y SP CC PC; Mhhhh=vv a memory byte. Registers not
// named in `want` must keep their value; PC defaults to the byte after
// the code. Defaults before: A=0 B=0 X=0100 Y=0200 SP=01F0 CC=00.
#pragma once
#include <cstdint>

struct CpuCase {
  const char* name;
  const char* code;
  const char* given;
  const char* want;
  int cycles;
};

constexpr uint16_t kCaseOrigin = 0xC000;

// Runs one case on a fresh core; reports any difference as a test
// failure naming the case.
void runCpuCase(const CpuCase& c);
