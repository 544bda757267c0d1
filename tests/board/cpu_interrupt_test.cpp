// Interrupt entry and return, the masks and priorities of XIRQ and IRQ,
// WAI, STOP, the vector page and reset.
#include <gtest/gtest.h>

#include "cpu_fixture.h"

namespace {

constexpr uint16_t kIrqHandler = 0x3000, kXirqHandler = 0x3100;

struct InterruptCpu : RamCpu {
  InterruptCpu() {
    poke16(0xFFF2, kIrqHandler);
    poke16(0xFFF4, kXirqHandler);
    ram[kIrqHandler] = 0x3B;   // RTI
    ram[kXirqHandler] = 0x3B;  // RTI
    cpu.a = 0x11;
    cpu.b = 0x22;
    cpu.x = 0x3344;
    cpu.y = 0x5566;
    cpu.pc = 0xC000;
    cpu.sp = 0x01F0;
    for (int i = 0; i < 16; ++i) ram[0xC000 + i] = 0x01;  // NOPs
  }
  // The nine bytes an interrupt stacks below `sp`, in stacking order.
  void expectStacked(uint16_t sp, uint16_t pc, uint8_t ccr) {
    EXPECT_EQ(ram[sp], pc & 0xFF);  // PCL
    EXPECT_EQ(ram[sp - 1], pc >> 8);
    EXPECT_EQ(ram[sp - 2], 0x66);  // IYL
    EXPECT_EQ(ram[sp - 3], 0x55);
    EXPECT_EQ(ram[sp - 4], 0x44);  // IXL
    EXPECT_EQ(ram[sp - 5], 0x33);
    EXPECT_EQ(ram[sp - 6], 0x11);  // A
    EXPECT_EQ(ram[sp - 7], 0x22);  // B
    EXPECT_EQ(ram[sp - 8], ccr);
  }
};

TEST(CpuInterrupts, IrqStacksEverythingMasksAndReturns) {
  InterruptCpu r;
  r.cpu.ccr = 0x01;
  r.cpu.irqPending = true;
  EXPECT_EQ(stepCpu(r.cpu), 14);
  EXPECT_EQ(r.cpu.pc, kIrqHandler);
  EXPECT_EQ(r.cpu.sp, 0x01F0 - 9);
  EXPECT_EQ(r.cpu.ccr, 0x11);  // I set, X untouched
  r.expectStacked(0x01F0, 0xC000, 0x01);
  // Still asserted, but masked now: the handler runs.
  EXPECT_EQ(stepCpu(r.cpu), 12);  // RTI
  EXPECT_EQ(r.cpu.pc, 0xC000);
  EXPECT_EQ(r.cpu.sp, 0x01F0);
  EXPECT_EQ(r.cpu.ccr, 0x01);
  r.cpu.irqPending = false;
  EXPECT_EQ(stepCpu(r.cpu), 2);
  EXPECT_EQ(r.cpu.pc, 0xC001);
}

TEST(CpuInterrupts, IrqWaitsForTheIMaskAndASource) {
  InterruptCpu r;
  r.cpu.ccr = Ccr::I;
  r.cpu.irqPending = true;
  EXPECT_EQ(stepCpu(r.cpu), 2);
  EXPECT_EQ(r.cpu.pc, 0xC001);
  // irqVector finds no source after all.
  r.cpu.ccr = 0;
  r.irqSource = 0;
  EXPECT_EQ(stepCpu(r.cpu), 2);
  EXPECT_EQ(r.cpu.pc, 0xC002);
}

TEST(CpuInterrupts, CliLetsAPendingIrqInAfterIt) {
  InterruptCpu r;
  r.ram[0xC000] = 0x0E;  // CLI
  r.cpu.ccr = Ccr::I;
  r.cpu.irqPending = true;
  r.cpu.cycles = 1000;
  runCpuUntil(r.cpu, 1003);
  EXPECT_EQ(r.cpu.cycles, 1000u + 2 + 14);
  EXPECT_EQ(r.cpu.pc, kIrqHandler);
  r.expectStacked(0x01F0, 0xC001, 0x00);
}

TEST(CpuInterrupts, XirqComesBeforeIrqAndSetsXAndI) {
  InterruptCpu r;
  r.cpu.ccr = 0;
  r.cpu.irqPending = r.cpu.xirqPending = true;
  EXPECT_EQ(stepCpu(r.cpu), 14);
  EXPECT_EQ(r.cpu.pc, kXirqHandler);
  EXPECT_EQ(r.cpu.ccr, Ccr::X | Ccr::I);
  r.expectStacked(0x01F0, 0xC000, 0x00);
  // The handler's RTI brings back X and I clear; both requests are still
  // there, so XIRQ comes again.
  EXPECT_EQ(stepCpu(r.cpu), 12);
  EXPECT_EQ(r.cpu.ccr, 0);
  EXPECT_EQ(stepCpu(r.cpu), 14);
  EXPECT_EQ(r.cpu.pc, kXirqHandler);
}

TEST(CpuInterrupts, XMaskHoldsXirqButNotIrq) {
  InterruptCpu r;
  r.cpu.ccr = Ccr::X;
  r.cpu.irqPending = r.cpu.xirqPending = true;
  EXPECT_EQ(stepCpu(r.cpu), 14);
  EXPECT_EQ(r.cpu.pc, kIrqHandler);
  EXPECT_EQ(r.cpu.ccr, Ccr::X | Ccr::I);
}

TEST(CpuInterrupts, SwiIgnoresTheMasks) {
  InterruptCpu r;
  r.poke16(0xFFF6, 0x3200);
  r.ram[0xC000] = 0x3F;
  r.cpu.ccr = Ccr::X | Ccr::I;
  EXPECT_EQ(stepCpu(r.cpu), 14);
  EXPECT_EQ(r.cpu.pc, 0x3200);
  r.expectStacked(0x01F0, 0xC001, Ccr::X | Ccr::I);
}

TEST(CpuInterrupts, WaiStacksThenTheInterruptVectorsWithoutStackingAgain) {
  InterruptCpu r;
  r.ram[0xC000] = 0x3E;  // WAI
  r.cpu.ccr = 0;
  EXPECT_EQ(stepCpu(r.cpu), 14);
  EXPECT_EQ(r.cpu.state, CpuRunState::Waiting);
  EXPECT_EQ(r.cpu.sp, 0x01F0 - 9);
  r.expectStacked(0x01F0, 0xC001, 0x00);
  // Waiting: time passes, nothing runs.
  EXPECT_EQ(stepCpu(r.cpu), 1);
  uint64_t t = r.cpu.cycles;
  runCpuUntil(r.cpu, t + 500);
  EXPECT_EQ(r.cpu.cycles, t + 500);
  EXPECT_EQ(r.cpu.state, CpuRunState::Waiting);
  EXPECT_EQ(r.cpu.pc, 0xC001);

  r.cpu.irqPending = true;
  EXPECT_EQ(stepCpu(r.cpu), 2);
  EXPECT_EQ(r.cpu.state, CpuRunState::Running);
  EXPECT_EQ(r.cpu.pc, kIrqHandler);
  EXPECT_EQ(r.cpu.sp, 0x01F0 - 9);
  EXPECT_EQ(r.cpu.ccr, Ccr::I);
  r.cpu.irqPending = false;
  stepCpu(r.cpu);  // RTI
  EXPECT_EQ(r.cpu.pc, 0xC001);
  EXPECT_EQ(r.cpu.sp, 0x01F0);
}

TEST(CpuInterrupts, WaiWithIrqMaskedWakesOnlyForXirq) {
  InterruptCpu r;
  r.ram[0xC000] = 0x3E;
  r.cpu.ccr = Ccr::I;
  stepCpu(r.cpu);
  r.cpu.irqPending = true;
  runCpuUntil(r.cpu, r.cpu.cycles + 100);
  EXPECT_EQ(r.cpu.state, CpuRunState::Waiting);
  r.cpu.xirqPending = true;
  uint64_t t = r.cpu.cycles;
  runCpuUntil(r.cpu, t + 1);
  EXPECT_EQ(r.cpu.state, CpuRunState::Running);
  EXPECT_EQ(r.cpu.pc, kXirqHandler);
  EXPECT_EQ(r.cpu.cycles, t + 2);
  EXPECT_EQ(r.cpu.ccr, Ccr::X | Ccr::I);
}

TEST(CpuInterrupts, StopHaltsTheClockUntilXirqOrAnOpenIrq) {
  InterruptCpu r;
  r.ram[0xC000] = 0xCF;  // STOP
  r.cpu.ccr = Ccr::X | Ccr::I;
  EXPECT_EQ(stepCpu(r.cpu), 2);
  EXPECT_EQ(r.cpu.state, CpuRunState::Stopped);
  uint64_t t = r.cpu.cycles;
  runCpuUntil(r.cpu, t + 1000);
  EXPECT_EQ(r.cpu.cycles, t);  // the clock stands
  EXPECT_EQ(stepCpu(r.cpu), 0);
  r.cpu.irqPending = true;  // masked: no wake-up
  runCpuUntil(r.cpu, t + 1000);
  EXPECT_EQ(r.cpu.state, CpuRunState::Stopped);
  EXPECT_EQ(r.cpu.cycles, t);

  // XIRQ while X is set: the clock starts again, execution goes on after
  // STOP without any stacking.
  r.cpu.irqPending = false;
  r.cpu.xirqPending = true;
  r.cpu.stopDelay = 4064;
  EXPECT_EQ(stepCpu(r.cpu), 4064);
  EXPECT_EQ(r.cpu.state, CpuRunState::Running);
  EXPECT_EQ(r.cpu.pc, 0xC001);
  EXPECT_EQ(r.cpu.sp, 0x01F0);
}

TEST(CpuInterrupts, StopEndsWithTheOpenInterrupt) {
  for (bool xirq : {false, true}) {
    SCOPED_TRACE(xirq ? "XIRQ" : "IRQ");
    InterruptCpu r;
    r.ram[0xC000] = 0xCF;
    r.cpu.ccr = 0;
    r.cpu.stopDelay = 4;
    stepCpu(r.cpu);
    (xirq ? r.cpu.xirqPending : r.cpu.irqPending) = true;
    EXPECT_EQ(stepCpu(r.cpu), 4 + 14);
    EXPECT_EQ(r.cpu.pc, xirq ? kXirqHandler : kIrqHandler);
    r.expectStacked(0x01F0, 0xC001, 0x00);
  }
}

TEST(CpuInterrupts, VectorsComeFromTheVectorPage) {
  InterruptCpu r;
  r.poke16(0xBFF2, 0x2000);
  r.poke16(0xBFF8, 0x2100);
  r.poke16(0xBFFE, 0x2200);
  r.cpu.vectorPage = 0xBF;
  r.cpu.ccr = 0;
  r.cpu.irqPending = true;
  stepCpu(r.cpu);
  EXPECT_EQ(r.cpu.pc, 0x2000);
  r.cpu.irqPending = false;
  r.ram[0x2000] = 0x41;  // illegal
  stepCpu(r.cpu);
  EXPECT_EQ(r.cpu.pc, 0x2100);
  resetCpu(r.cpu);
  EXPECT_EQ(r.cpu.pc, 0x2200);
}

TEST(CpuInterrupts, ResetStartsFromTheVectorWithTheMasksSet) {
  InterruptCpu r;
  r.poke16(0xFFFE, 0xE000);
  r.poke16(0xFFFA, 0xE100);
  r.ram[0xC000] = 0xCF;
  r.cpu.ccr = 0;
  stepCpu(r.cpu);
  ASSERT_EQ(r.cpu.state, CpuRunState::Stopped);
  resetCpu(r.cpu);
  EXPECT_EQ(r.cpu.state, CpuRunState::Running);
  EXPECT_EQ(r.cpu.pc, 0xE000);
  EXPECT_EQ(r.cpu.ccr, Ccr::S | Ccr::X | Ccr::I);
  resetCpu(r.cpu, 0xFFFA);  // COP
  EXPECT_EQ(r.cpu.pc, 0xE100);
}

}  // namespace
