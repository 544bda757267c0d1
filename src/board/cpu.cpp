#include "board/cpu.h"

#include <cstdint>
#include <type_traits>

#include "board/cpu_alu.h"
#include "isa/opcode_table.h"

#define WB_INLINE inline __attribute__((always_inline))
#define WB_LIKELY(x) __builtin_expect(!!(x), 1)
#define WB_UNLIKELY(x) __builtin_expect(!!(x), 0)

using namespace cpu_alu;

namespace {

constexpr uint16_t kVectorXirq = 0xFFF4, kVectorSwi = 0xFFF6,
                   kVectorIllegal = 0xFFF8;
constexpr int kMaxLength = 5;  // bytes of the longest instruction

// Accesses the board must see: the callbacks, with cpu.cycles at the
// cycle of the access. Kept out of line so that the fast paths stay
// small.
__attribute__((noinline)) uint8_t boardRead(Cpu& cpu, uint16_t addr,
                                            uint64_t at) {
  cpu.cycles = at;
  return cpu.bus.read ? cpu.bus.read(cpu.bus.ctx, addr) : 0xFF;
}

__attribute__((noinline)) void boardWrite(Cpu& cpu, uint16_t addr,
                                          uint8_t value, uint64_t at) {
  cpu.cycles = at;
  if (cpu.bus.write) cpu.bus.write(cpu.bus.ctx, addr, value);
}

__attribute__((noinline)) uint16_t boardIrqVector(Cpu& cpu, uint64_t at) {
  cpu.cycles = at;
  return cpu.irqVector ? cpu.irqVector(cpu.bus.ctx) : 0;
}

// Reads the bytes of the instruction at pc into buffer, exactly as many
// as the instruction has (the table's length). Returns true if the board
// saw a fetch.
__attribute__((noinline)) bool fetchInstruction(Cpu& cpu, uint16_t pc,
                                                uint8_t* buffer, uint64_t at) {
  bool board = false;
  auto fetch = [&](int i) {
    uint16_t addr = uint16_t(pc + i);
    const uint8_t* page = cpu.bus.readPage[addr >> 8];
    if (page) {
      buffer[i] = page[addr & 0xFF];
    } else {
      board = true;
      buffer[i] = boardRead(cpu, addr, at + i);
    }
  };
  fetch(0);
  const OpcodeInfo& info = kOpcodeTable[kPage1][buffer[0]];
  int length = info.length, i = 1;
  if (info.mode == AddressMode::Prebyte) {
    fetch(1);
    length = kOpcodeTable[pageOfPrebyte(buffer[0])][buffer[1]].length;
    i = 2;
  }
  for (; i < length; ++i) fetch(i);
  for (; i < kMaxLength; ++i) buffer[i] = 0;
  return board;
}

// The registers while the core runs, held apart from Cpu so that the
// compiler keeps them in host registers (no store into board memory can
// alias them).
//
// The program counter is kept as ip, a pointer to the next byte of code:
// within the page of plain memory it lies in while at least a whole
// instruction is left there, else into fetchBuffer, which holds a single
// instruction read by fetchInstruction. The instruction at ip may be
// executed while ip <= limit; past it, resync() places ip afresh.
struct Core {
  Cpu& cpu;
  uint8_t a, b, ccr;
  uint16_t x, y, sp;
  uint16_t stackLimit;
  const uint8_t* ip;
  uintptr_t limit = 0;
  const uint8_t* base;  // where address pcBase lies
  uint16_t pcBase;
  uint8_t* fetchBuffer;  // kMaxLength bytes, outside Core
  // Time: the cycle count is end - budget (at the end of the instruction
  // being executed); the run loop ends or looks at the requests when the
  // budget is used up. attention() uses it up at once, so that the loop
  // looks at the requests (check) after the current instruction.
  uint64_t end;
  int64_t budget = 0;
  uint64_t until = 0;
  bool check = true;
  // The address of the instruction the stack guard refused, -1: none.
  int32_t refused = -1;

  WB_INLINE Core(Cpu& c, uint8_t* buffer)
      : cpu(c),
        a(c.a),
        b(c.b),
        ccr(c.ccr),
        x(c.x),
        y(c.y),
        sp(c.sp),
        stackLimit(c.stackLimit),
        fetchBuffer(buffer),
        end(c.cycles) {
    setPc(c.pc);
  }

