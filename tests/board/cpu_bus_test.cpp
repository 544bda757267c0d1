// The core as the board sees it: accesses through the callbacks at their
// cycles, code fetched from the board's pages, requests and mapping
// changes made inside a callback, instructions across page boundaries.
#include <gtest/gtest.h>

#include "cpu_fixture.h"

namespace {

TEST(CpuBus, AccessesReachTheBoardAtTheirCycles) {
  struct Expect {
    const char* name;
    std::initializer_list<uint8_t> code;
    std::vector<BusAccess> accesses;
  };
  const Expect cases[] = {
      {"LDAA ext, last of 4 cycles",
       {0xB6, 0x10, 0x02},
       {{false, 0x1002, 0, 103}}},
      {"STAA ext", {0xB7, 0x10, 0x03}, {{true, 0x1003, 0, 103}}},
      {"LDAA ind,X in plain RAM: unseen", {0xA6, 0x02}, {}},
      {"LDD ext, last two of 5",
       {0xFC, 0x10, 0x04},
       {{false, 0x1004, 0, 103}, {false, 0x1005, 0, 104}}},
      {"STD ext",
       {0xFD, 0x10, 0x04},
       {{true, 0x1004, 0, 103}, {true, 0x1005, 0, 104}}},
      {"INC ext reads, then writes last",
       {0x7C, 0x10, 0x05},
       {{false, 0x1005, 0, 103}, {true, 0x1005, 1, 105}}},
      {"BSET ind,Y",
       {0x18, 0x1C, 0x00, 0x01},
       {{false, 0x1000, 0, 105}, {true, 0x1000, 1, 107}}},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(e.name);
    std::vector<BusAccess> got = [&] {
      RamCpu r;
      r.watchPage(0x10);
      r.cpu.x = 0;
      r.cpu.y = 0x1000;
      r.cpu.cycles = 100;
      r.runOne(0xC000, e.code);
      return r.accesses;
    }();
    ASSERT_EQ(got.size(), e.accesses.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].write, e.accesses[i].write) << i;
      EXPECT_EQ(got[i].addr, e.accesses[i].addr) << i;
      EXPECT_EQ(got[i].value, e.accesses[i].value) << i;
      EXPECT_EQ(got[i].cycle, e.accesses[i].cycle) << i;
    }
  }
}

TEST(CpuBus, CodeInABoardPageIsFetchedByteByByteOnlyOnce) {
  RamCpu r;
  r.watchPage(0x20);
  r.poke(0x2000, {0x86, 0x42, 0xCE, 0x12, 0x34, 0x18, 0x08, 0x20, 0xF7});
  r.cpu.pc = 0x2000;
  r.cpu.cycles = 0;
  EXPECT_EQ(stepCpu(r.cpu), 2);  // LDAA #$42
  EXPECT_EQ(r.cpu.a, 0x42);
  ASSERT_EQ(r.accesses.size(), 2u);
  EXPECT_EQ(r.accesses[0].addr, 0x2000);
  EXPECT_EQ(r.accesses[1].addr, 0x2001);
  r.accesses.clear();
  runCpuUntil(r.cpu, 2 + 3 + 4);  // LDX #$1234, INY
  EXPECT_EQ(r.cpu.x, 0x1234);
  EXPECT_EQ(r.cpu.y, 1);
  EXPECT_EQ(r.accesses.size(), 5u);
  r.accesses.clear();
  stepCpu(r.cpu);  // BRA back to $2000
  EXPECT_EQ(r.cpu.pc, 0x2000);
  EXPECT_EQ(r.accesses.size(), 2u);
  // A branch to itself is fetched again each time.
  r.poke(0x2000, {0x20, 0xFE});
  r.accesses.clear();
  runCpuUntil(r.cpu, r.cpu.cycles + 3 * 3);
  EXPECT_EQ(r.cpu.pc, 0x2000);
  EXPECT_EQ(r.accesses.size(), 3u * 2);
}

TEST(CpuBus, InstructionsAndBranchesAcrossPageBoundaries) {
  RamCpu r;
  // LDX #$1234 split over $C0FF/$C100, then LDY #$5678 at $C102, then
  // BRA back over the boundary to $C0F0: LDAA #$77.
  r.poke(0xC0FE, {0x01, 0xCE, 0x12, 0x34, 0x18, 0xCE, 0x56, 0x78, 0x20, 0xE8});
  r.poke(0xC0F0, {0x86, 0x77});
  r.cpu.pc = 0xC0FE;
  runCpuUntil(r.cpu, 2 + 3 + 4 + 3 + 2);
  EXPECT_EQ(r.cpu.x, 0x1234);
  EXPECT_EQ(r.cpu.y, 0x5678);
  EXPECT_EQ(r.cpu.a, 0x77);
  EXPECT_EQ(r.cpu.pc, 0xC0F2);
  // Code running off $FFFF wraps to $0000.
  RamCpu w;
  w.poke(0xFFFE, {0x86, 0x55});
  w.poke(0x0000, {0xC6, 0x66});
  w.cpu.pc = 0xFFFE;
  runCpuUntil(w.cpu, 4);
  EXPECT_EQ(w.cpu.a, 0x55);
  EXPECT_EQ(w.cpu.b, 0x66);
  EXPECT_EQ(w.cpu.pc, 0x0002);
}

