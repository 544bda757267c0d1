// The 68HC11 processor core. It knows nothing of the board: memory and
// registers are reached through CpuBus, interrupts are presented by the
// board through the request fields. Time is counted in E-clock cycles.
#pragma once
#include <cstdint>

struct CpuBus {
  // Pages of plain memory: readPage[a >> 8] points at the 256 bytes of
  // page a >> 8, or is null when the board must see the access (register
  // block, EEPROM, ROM, unmapped). writePage likewise for writes.
  uint8_t* readPage[256] = {};
  uint8_t* writePage[256] = {};
  void* ctx = nullptr;
  uint8_t (*read)(void* ctx, uint16_t addr) = nullptr;
  void (*write)(void* ctx, uint16_t addr, uint8_t value) = nullptr;
};

enum class CpuRunState : uint8_t {
  Running,
  Waiting,  // after WAI, registers stacked, until an interrupt
  Stopped,  // after STOP with S clear, until reset, XIRQ or IRQ
};

// Condition code register bits.
namespace Ccr {
constexpr uint8_t C = 0x01, V = 0x02, Z = 0x04, N = 0x08, I = 0x10, H = 0x20,
                  X = 0x40, S = 0x80;
}

struct Cpu {
  uint8_t a = 0, b = 0;
  uint16_t x = 0, y = 0, sp = 0, pc = 0;
  uint8_t ccr = Ccr::S | Ccr::X | Ccr::I;
  uint64_t cycles = 0;  // E cycles since the board was created
  CpuRunState state = CpuRunState::Running;
  CpuBus bus;

  // Interrupt requests, set and cleared by the board. irqVector returns
  // the vector address ($FFxx) of the highest-priority pending
  // I-maskable source, or 0 if none is pending after all.
  bool irqPending = false;   // some I-maskable source is asserted
  bool xirqPending = false;  // the XIRQ pin is low
  uint16_t (*irqVector)(void* ctx) = nullptr;
  bool stopDisabled() const { return ccr & Ccr::S; }
};

// Loads PC from the vector at the given address (the reset vector $FFFE,
// or $FFFC / $FFFA for clock monitor and COP resets), sets the reset
// state of the registers (I, X and S set) and Running.
void resetCpu(Cpu& cpu, uint16_t vector = 0xFFFE);

// Executes one instruction, or takes one pending interrupt, or (while
// waiting or stopped) idles. Returns the E cycles it took (an idling
// core returns 1).
int stepCpu(Cpu& cpu);

// Steps until cpu.cycles >= until. Returns early if the core is stopped.
void runCpuUntil(Cpu& cpu, uint64_t until);

// Memory access as the core sees it (through the fast pages or the
// board), for the board, tools and tests.
uint8_t cpuRead(Cpu& cpu, uint16_t addr);
void cpuWrite(Cpu& cpu, uint16_t addr, uint8_t value);