  WB_INLINE void save() {
    cpu.a = a;
    cpu.b = b;
    cpu.ccr = ccr;
    cpu.x = x;
    cpu.y = y;
    cpu.sp = sp;
    cpu.pc = pc();
    cpu.cycles = now();
  }

  // ---- time

  WB_INLINE uint64_t now() const { return end - uint64_t(budget); }
  WB_INLINE void spend(unsigned cycles) { budget -= cycles; }
  // After a callback or a change of the masks or run state: look at the
  // requests after this instruction, and place ip afresh (the board may
  // have changed its pages).
  WB_INLINE void attention() {
    check = true;
    end -= uint64_t(budget);
    budget = 0;
    limit = 0;
  }
  // Gives the budget up to the end of the run, unless a look at the
  // requests is due.
  WB_INLINE void arm() {
    uint64_t t = now();
    if (check || t >= until) {
      end = t;
      budget = 0;
    } else {
      end = until;
      budget = int64_t(until - t);
    }
  }

  // ---- program counter

  WB_INLINE uint16_t pc() const {
    return uint16_t(pcBase + (uintptr_t(ip) - uintptr_t(base)));
  }
  // A jump: the next instruction's fetch places ip.
  WB_INLINE void setPc(uint16_t target) {
    pcBase = target;
    base = ip = fetchBuffer;
    limit = 0;
  }
  WB_INLINE void branch(int8_t rel) {
    uintptr_t t = uintptr_t(ip) + intptr_t(rel);
    // Within the page (an empty span in fetchBuffer): ip moves.
    if (WB_LIKELY(t - uintptr_t(base) < limit + 1 - uintptr_t(base)))
      ip = reinterpret_cast<const uint8_t*>(t);
    else
      setPc(uint16_t(pc() + rel));
  }
  // Places ip on the instruction at pc: in its page if the whole of it
  // lies there in plain memory, else in fetchBuffer.
  WB_INLINE void resync() {
    uint16_t at = pc();
    const uint8_t* page = cpu.bus.readPage[at >> 8];
    if (page && (at & 0xFF) <= 0x100 - kMaxLength) {
      base = page;
      pcBase = uint16_t(at & 0xFF00);
      ip = page + (at & 0xFF);
      limit = uintptr_t(page + 0x100 - kMaxLength);
    } else {
      if (fetchInstruction(cpu, at, fetchBuffer, now())) attention();
      base = ip = fetchBuffer;
      pcBase = at;
      limit = uintptr_t(fetchBuffer) - 1;  // this instruction only
    }
  }

  // ---- memory

  WB_INLINE uint8_t read8(uint16_t addr, unsigned back = 1) {
    const uint8_t* page = cpu.bus.readPage[addr >> 8];
    if (WB_LIKELY(page != nullptr)) return page[addr & 0xFF];
    attention();
    return boardRead(cpu, addr, now() - back);
  }
  WB_INLINE void write8(uint16_t addr, uint8_t value, unsigned back = 1) {
    uint8_t* page = cpu.bus.writePage[addr >> 8];
    if (WB_LIKELY(page != nullptr)) {
      page[addr & 0xFF] = value;
      return;
    }
    attention();
    boardWrite(cpu, addr, value, now() - back);
  }
  WB_INLINE uint16_t read16(uint16_t addr) {
    const uint8_t* page = cpu.bus.readPage[addr >> 8];
    if (WB_LIKELY(page != nullptr && (addr & 0xFF) != 0xFF)) {
      const uint8_t* p = page + (addr & 0xFF);
      return uint16_t((p[0] << 8) | p[1]);
    }
    uint8_t hi = read8(addr, 2);
    return uint16_t((hi << 8) | read8(uint16_t(addr + 1), 1));
  }
  WB_INLINE void write16(uint16_t addr, uint16_t value) {
    uint8_t* page = cpu.bus.writePage[addr >> 8];
    if (WB_LIKELY(page != nullptr && (addr & 0xFF) != 0xFF)) {
      uint8_t* p = page + (addr & 0xFF);
      p[0] = uint8_t(value >> 8);
      p[1] = uint8_t(value);
      return;
    }
    write8(addr, uint8_t(value >> 8), 2);
    write8(uint16_t(addr + 1), uint8_t(value), 1);
  }

