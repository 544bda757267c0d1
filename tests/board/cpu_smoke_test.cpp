#include <gtest/gtest.h>

#include "cpu_fixture.h"

TEST(CpuSmoke, LoopOfLoadsStoresAndCalls) {
  RamCpu r;
  std::vector<uint8_t> code = assemble(R"(
start:  lds  #0x01FF
        ldx  #0x0100
loop:   ldaa 0,x
        adda #3
        staa 0,x
        jsr  sub
        inx
        cpx  #0x0104
        bne  loop
done:   bra  done
sub:    ldy  0x0030
        iny
        sty  0x0030
        rts
)",
                                       0x8000);
  ASSERT_FALSE(code.empty());
  std::copy(code.begin(), code.end(), r.ram.begin() + 0x8000);
  r.cpu.pc = 0x8000;
  ASSERT_TRUE(r.runTo(0x8015));
  EXPECT_EQ(r.ram[0x100], 3);
  EXPECT_EQ(r.ram[0x103], 3);
  EXPECT_EQ(r.peek16(0x30), 4);
  EXPECT_EQ(r.cpu.x, 0x104);
  EXPECT_EQ(r.cpu.sp, 0x01FF);
}