TEST(CpuBus, RequestRaisedInACallbackIsTakenAfterThatInstruction) {
  RamCpu r;
  r.watchPage(0x10);
  r.poke16(0xFFF2, 0x3000);
  r.cpu.ccr = 0;
  r.onWrite = [&](uint16_t, uint8_t) { r.cpu.irqPending = true; };
  // STAA $1000 then NOPs.
  r.poke(0xC000, {0xB7, 0x10, 0x00, 0x01, 0x01, 0x01});
  r.cpu.pc = 0xC000;
  runCpuUntil(r.cpu, 100);
  // Interrupt right after the store: the handler ($3000, all zeros:
  // TEST traps) has run from $3000 on, the stacked PC is $C003.
  EXPECT_EQ(r.peek16(0x01FE), 0xC003);
}

TEST(CpuBus, LeaveRunReturnsAfterTheInstruction) {
  RamCpu r;
  r.watchPage(0x10);
  r.onWrite = [&](uint16_t, uint8_t) { r.cpu.leaveRun = true; };
  r.poke(0xC000, {0x01, 0xB7, 0x10, 0x00, 0x01, 0x01});
  r.cpu.pc = 0xC000;
  runCpuUntil(r.cpu, 1000);
  EXPECT_EQ(r.cpu.pc, 0xC004);
  EXPECT_EQ(r.cpu.cycles, 2u + 4);
  EXPECT_FALSE(r.cpu.leaveRun);
  runCpuUntil(r.cpu, 10);
  EXPECT_EQ(r.cpu.pc, 0xC006);
}

TEST(CpuBus, PagesChangedInACallbackTakeEffectAtTheNextInstruction) {
  RamCpu r;
  std::vector<uint8_t> rom(256, 0x01);
  rom[0x04] = 0x86;  // LDAA #$99 in the other mapping of page $C0
  rom[0x05] = 0x99;
  r.watchPage(0x10);
  r.onWrite = [&](uint16_t, uint8_t) { r.cpu.bus.readPage[0xC0] = rom.data(); };
  r.poke(0xC000, {0x01, 0xB7, 0x10, 0x00, 0x86, 0x11});
  r.cpu.pc = 0xC000;
  runCpuUntil(r.cpu, 2 + 4 + 2);
  EXPECT_EQ(r.cpu.a, 0x99);
}

TEST(CpuBus, StoresIntoTheCodeAheadAreExecuted) {
  RamCpu r;
  // STAA $C004 rewrites the operand of the LDAB that follows.
  r.poke(0xC000, {0x86, 0x5A, 0xB7, 0xC0, 0x06, 0xC6, 0x00});
  r.cpu.pc = 0xC000;
  runCpuUntil(r.cpu, 2 + 4 + 2);
  EXPECT_EQ(r.cpu.b, 0x5A);
}

TEST(CpuBus, RunFinishesTheInstructionPastItsEnd) {
  RamCpu r;
  r.poke(0xC000, {0x02, 0x01});  // IDIV, NOP
  r.cpu.pc = 0xC000;
  r.cpu.x = 1;
  runCpuUntil(r.cpu, 1);
  EXPECT_EQ(r.cpu.cycles, 41u);
  EXPECT_EQ(r.cpu.pc, 0xC001);
  runCpuUntil(r.cpu, 41);  // nothing left to do
  EXPECT_EQ(r.cpu.cycles, 41u);
}

TEST(CpuBus, StackInABoardPage) {
  RamCpu r;
  r.watchPage(0x01);
  r.cpu.sp = 0x01FF;
  r.runOne(0xC000, {0xBD, 0x20, 0x00});  // JSR $2000
  ASSERT_EQ(r.accesses.size(), 2u);
  EXPECT_EQ(r.accesses[0].addr, 0x01FF);
  EXPECT_EQ(r.accesses[0].value, 0x03);
  EXPECT_EQ(r.accesses[1].addr, 0x01FE);
  EXPECT_EQ(r.accesses[1].value, 0xC0);
  EXPECT_EQ(r.cpu.pc, 0x2000);
}

TEST(CpuBus, UnmappedMemoryReadsFFAndIgnoresWrites) {
  Cpu cpu;
  cpu.pc = 0x1234;
  EXPECT_EQ(cpuRead(cpu, 0x1234), 0xFF);
  cpuWrite(cpu, 0x1234, 0);
  // $FF is STX ext: stores to $FFFF, which nobody takes.
  EXPECT_EQ(stepCpu(cpu), 5);
  EXPECT_EQ(cpu.pc, 0x1237);
}

}  // namespace