  WB_INLINE uint8_t fetch8() { return *ip++; }
  WB_INLINE uint16_t fetch16() {
    uint16_t v = uint16_t((ip[0] << 8) | ip[1]);
    ip += 2;
    return v;
  }
  WB_INLINE uint16_t eaIndexed(uint16_t index) {
    return uint16_t(index + fetch8());
  }

  WB_INLINE void push8(uint8_t v) { write8(sp--, v); }
  WB_INLINE void push16(uint16_t v) {
    push8(uint8_t(v));
    push8(uint8_t(v >> 8));
  }
  WB_INLINE uint8_t pull8() { return read8(++sp); }
  WB_INLINE uint16_t pull16() {
    uint8_t hi = pull8();
    return uint16_t((hi << 8) | pull8());
  }

  WB_INLINE uint16_t d() const { return uint16_t((a << 8) | b); }
  WB_INLINE void setD(uint16_t v) {
    a = uint8_t(v >> 8);
    b = uint8_t(v);
  }

  // Condition codes with the X bit rule: software may clear X but never
  // set it again.
  WB_INLINE void setCcr(uint8_t value) {
    if (!(ccr & Ccr::X)) value &= uint8_t(~Ccr::X);
    ccr = value;
    attention();
  }

  // ---- interrupts

  WB_INLINE uint16_t vector(uint16_t addr) {
    return read16(uint16_t((cpu.vectorPage << 8) | (addr & 0xFF)));
  }

  // The stacking order of interrupts, SWI and WAI: PCL, PCH, IYL, IYH,
  // IXL, IXH, A, B, CCR from SP downwards.
  WB_INLINE void stackRegisters(uint16_t returnPc) {
    push16(returnPc);
    push16(y);
    push16(x);
    push8(a);
    push8(b);
    push8(ccr);
  }

  // Stacks everything (unless WAI did), masks and vectors.
  WB_INLINE void enterInterrupt(uint16_t vectorAddr, bool xirq, bool stacked) {
    if (!stacked) stackRegisters(pc());
    ccr |= Ccr::I;
    if (xirq) ccr |= Ccr::X;
    setPc(vector(vectorAddr));
  }

  // The illegal-opcode trap stacks the address of the opcode (of its
  // prebyte on pages 2 to 4).
  WB_INLINE void trap(uint16_t opcodeAddr) {
    stackRegisters(opcodeAddr);
    ccr |= Ccr::I;
    setPc(vector(kVectorIllegal));
  }

  // The stack guard: true if the instruction of `length` bytes just
  // fetched would take SP from the limit or above to newSp below it. It
  // is then not carried out: PC goes back to it, and the trap is taken at
  // it when the requests are looked at next (service), so that the trap
  // is expanded once and not in every case that pushes.
  WB_INLINE bool stackRefused(uint16_t newSp, unsigned length) {
    if (WB_LIKELY(newSp >= stackLimit) || sp < stackLimit) return false;
    refused = int32_t(uint16_t(pc() - length));
    setPc(uint16_t(refused));
    attention();
    return true;
  }

  // The vector of the interrupt the core takes now, 0 if none.
  WB_INLINE uint16_t pendingVector(bool& xirq) {
    xirq = cpu.xirqPending && !(ccr & Ccr::X);
    if (xirq) return kVectorXirq;
    if (cpu.irqPending && !(ccr & Ccr::I)) return boardIrqVector(cpu, now());
    return 0;
  }

  enum class Event { None, Took, Idle };

  // At an instruction boundary after something may have changed: takes
  // an interrupt, wakes from WAI or STOP, or finds the core idle.
  WB_INLINE Event service(bool single) {
    if (WB_UNLIKELY(refused >= 0)) {
      cpu.stackOverflow = true;
      spend(kTrapCycles);
      trap(uint16_t(refused));
      refused = -1;
      return Event::Took;
    }
    if (cpu.leaveRun) return Event::Idle;
    bool xirq = false;
    switch (cpu.state) {
      case CpuRunState::Running: {
        uint16_t v = pendingVector(xirq);
        if (!v) return Event::None;
        spend(kInterruptCycles);
        enterInterrupt(v, xirq, false);
        return Event::Took;
      }
      case CpuRunState::Waiting: {
        uint16_t v = pendingVector(xirq);
        if (!v) {
          attention();
          if (single)
            spend(1);
          else if (now() < until)
            budget = int64_t(end - until);
          return Event::Idle;
        }
        cpu.state = CpuRunState::Running;
        spend(kWaitVectorCycles);
        enterInterrupt(v, xirq, true);
        return Event::Took;
      }
      case CpuRunState::Stopped: {
        // XIRQ wakes even while masked (and then continues after STOP);
        // IRQ only while I is clear.
        uint16_t v = pendingVector(xirq);
        if (!v && !cpu.xirqPending) {
          attention();
          return Event::Idle;
        }
        cpu.state = CpuRunState::Running;
        spend(cpu.stopDelay);
        if (v) {
          spend(kInterruptCycles);
          enterInterrupt(v, xirq, false);
        }
        return Event::Took;
      }
    }
    return Event::None;
  }

