// A 68HC11 core on 64 KB of plain RAM, the fixture of the core's tests,
// with helpers to place code, run it and look at the result. Pages can
// be handed to the board callbacks to watch the accesses.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/cpu.h"

struct BusAccess {
  bool write;
  uint16_t addr;
  uint8_t value;
  uint64_t cycle;
};

struct RamCpu {
  std::vector<uint8_t> ram = std::vector<uint8_t>(0x10000, 0);
  Cpu cpu;
  std::vector<BusAccess> accesses;  // those through the callbacks
  uint16_t irqSource = 0xFFF2;      // what irqVector answers
  // Called after each write through the callbacks.
  std::function<void(uint16_t addr, uint8_t value)> onWrite;

  RamCpu();
  // Makes page `page` go through the callbacks (which still use `ram`).
  void watchPage(uint8_t page);
  void poke(uint16_t addr, std::initializer_list<uint8_t> bytes);
  void poke16(uint16_t addr, uint16_t value);
  uint16_t peek16(uint16_t addr) const;
  // Places the bytes at `addr`, sets PC there and runs one instruction;
  // returns its cycles.
  int runOne(uint16_t addr, std::initializer_list<uint8_t> bytes);
  // Runs until PC reaches `addr` or `maxCycles` pass; true if it got there.
  bool runTo(uint16_t addr, uint64_t maxCycles = 1000000);
  uint16_t d() const { return uint16_t((cpu.a << 8) | cpu.b); }
};

// Assembles 68HC11 source with m68hc11-as, links it at `origin` and
// returns the image from `origin` on; fails the current test on an error.
std::vector<uint8_t> assemble(const std::string& source, uint16_t origin);
