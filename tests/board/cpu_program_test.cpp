// Whole programs, assembled by m68hc11-as, run on the core and checked by
// their registers, memory and cycle counts (the sums of the reference
// manual's cycles of the instructions they execute).
#include <gtest/gtest.h>

#include <algorithm>

#include "cpu_fixture.h"

namespace {

constexpr uint16_t kOrigin = 0x8000;

// Loads the program at kOrigin, starts it at `start` and runs it until
// it reaches a BRA to itself; returns the cycles that took.
uint64_t runProgram(RamCpu& r, const std::string& source,
                    uint16_t start = kOrigin) {
  std::vector<uint8_t> image = assemble(source, kOrigin);
  EXPECT_FALSE(image.empty());
  std::copy(image.begin(), image.end(), r.ram.begin() + kOrigin);
  r.cpu.pc = start;
  r.cpu.cycles = 0;
  while (r.cpu.cycles < 100000) {
    if (r.ram[r.cpu.pc] == 0x20 && r.ram[uint16_t(r.cpu.pc + 1)] == 0xFE)
      return r.cpu.cycles;
    stepCpu(r.cpu);
  }
  ADD_FAILURE() << "program did not end";
  return 0;
}

TEST(CpuPrograms, DecimalDigitsByIdiv) {
  RamCpu r;
  uint64_t cycles = runProgram(r, R"(
start:  ldd  #12345
        ldy  #0x0105
loop:   ldx  #10
        idiv
        addb #0x30
        dey
        stab 0,y
        xgdx
        cpd  #0
        bne  loop
done:   bra  done
)");
  EXPECT_EQ(std::string(r.ram.begin() + 0x100, r.ram.begin() + 0x105), "12345");
  EXPECT_EQ(r.d(), 0);
  EXPECT_EQ(r.cpu.x, 0x0031);
  EXPECT_EQ(r.cpu.y, 0x0100);
  EXPECT_EQ(r.cpu.ccr & Ccr::Z, Ccr::Z);
  EXPECT_EQ(cycles, 3u + 4 + 5 * (3 + 41 + 2 + 4 + 5 + 3 + 5 + 3));
}

TEST(CpuPrograms, BcdAdditionWithDaa) {
  RamCpu r;
  r.poke(0x10, {0x12, 0x34, 0x56, 0x78});
  r.poke(0x20, {0x09, 0x87, 0x65, 0x43});
  uint64_t cycles = runProgram(r, R"(
start:  ldx  #0x0013
        ldab #4
        clc
loop:   ldaa 0,x
        adca 0x10,x
        daa
        staa 0x20,x
        dex
        decb
        bne  loop
done:   bra  done
)");
  EXPECT_EQ(r.ram[0x30], 0x22);
  EXPECT_EQ(r.ram[0x31], 0x22);
  EXPECT_EQ(r.ram[0x32], 0x22);
  EXPECT_EQ(r.ram[0x33], 0x21);
  EXPECT_EQ(r.cpu.ccr & Ccr::C, 0);
  EXPECT_EQ(r.cpu.x, 0x000F);
  EXPECT_EQ(cycles, 3u + 2 + 2 + 4 * (4 + 4 + 2 + 4 + 3 + 2 + 3));
}

TEST(CpuPrograms, SubroutineCopiesAStringWithXAndY) {
  RamCpu r;
  uint64_t cycles = runProgram(r, R"(
start:  lds  #0x01FF
        ldx  #src
        ldy  #0x0200
        jsr  copy
done:   bra  done
copy:   pshx
cloop:  ldaa 0,x
        staa 0,y
        beq  cend
        inx
        iny
        bra  cloop
cend:   pulx
        rts
src:    .asciz "HC11"
)");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.ram[0x200])), "HC11");
  EXPECT_EQ(r.cpu.y, 0x0204);
  EXPECT_EQ(r.cpu.sp, 0x01FF);
  EXPECT_EQ(r.ram[r.cpu.x], 'H');  // X restored to the source
  EXPECT_EQ(cycles, 3u + 3 + 4 + 6 + 4 + 4 * (4 + 5 + 3 + 3 + 4 + 3) +
                        (4 + 5 + 3) + 5 + 5);
}

TEST(CpuPrograms, SquaresByMulAndBitInstructions) {
  RamCpu r;
  uint64_t cycles = runProgram(r, R"(
start:  ldaa #10
        staa *0x50
        ldd  #0
        std  *0x52
loop:   ldaa *0x50
        tab
        mul
        addd *0x52
        std  *0x52
        dec  0x0050
        bne  loop
        brset *0x53 #0x01 odd
        bra  done
odd:    bset *0x54 #0x80
done:   bra  done
)");
  EXPECT_EQ(r.peek16(0x52), 385);
  EXPECT_EQ(r.ram[0x54], 0x80);
  EXPECT_EQ(cycles, 2u + 3 + 3 + 4 + 10 * (3 + 2 + 10 + 5 + 4 + 6 + 3) + 6 + 6);
}

TEST(CpuPrograms, WaiAndAnInterruptHandlerCount) {
  RamCpu r;
  r.poke16(0xFFF2, kOrigin);  // isr
  std::vector<uint8_t> image = assemble(R"(
isr:    inc  0x0040
        rti
start:  lds  #0x01FF
        ldx  #0
        cli
main:   wai
        inx
        cpx  #3
        bne  main
done:   bra  done
)",
                                        kOrigin);
  ASSERT_FALSE(image.empty());
  std::copy(image.begin(), image.end(), r.ram.begin() + kOrigin);
  r.cpu.pc = kOrigin + 4;
  r.cpu.ccr = Ccr::I;
  for (int i = 0; i < 200 && r.ram[r.cpu.pc] != 0x20; ++i) {
    // The board's source: asserted while the core waits, taken away by
    // the handler (here: once the handler runs).
    r.cpu.irqPending = r.cpu.state == CpuRunState::Waiting;
    stepCpu(r.cpu);
  }
  EXPECT_EQ(r.ram[0x40], 3);
  EXPECT_EQ(r.cpu.x, 3);
  EXPECT_EQ(r.cpu.sp, 0x01FF);
  EXPECT_EQ(r.cpu.ccr & Ccr::I, 0);
}

}  // namespace