  WB_INLINE void step();
  template <bool kY>
  WB_INLINE void execute(uint8_t op);
  template <bool kY, uint8_t kOp>
  WB_INLINE void bitBranch();
  template <bool kY, uint8_t kOp>
  WB_INLINE void bitSetClear();
  WB_INLINE void stepPage3();
  WB_INLINE void stepPage4();
};

// ---- the opcode groups, one case per opcode of the group

// The index register of the page: X, or Y on page 2. (A reference held
// in a variable would keep the compiler from holding Core in registers.)
#define IX (kY ? y : x)

// The E cycles of the opcode on the page of the instruction, as a
// constant taken from the table at compile time.
#define CYCLES(opcode)     \
  (std::integral_constant< \
      uint8_t, kOpcodeCycles[kY ? kPage2 : kPage1][(opcode)]>::value)

// The length in bytes (prebyte included) of the opcode on the page of the
// instruction, a constant.
#define LENGTH(opcode)     \
  (std::integral_constant< \
      uint8_t, kOpcodeLengths[kY ? kPage2 : kPage1][(opcode)]>::value)

// One column of an opcode with an operand: its cycles spent, its length
// as the constant kLength, the operand declared by DECL, then the body.
#define COLUMN(opcode, DECL, ...)                                 \
  case opcode: {                                                  \
    spend(CYCLES(opcode));                                        \
    [[maybe_unused]] constexpr unsigned kLength = LENGTH(opcode); \
    DECL;                                                         \
    __VA_ARGS__;                                                  \
    break;                                                        \
  }

// Accumulator operations on an 8-bit operand m in the four columns.
#define ALU8(base, BODY)                                      \
  COLUMN(base, uint8_t m = fetch8(), BODY)                    \
  COLUMN(base + 0x10, uint8_t m = read8(fetch8()), BODY)      \
  COLUMN(base + 0x20, uint8_t m = read8(eaIndexed(IX)), BODY) \
  COLUMN(base + 0x30, uint8_t m = read8(fetch16()), BODY)

// 16-bit operand m in the four columns.
#define ALU16(base, BODY)                                       \
  COLUMN(base, uint16_t m = fetch16(), BODY)                    \
  COLUMN(base + 0x10, uint16_t m = read16(fetch8()), BODY)      \
  COLUMN(base + 0x20, uint16_t m = read16(eaIndexed(IX)), BODY) \
  COLUMN(base + 0x30, uint16_t m = read16(fetch16()), BODY)

// Effective address ea in the direct, indexed and extended columns.
#define MEMORY3(base, BODY)                              \
  COLUMN(base + 0x10, uint16_t ea = fetch8(), BODY)      \
  COLUMN(base + 0x20, uint16_t ea = eaIndexed(IX), BODY) \
  COLUMN(base + 0x30, uint16_t ea = fetch16(), BODY)

// Read-modify-write on A, B, memory ,X and extended memory.
#define RMW(low, FN)                   \
  case 0x40 + low:                     \
    spend(CYCLES(0x40 + low));         \
    a = FN(ccr, a);                    \
    break;                             \
  case 0x50 + low:                     \
    spend(CYCLES(0x50 + low));         \
    b = FN(ccr, b);                    \
    break;                             \
  case 0x60 + low: {                   \
    spend(CYCLES(0x60 + low));         \
    uint16_t ea = eaIndexed(IX);       \
    write8(ea, FN(ccr, read8(ea, 3))); \
    break;                             \
  }                                    \
  case 0x70 + low: {                   \
    spend(CYCLES(0x70 + low));         \
    uint16_t ea = fetch16();           \
    write8(ea, FN(ccr, read8(ea, 3))); \
    break;                             \
  }

// A conditional branch, its opcode a constant.
#define BRANCH(opcode)                         \
  case opcode: {                               \
    spend(CYCLES(opcode));                     \
    int8_t rel = int8_t(fetch8());             \
    if (branchTaken(ccr, opcode)) branch(rel); \
    break;                                     \
  }

// BRSET, BRCLR: direct ($12, $13) or indexed ($1E, $1F).
template <bool kY, uint8_t kOp>
WB_INLINE void Core::bitBranch() {
  uint16_t ea = (kOp & 0x0C) ? eaIndexed(IX) : fetch8();
  uint8_t mask = fetch8();
  int8_t rel = int8_t(fetch8());
  uint8_t m = read8(ea, 3);
  bool take = (kOp & 1) ? (m & mask) == 0 : (~m & mask) == 0;
  if (take) branch(rel);
}

// BSET, BCLR: direct ($14, $15) or indexed ($1C, $1D).
template <bool kY, uint8_t kOp>
WB_INLINE void Core::bitSetClear() {
  uint16_t ea = (kOp & 0x08) ? eaIndexed(IX) : fetch8();
  uint8_t mask = fetch8();
  uint8_t m = read8(ea, 3);
  m = (kOp & 1) ? uint8_t(m & ~mask) : uint8_t(m | mask);
  write8(ea, move8(ccr, m));
}

WB_INLINE void Core::step() {
  if (WB_UNLIKELY(uintptr_t(ip) > limit)) resync();
  execute<false>(fetch8());
}

// Page 1, and with kY page 2, which is page 1 with Y in place of X for
// the opcodes it defines.
template <bool kY>
WB_INLINE void Core::execute(uint8_t op) {
  switch (op) {
    // ---- row $0x
    case 0x01:
      spend(CYCLES(0x01));
      break;
    case 0x02: {
      spend(CYCLES(0x02));
      uint16_t dd = d();
      idiv(ccr, dd, x);
      setD(dd);
      break;
    }
    case 0x03: {
      spend(CYCLES(0x03));
      uint16_t dd = d();
      fdiv(ccr, dd, x);
      setD(dd);
      break;
    }
    case 0x04:
      spend(CYCLES(0x04));
      setD(lsr16(ccr, d()));
      break;
    case 0x05:
      spend(CYCLES(0x05));
      setD(asl16(ccr, d()));
      break;
    case 0x06:
      spend(CYCLES(0x06));
      setCcr(a);
      break;
    case 0x07:
      spend(CYCLES(0x07));
      a = ccr;
      break;
    case 0x08:
      spend(CYCLES(0x08));
      ++IX;
      ccr = (ccr & ~Z) | (IX == 0 ? Z : 0);
      break;
    case 0x09:
      spend(CYCLES(0x09));
      --IX;
      ccr = (ccr & ~Z) | (IX == 0 ? Z : 0);
      break;
    case 0x0A:
      spend(CYCLES(0x0A));
      ccr &= ~V;
      break;
    case 0x0B:
      spend(CYCLES(0x0B));
      ccr |= V;
      break;
    case 0x0C:
      spend(CYCLES(0x0C));
      ccr &= ~C;
      break;
    case 0x0D:
      spend(CYCLES(0x0D));
      ccr |= C;
      break;
    case 0x0E:
      spend(CYCLES(0x0E));
      ccr &= ~Ccr::I;
      attention();
      break;
    case 0x0F:
      spend(CYCLES(0x0F));
      ccr |= Ccr::I;
      break;

    // ---- row $1x
    case 0x10:
      spend(CYCLES(0x10));
      a = sub8(ccr, a, b, 0);
      break;
    case 0x11:
      spend(CYCLES(0x11));
      sub8(ccr, a, b, 0);
      break;
    // (each opcode its own case, so that op need not live on)
    case 0x12:
      spend(CYCLES(0x12));
      bitBranch<kY, 0x12>();
      break;
    case 0x13:
      spend(CYCLES(0x13));
      bitBranch<kY, 0x13>();
      break;
    case 0x1E:
      spend(CYCLES(0x1E));
      bitBranch<kY, 0x1E>();
      break;
    case 0x1F:
      spend(CYCLES(0x1F));
      bitBranch<kY, 0x1F>();
      break;
    case 0x14:
      spend(CYCLES(0x14));
      bitSetClear<kY, 0x14>();
      break;
    case 0x15:
      spend(CYCLES(0x15));
      bitSetClear<kY, 0x15>();
      break;
    case 0x1C:
      spend(CYCLES(0x1C));
      bitSetClear<kY, 0x1C>();
      break;
    case 0x1D:
      spend(CYCLES(0x1D));
      bitSetClear<kY, 0x1D>();
      break;
    case 0x16:
      spend(CYCLES(0x16));
      b = move8(ccr, a);
      break;
    case 0x17:
      spend(CYCLES(0x17));
      a = move8(ccr, b);
      break;
    case 0x18:
      spend(CYCLES(0x18));
      if constexpr (!kY) {
        uint8_t op2 = fetch8();
        if (kOpcodeTable[kPage2][op2].mode == AddressMode::Illegal) {
          spend(kOpcodeCycles[kPage2][op2]);
          trap(uint16_t(pc() - 2));
        } else {
          execute<true>(op2);
        }
      }
      break;
    case 0x19:
      spend(CYCLES(0x19));
      a = daa(ccr, a);
      break;
    case 0x1A:
      spend(CYCLES(0x1A));
      if constexpr (!kY) stepPage3();
      break;
    case 0x1B:
      spend(CYCLES(0x1B));
      a = add8(ccr, a, b, 0);
      break;

      // ---- branches
      BRANCH(0x20)
      BRANCH(0x21)
      BRANCH(0x22)
      BRANCH(0x23)
      BRANCH(0x24)
      BRANCH(0x25)
      BRANCH(0x26)
      BRANCH(0x27)
      BRANCH(0x28)
      BRANCH(0x29)
      BRANCH(0x2A)
      BRANCH(0x2B)
      BRANCH(0x2C)
      BRANCH(0x2D)
      BRANCH(0x2E)
      BRANCH(0x2F)

    // ---- row $3x
    case 0x30:
      spend(CYCLES(0x30));
      IX = uint16_t(sp + 1);
      break;
    case 0x31:
      spend(CYCLES(0x31));
      ++sp;
      break;
    case 0x32:
      spend(CYCLES(0x32));
      a = pull8();
      break;
    case 0x33:
      spend(CYCLES(0x33));
      b = pull8();
      break;
    case 0x34:
      spend(CYCLES(0x34));
      if (!stackRefused(uint16_t(sp - 1), LENGTH(0x34))) --sp;
      break;
    case 0x35: {
      spend(CYCLES(0x35));
      uint16_t top = uint16_t(IX - 1);
      if (!stackRefused(top, LENGTH(0x35))) sp = top;
      break;
    }
    case 0x36:
      spend(CYCLES(0x36));
      if (!stackRefused(uint16_t(sp - 1), LENGTH(0x36))) push8(a);
      break;
    case 0x37:
      spend(CYCLES(0x37));
      if (!stackRefused(uint16_t(sp - 1), LENGTH(0x37))) push8(b);
      break;
    case 0x38:
      spend(CYCLES(0x38));
      IX = pull16();
      break;
    case 0x39:
      spend(CYCLES(0x39));
      setPc(pull16());
      break;
    case 0x3A:
      spend(CYCLES(0x3A));
      IX = uint16_t(IX + b);
      break;
    case 0x3B: {
      spend(CYCLES(0x3B));
      uint8_t c = pull8();
      b = pull8();
      a = pull8();
      x = pull16();
      y = pull16();
      setPc(pull16());
      setCcr(c);
      break;
    }
    case 0x3C:
      spend(CYCLES(0x3C));
      if (!stackRefused(uint16_t(sp - 2), LENGTH(0x3C))) push16(IX);
      break;
    case 0x3D:
      spend(CYCLES(0x3D));
      setD(mul(ccr, a, b));
      break;
    case 0x3E:
      spend(CYCLES(0x3E));
      if (stackRefused(uint16_t(sp - 9), LENGTH(0x3E))) break;
      stackRegisters(pc());
      cpu.state = CpuRunState::Waiting;
      attention();
      break;
    case 0x3F:
      spend(CYCLES(0x3F));
      if (stackRefused(uint16_t(sp - 9), LENGTH(0x3F))) break;
      stackRegisters(pc());
      ccr |= Ccr::I;
      setPc(vector(kVectorSwi));
      break;

      // ---- read-modify-write
      RMW(0x0, neg8)
      RMW(0x3, com8)
      RMW(0x4, lsr8)
      RMW(0x6, ror8)
      RMW(0x7, asr8)
      RMW(0x8, asl8)
      RMW(0x9, rol8)
      RMW(0xA, dec8)
      RMW(0xC, inc8)
    case 0x4D:
      spend(CYCLES(0x4D));
      tst8(ccr, a);
      break;
    case 0x5D:
      spend(CYCLES(0x5D));
      tst8(ccr, b);
      break;
    case 0x6D:
      spend(CYCLES(0x6D));
      tst8(ccr, read8(eaIndexed(IX)));
      break;
    case 0x7D:
      spend(CYCLES(0x7D));
      tst8(ccr, read8(fetch16()));
      break;
    case 0x6E:
      spend(CYCLES(0x6E));
      setPc(eaIndexed(IX));
      break;
    case 0x7E:
      spend(CYCLES(0x7E));
      setPc(fetch16());
      break;
    case 0x4F:
      spend(CYCLES(0x4F));
      a = clr8(ccr, a);
      break;
    case 0x5F:
      spend(CYCLES(0x5F));
      b = clr8(ccr, b);
      break;
    case 0x6F:
      spend(CYCLES(0x6F));
      write8(eaIndexed(IX), clr8(ccr, 0));
      break;
    case 0x7F:
      spend(CYCLES(0x7F));
      write8(fetch16(), clr8(ccr, 0));
      break;

      // ---- accumulator A, D, X, S
      ALU8(0x80, a = sub8(ccr, a, m, 0))
      ALU8(0x81, sub8(ccr, a, m, 0))
      ALU8(0x82, a = sub8(ccr, a, m, ccr & C))
      ALU16(0x83, setD(sub16(ccr, d(), m)))
      ALU8(0x84, a = move8(ccr, a & m))
      ALU8(0x85, move8(ccr, a & m))
      ALU8(0x86, a = move8(ccr, m))
      MEMORY3(0x87, write8(ea, move8(ccr, a)))
      ALU8(0x88, a = move8(ccr, a ^ m))
      ALU8(0x89, a = add8(ccr, a, m, ccr & C))
      ALU8(0x8A, a = move8(ccr, a | m))
      ALU8(0x8B, a = add8(ccr, a, m, 0))
      ALU16(0x8C, sub16(ccr, IX, m))
    case 0x8D: {
      spend(CYCLES(0x8D));
      int8_t rel = int8_t(fetch8());
      if (stackRefused(uint16_t(sp - 2), LENGTH(0x8D))) break;
      uint16_t ret = pc();
      push16(ret);
      setPc(uint16_t(ret + rel));
      break;
    }
      MEMORY3(0x8D, if (stackRefused(uint16_t(sp - 2), kLength)) break;
              push16(pc()); setPc(ea))
      ALU16(0x8E, if (!stackRefused(m, kLength)) sp = move16(ccr, m))
    case 0x8F: {
      spend(CYCLES(0x8F));
      uint16_t t = d();
      setD(IX);
      IX = t;
      break;
    }
      MEMORY3(0x8F, write16(ea, move16(ccr, sp)))

      // ---- accumulator B, D, X
      ALU8(0xC0, b = sub8(ccr, b, m, 0))
      ALU8(0xC1, sub8(ccr, b, m, 0))
      ALU8(0xC2, b = sub8(ccr, b, m, ccr & C))
      ALU16(0xC3, setD(add16(ccr, d(), m)))
      ALU8(0xC4, b = move8(ccr, b & m))
      ALU8(0xC5, move8(ccr, b & m))
      ALU8(0xC6, b = move8(ccr, m))
      MEMORY3(0xC7, write8(ea, move8(ccr, b)))
      ALU8(0xC8, b = move8(ccr, b ^ m))
      ALU8(0xC9, b = add8(ccr, b, m, ccr & C))
      ALU8(0xCA, b = move8(ccr, b | m))
      ALU8(0xCB, b = add8(ccr, b, m, 0))
      ALU16(0xCC, setD(move16(ccr, m)))
    case 0xCD:
      spend(CYCLES(0xCD));
      if constexpr (!kY) stepPage4();
      break;
      MEMORY3(0xCD, write16(ea, move16(ccr, d())))
      ALU16(0xCE, IX = move16(ccr, m))
    case 0xCF:
      spend(CYCLES(0xCF));
      if (!(ccr & Ccr::S)) {
        cpu.state = CpuRunState::Stopped;
        attention();
      }
      break;
      MEMORY3(0xCF, write16(ea, move16(ccr, IX)))

    default:  // illegal opcodes, TEST included (page 2: not reached)
      spend(kTrapCycles);
      trap(uint16_t(pc() - (kY ? 2 : 1)));
      break;
  }
}

// Page 3 ($1A): CPD; CPY, LDY, STY indexed by X.
WB_INLINE void Core::stepPage3() {
  uint8_t op = fetch8();
  spend(kOpcodeCycles[kPage3][op]);
  switch (op) {
    case 0x83:
      sub16(ccr, d(), fetch16());
      break;
    case 0x93:
      sub16(ccr, d(), read16(fetch8()));
      break;
    case 0xA3:
      sub16(ccr, d(), read16(eaIndexed(x)));
      break;
    case 0xB3:
      sub16(ccr, d(), read16(fetch16()));
      break;
    case 0xAC:
      sub16(ccr, y, read16(eaIndexed(x)));
      break;
    case 0xEE:
      y = move16(ccr, read16(eaIndexed(x)));
      break;
    case 0xEF:
      write16(eaIndexed(x), move16(ccr, y));
      break;
    default:
      trap(uint16_t(pc() - 2));
      break;
  }
}

// Page 4 ($CD): CPD, CPX, LDX, STX indexed by Y.
WB_INLINE void Core::stepPage4() {
  uint8_t op = fetch8();
  spend(kOpcodeCycles[kPage4][op]);
  switch (op) {
    case 0xA3:
      sub16(ccr, d(), read16(eaIndexed(y)));
      break;
    case 0xAC:
      sub16(ccr, x, read16(eaIndexed(y)));
      break;
    case 0xEE:
      x = move16(ccr, read16(eaIndexed(y)));
      break;
    case 0xEF:
      write16(eaIndexed(y), move16(ccr, x));
      break;
    default:
      trap(uint16_t(pc() - 2));
      break;
  }
}

// The run loop: the requests are looked at only when something may have
// changed them (Core::check), so a plain instruction costs its fetch,
// its dispatch and its work.
WB_INLINE void run(Cpu& cpu, uint64_t until, bool single) {
  if (!single && cpu.cycles >= until) return;
  uint8_t fetchBuffer[kMaxLength] = {};
  Core core(cpu, fetchBuffer);
  core.until = until;
  cpu.leaveRun = false;
  for (;;) {
    if (WB_UNLIKELY(core.budget <= 0)) {
      if (!core.check) break;
      core.check = false;
      Core::Event e = core.service(single);
      if (e == Core::Event::Idle) break;
      if (e == Core::Event::Took && single) break;
      core.arm();
      continue;
    }
    core.step();
    // (a refused instruction's trap is still taken in this step)
    if (single && WB_LIKELY(core.refused < 0)) break;
  }
  cpu.leaveRun = false;
  core.save();
}

}  // namespace

