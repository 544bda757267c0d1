// The core's stack guard: every instruction that lowers SP is refused at
// the crossing of the limit, through the illegal-opcode trap at its first
// byte; nothing else is.
#include <gtest/gtest.h>

#include <vector>

#include "board/cpu_fixture.h"

namespace {

constexpr uint16_t kCode = 0x2000;
constexpr uint16_t kTrapHandler = 0x3000;
constexpr uint16_t kLimit = 0x0300;

struct GuardCase {
  const char* name;
  std::vector<uint8_t> bytes;
  uint16_t sp;  // before the instruction
  bool refused;
};

// One instruction at kCode with SP and X = Y = $0301 (TXS and TYS go to
// $0300, at the limit) unless said otherwise.
RamCpu& runGuarded(RamCpu& r, const GuardCase& c) {
  r.poke16(0xFFF8, kTrapHandler);
  r.poke16(0xFFF6, 0x3100);  // SWI
  r.poke16(0x0400, 0x02FF);  // LDS $0400 / LDS 0,X loads this
  r.cpu.sp = c.sp;
  r.cpu.x = 0x0301;
  r.cpu.y = 0x0301;
  r.cpu.ccr = 0;
  r.cpu.stackLimit = kLimit;
  for (size_t i = 0; i < c.bytes.size(); ++i)
    r.ram[static_cast<uint16_t>(kCode + i)] = c.bytes[i];
  r.cpu.pc = kCode;
  stepCpu(r.cpu);
  return r;
}

TEST(CpuStackGuard, RefusesEveryInstructionThatCrossesTheLimit) {
  const GuardCase cases[] = {
      {"PSHA", {0x36}, 0x0300, true},
      {"PSHB", {0x37}, 0x0300, true},
      {"PSHX", {0x3C}, 0x0301, true},
      {"PSHY", {0x18, 0x3C}, 0x0301, true},
      {"DES", {0x34}, 0x0300, true},
      {"BSR", {0x8D, 0x10}, 0x0301, true},
      {"JSR direct", {0x9D, 0x40}, 0x0301, true},
      {"JSR ext", {0xBD, 0x40, 0x00}, 0x0301, true},
      {"JSR ,X", {0xAD, 0x00}, 0x0301, true},
      {"JSR ,Y", {0x18, 0xAD, 0x00}, 0x0301, true},
      {"SWI", {0x3F}, 0x0308, true},
      {"WAI", {0x3E}, 0x0308, true},
      {"LDS #", {0x8E, 0x02, 0xFF}, 0x03FF, true},
      {"LDS ext", {0xBE, 0x04, 0x00}, 0x03FF, true},
      {"LDS ,Y", {0x18, 0xAE, 0xFF}, 0x03FF, true},  // loads from $0400
      {"TXS", {0x35}, 0x03FF, false},                // to $0300: at the limit
      // The last byte that may still be taken.
      {"PSHA to the limit", {0x36}, 0x0301, false},
      {"PSHX to the limit", {0x3C}, 0x0302, false},
      {"SWI to the limit", {0x3F}, 0x0309, false},
      // Code that already runs below the limit (a trap handler) goes on.
      {"PSHA below", {0x36}, 0x02FF, false},
      {"JSR below", {0xBD, 0x40, 0x00}, 0x0200, false},
      // Raising SP is never refused.
      {"INS", {0x31}, 0x0300, false},
      {"PULA", {0x32}, 0x02FF, false},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    RamCpu r;
    runGuarded(r, c);
    EXPECT_EQ(r.cpu.stackOverflow, c.refused);
    if (c.refused) {
      // The trap's frame holds the instruction's own address and the
      // registers before it.
      EXPECT_EQ(r.cpu.pc, kTrapHandler);
      EXPECT_EQ(r.cpu.sp, static_cast<uint16_t>(c.sp - 9));
      EXPECT_EQ(r.peek16(static_cast<uint16_t>(c.sp - 1)), kCode);
    } else {
      EXPECT_NE(r.cpu.pc, kTrapHandler);
    }
  }
}

TEST(CpuStackGuard, NoLimitNoGuardAndResetClearsTheFlag) {
  RamCpu r;
  runGuarded(r, {"PSHA", {0x36}, 0x0300, true});
  ASSERT_TRUE(r.cpu.stackOverflow);
  r.poke16(0xFFFE, kCode);
  resetCpu(r.cpu);
  EXPECT_FALSE(r.cpu.stackOverflow);
  // Limit 0: the guard is off, a push at $0000 wraps as on the chip.
  r.cpu.stackLimit = 0;
  r.cpu.sp = 0x0000;
  r.cpu.pc = kCode;
  stepCpu(r.cpu);
  EXPECT_FALSE(r.cpu.stackOverflow);
  EXPECT_EQ(r.cpu.sp, 0xFFFF);
}

}  // namespace
