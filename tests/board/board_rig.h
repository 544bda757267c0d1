// Test fixture: a board in normal expanded mode with code from the GNU
// assembler, called like a subroutine.
#pragma once
#include <memory>
#include <string>

#include "board/board.h"
#include "board/gnu_as.h"

struct BoardRig {
  std::unique_ptr<Board> b;
  explicit BoardRig(ExternalMemory m = ExternalMemory::Ram) {
    BoardOptions o;
    o.memory = m;
    o.normalModeJumper = true;
    b = createBoard(o, {});
  }
  std::map<std::string, uint16_t> labels;  // of the last load
  void load(const std::string& source, uint16_t addr) {
    labels.clear();
    std::vector<uint8_t> code = gnu_as::assemble(source, addr, &labels);
    for (size_t i = 0; i < code.size(); ++i)
      storeDirect(*b, static_cast<uint16_t>(addr + i), code[i]);
  }
  void vector(uint16_t at, uint16_t handler) {
    storeDirect(*b, at, handler >> 8);
    storeDirect(*b, at + 1, handler & 0xFF);
  }
  // Runs the code at addr until it returns; false if it did not within
  // `limit` E cycles.
  bool call(uint16_t addr, uint64_t limit = 10000000) {
    Cpu& c = b->cpu;
    c.sp = 0x03FF;
    poke(*b, c.sp--, 0x00);
    poke(*b, c.sp--, 0x7F);
    c.pc = addr;
    setExitAddress(*b, 0x7F00);
    runBoard(*b, c.cycles + limit);
    bool ok = b->exitReached;
    setExitAddress(*b, 0);
    return ok;
  }
  // Lets time pass with the core in a loop of its own.
  void idle(uint64_t cycles) {
    storeDirect(*b, 0x03F0, 0x20);  // BRA *
    storeDirect(*b, 0x03F1, 0xFE);
    b->cpu.pc = 0x03F0;
    runBoard(*b, b->cpu.cycles + cycles);
  }
  uint16_t word(uint16_t a) { return peek(*b, a) << 8 | peek(*b, a + 1); }
};