void resetCpu(Cpu& cpu, uint16_t vector) {
  cpu.ccr = Ccr::S | Ccr::X | Ccr::I;
  cpu.stackOverflow = false;
  cpu.state = CpuRunState::Running;
  cpu.leaveRun = false;
  uint16_t addr = uint16_t((cpu.vectorPage << 8) | (vector & 0xFF));
  uint8_t hi = cpuRead(cpu, addr);
  cpu.pc = uint16_t((hi << 8) | cpuRead(cpu, uint16_t(addr + 1)));
}

int stepCpu(Cpu& cpu) {
  uint64_t before = cpu.cycles;
  run(cpu, before + 1, true);
  return int(cpu.cycles - before);
}

void runCpuUntil(Cpu& cpu, uint64_t until) { run(cpu, until, false); }

uint8_t cpuRead(Cpu& cpu, uint16_t addr) {
  const uint8_t* page = cpu.bus.readPage[addr >> 8];
  if (page) return page[addr & 0xFF];
  return cpu.bus.read ? cpu.bus.read(cpu.bus.ctx, addr) : 0xFF;
}

void cpuWrite(Cpu& cpu, uint16_t addr, uint8_t value) {
  uint8_t* page = cpu.bus.writePage[addr >> 8];
  if (page)
    page[addr & 0xFF] = value;
  else if (cpu.bus.write)
    cpu.bus.write(cpu.bus.ctx, addr, value);
}
