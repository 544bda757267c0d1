// The runtime system SYS6811L.DCD from the build directory (with its top
// page when it needs it) on a simulated board in normal expanded mode, and
// single calls of its entries, for the benchmarks.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/runtime_system.h"
#include "board/board.h"
#include "image/code_image.h"

// A board with SYS6811L (or the code file at path, with the top page
// beside it) in memory; null (reported on stderr) when a code file cannot
// be read. files receives the code files' images.
inline std::unique_ptr<Board> boardWithSystem(RuntimeSystemFiles& files,
                                              std::string path = "") {
  if (path.empty()) path = builtRuntimeSystem();
  const std::string fault = readRuntimeSystem(path, files);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return nullptr;
  }
  auto board = createBoard(BoardOptions{}, std::vector<uint8_t>(256, 0));
  resetIntoNormalMode(*board);
  storeRuntimeSystem(*board, files);
  return board;
}

// Calls entry k by JSR with the argument bytes on the stack (the top of
// the stack first) and register B; gives the E cycles up to the return
// (0 if it did not return) and, if asked, the bytes the entry left.
inline uint64_t callSystemEntry(Board& b, int k,
                                const std::vector<uint8_t>& args, uint8_t regB,
                                std::vector<uint8_t>* left = nullptr) {
  const uint16_t base = 0x03C0, ret = 0xC800;
  uint16_t top = static_cast<uint16_t>(base - args.size());
  for (size_t i = 0; i < args.size(); ++i)
    poke(b, static_cast<uint16_t>(top + i), args[i]);
  poke(b, static_cast<uint16_t>(top - 2), ret >> 8);
  poke(b, static_cast<uint16_t>(top - 1), ret & 0xFF);
  b.cpu.sp = static_cast<uint16_t>(top - 3);
  b.cpu.pc = static_cast<uint16_t>(0x8000 + 3 * k);
  b.cpu.b = regB;
  b.cpu.ccr = Ccr::X | Ccr::I;
  setExitAddress(b, ret);
  uint64_t begin = b.cpu.cycles;
  runBoard(b, begin + 50000000);
  uint64_t cycles = b.exitReached ? b.exitCycle - begin : 0;
  setExitAddress(b, 0);
  if (left) {
    left->clear();
    for (uint16_t a = static_cast<uint16_t>(b.cpu.sp + 1); a < base; ++a)
      left->push_back(peek(b, a));
  }
  return cycles;
}
