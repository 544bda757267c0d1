// The emitter's watch over the internal EEPROM ($B600-$B7FF): code that
// would reach into it is an error in the text, code that ends before it,
// starts after it or runs on past $FFFF is not.
#include <gtest/gtest.h>

#include "translators/basic/compiler.h"

namespace {

enum class Piece { run5, call, ldy, byte };

struct Case {
  uint16_t loc;
  Piece piece;
  bool fits;
};

TEST(BasicEmitter, CodeMayNotReachIntoTheEeprom) {
  const Case cases[] = {
      {0xB5FB, Piece::run5, true},  {0xB5FC, Piece::run5, false},
      {0xB5FD, Piece::call, true},  {0xB5FE, Piece::call, false},
      {0xB5FE, Piece::ldy, true},   {0xB5FF, Piece::ldy, false},
      {0xB5FF, Piece::byte, true},  {0xB600, Piece::byte, false},
      {0xB7FF, Piece::byte, false}, {0xB800, Piece::run5, true},
      {0xFFFE, Piece::run5, true},  {0xFFFF, Piece::call, true},
  };
  for (const Case& c : cases) {
    BasicCompiler b;
    startReading(b.sc.r, prepareSourceText(""));
    newImage(b.code.image);
    b.code.loc = c.loc;
    switch (c.piece) {
      case Piece::run5:
        emitCode(b, {Op::TSX, Op::LDD_IDX, 0x02, Op::ABX, Op::PSHX});
        break;
      case Piece::call:
        callEntry(b, Rt::Mul);
        break;
      case Piece::ldy:  // prebyte and opcode
        emitOp(b, Op::LDY_IMM);
        break;
      case Piece::byte:
        emit(b, 0x01);
        break;
    }
    EXPECT_EQ(ok(b.sc), c.fits) << std::hex << c.loc;
    EXPECT_EQ(b.sc.r.errorBlock.line[5],
              c.fits ? "" : "Code im EEPROM-Bereich $B600..$B7FF");
  }
}

}  // namespace
