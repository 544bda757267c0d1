// The pieces of code both compilers emit: named instructions of every
// page with their operands, runtime calls and forward jumps.
#include "translators/common/emit_primitives.h"

#include <gtest/gtest.h>

#include "support/hex_bytes.h"
#include "translators/common/runtime_entries.h"

namespace {

struct Out {
  CodeImage image;
  uint16_t loc = 0xA000;
  Out() { newImage(image); }
  std::string bytes() const { return hexBytes(imageBytes(image)); }
};

TEST(EmitPrimitives, InstructionsOfEveryPageWithTheirOperands) {
  const CodePart code[] = {Op::TSX,     Op::LDY_IMM, 0x12,        0x34,
                           Op::CPD_IDX, 0x00,        Op::LDX_IDY, 0x02,
                           Op::BNE,     0xF8,        Op::TRON};
  Out o;
  emitCode(code, o.image, o.loc);
  EXPECT_EQ(o.bytes(), "30 18 CE 12 34 1A A3 00 CD EE 02 26 F8 87");
  EXPECT_EQ(o.loc, 0xA000 + 14);
}

TEST(EmitPrimitives, CallsAndForwardJumps) {
  Out o;
  emitEntryCall(Rt::LoadString, 0x8000, o.image, o.loc);
  emitEntryCall(Rt::InstallInterrupt, 0xFF00, o.image, o.loc);  // wraps
  CodePosition operand = emitJumpForward(o.image, o.loc);
  emitWord(0x0102, o.image, o.loc);
  patchWord(o.image, o.loc, operand);
  EXPECT_EQ(o.bytes(), "BD 80 96 BD 00 14 7E A0 0B 01 02");
  EXPECT_EQ(operand.offset, 7u);
  EXPECT_EQ(kCallSize + kCallSize + kJumpSize + 2,
            static_cast<int>(o.loc - 0xA000));
}

}  // namespace
