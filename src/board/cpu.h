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

  // Set by the board: the high byte of the vector addresses, $FF in the
  // normal modes and $BF in special bootstrap and test modes, where the
  // vectors come from $BFC0-$BFFF. The core fetches every vector $FFxx
  // (reset, interrupts, SWI, trap, irqVector's answer) from
  // vectorPage:xx.
  uint8_t vectorPage = 0xFF;
  // E cycles from the end of STOP to the first instruction (the
  // oscillator start-up delay: 4064 with OPTION's DLY bit set, else 4).
  uint32_t stopDelay = 4064;
  // Set by the board inside a bus callback (after a register write that
  // changes its next event, for example): runCpuUntil then returns at
  // the end of the current instruction. The core clears it.
  bool leaveRun = false;

  // The simulated board's stack guard (the chip has none): while
  // stackLimit is not 0, an instruction that would take SP from stackLimit
  // or above to below it (a push, JSR, BSR, DES, TXS, LDS, SWI, WAI) is
  // not carried out; the core takes the illegal-opcode trap at it instead
  // and sets stackOverflow, which the board's owner clears. Interrupt
  // entries are not checked. Reset clears stackOverflow.
  uint16_t stackLimit = 0;
  bool stackOverflow = false;
};

// While a bus callback or irqVector runs, cpu.cycles is the cycle of the
// access: the last cycle of the instruction for loads and stores (the
// last two for the bytes of a 16-bit operand), three before the end for
// the read of a read-modify-write, the cycle of the fetch for code read
// from a board page. The other register fields are those of the start
// of the run. The board changes irqPending, xirqPending, the bus pages
// and leaveRun between runs or inside callbacks; the core looks at the
// requests at the start of each run, after every callback and after the
// instructions that open a mask or change the run state (CLI, TAP, RTI,
// WAI, STOP), and takes new pages from the next instruction on.

// Loads PC from the vector at the given address (the reset vector $FFFE,
// or $FFFC / $FFFA for clock monitor and COP resets), sets the reset
// state of the registers (I, X and S set) and Running.
void resetCpu(Cpu& cpu, uint16_t vector = 0xFFFE);

// Executes one instruction, or takes one pending interrupt, or (while
// waiting) idles for one cycle. Returns the E cycles it took; a stopped
// core that nothing wakes takes none and returns 0.
int stepCpu(Cpu& cpu);

// Steps until cpu.cycles >= until (an instruction begun before `until`
// is finished, so the core may pass it by up to 40 cycles). A waiting
// core idles up to `until`. Returns early if the core is stopped (its
// clock stands still, cycles do not advance) or the board set leaveRun.
void runCpuUntil(Cpu& cpu, uint64_t until);

// Memory access as the core sees it (through the fast pages or the
// board), for the board, tools and tests.
uint8_t cpuRead(Cpu& cpu, uint16_t addr);
void cpuWrite(Cpu& cpu, uint16_t addr, uint8_t value);
