// Test harness for the runtime library: the rt_*.asm sources assembled
// with a jump table of their own and stand-ins for the system's character
// entries, run on the simulated board one entry call at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"

struct RtRun {
  std::vector<uint8_t> result;  // the stack from SP+1 up to the arguments' end
  uint16_t sp = 0;              // stack pointer after the call
  uint8_t ccr = 0;
  uint64_t cycles = 0;
  bool returned = false;
  std::string output;  // characters written through entries 10 and 11
};

struct RtBoard {
  std::unique_ptr<Board> board;
  std::string listingError;  // assembler message when the sources failed
  bool interrupts = false;   // calls run with the I bit clear
};

// The stack base: the arguments end right below it.
constexpr uint16_t kRtStackBase = 0x03C0;
constexpr uint16_t kRtReturn = 0xC800;

// A fresh board with the runtime library at $8000 (assembled once).
RtBoard makeRtBoard();
// The board's entries 0 to 92 are those of SYS6811L's entry table
// (rt_table.asm).
// Calls entry k with the argument bytes (lowest address first, that is the
// top of the stack first) and register B; runs until it returns.
RtRun callEntry(RtBoard& rb, int k, const std::vector<uint8_t>& args,
                uint8_t regB = 0, uint64_t maxCycles = 20000000);

// Value helpers: stack images of values as the compilers push them.
std::vector<uint8_t> word(int v);
std::vector<uint8_t> real(double v);
std::vector<uint8_t> str(const std::string& s);
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts);
int wordAt(const std::vector<uint8_t>& b, size_t i);
double realAt(const std::vector<uint8_t>& b, size_t i);
std::string strAt(const std::vector<uint8_t>& b, size_t i);
// The runtime image's size in bytes (from $8000).
size_t rtImageSize();
