// Any bytes are code to the core: random memory, with some pages seen by
// the board and requests coming and going, runs without harm and keeps
// time the same whether stepped or run in slices.
#include <gtest/gtest.h>

#include <random>

#include "cpu_fixture.h"

namespace {

void fillRandom(RamCpu& r, uint32_t seed) {
  std::mt19937 rng(seed);
  for (uint8_t& byte : r.ram) byte = uint8_t(rng());
  for (int page : {0x00, 0x10, 0x7F, 0xB6, 0xFF}) r.watchPage(uint8_t(page));
  r.cpu.pc = uint16_t(rng());
  r.cpu.sp = uint16_t(rng());
  r.cpu.x = uint16_t(rng());
  r.cpu.y = uint16_t(rng());
  r.cpu.ccr = uint8_t(rng());
  r.cpu.stopDelay = 4;
}

TEST(CpuRandomCode, RunsWithoutHarmAndSteppingAgreesWithRunning) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    RamCpu stepped, sliced;
    fillRandom(stepped, seed);
    fillRandom(sliced, seed);
    std::mt19937 events(seed * 7919u);
    for (int slice = 0; slice < 40; ++slice) {
      bool irq = events() % 4 == 0, xirq = events() % 8 == 0;
      stepped.cpu.irqPending = sliced.cpu.irqPending = irq;
      stepped.cpu.xirqPending = sliced.cpu.xirqPending = xirq;
      uint64_t until = sliced.cpu.cycles + 1 + events() % 300;
      runCpuUntil(sliced.cpu, until);
      // Step to the same time; a stopped core that nothing wakes stands
      // still (stepCpu takes no cycles).
      while (stepped.cpu.cycles < sliced.cpu.cycles)
        if (stepCpu(stepped.cpu) == 0) break;
      ASSERT_EQ(stepped.cpu.cycles, sliced.cpu.cycles);
      ASSERT_EQ(stepped.cpu.pc, sliced.cpu.pc);
      ASSERT_EQ(stepped.cpu.sp, sliced.cpu.sp);
      ASSERT_EQ(stepped.cpu.a, sliced.cpu.a);
      ASSERT_EQ(stepped.cpu.ccr, sliced.cpu.ccr);
      ASSERT_EQ(stepped.cpu.state, sliced.cpu.state);
      ASSERT_EQ(stepped.ram, sliced.ram);
    }
  }
}

}  // namespace
