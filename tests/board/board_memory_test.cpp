// Memory map and modes, internal EEPROM and CONFIG programming through
// PPROG, the 28C256 in both kinds, the state file, the A/D converter.
#include <gtest/gtest.h>

#include "board/board_rig.h"
#include "board/board_state_file.h"
#include "support/scratch_dir.h"

namespace {

// Programs (or erases) one EEPROM byte through PPROG: mode word at $0080
// (first latch value, then with EEPGM), address at $0082, datum at
// $0084, and the pulse at $0086 in passes of 6 E cycles.
constexpr const char* kEepromOp =
    "        ldab 0x0080\n"
    "        stab 0x103b\n"  // EELAT (and BYTE/ROW/ERASE)
    "        ldx 0x0082\n"
    "        ldaa 0x0084\n"
    "        staa 0,x\n"  // latch address and datum
    "        ldab 0x0081\n"
    "        stab 0x103b\n"  // EEPGM on
    "        ldx 0x0086\n"
    "dly:    dex\n"
    "        bne dly\n"
    "        clr 0x103b\n"
    "        rts\n";

void eepromOp(BoardRig& rig, uint8_t mode, uint16_t addr, uint8_t data,
              double ms) {
  rig.load(kEepromOp, 0xA000);
  Board& b = *rig.b;
  poke(b, 0x0080, mode);
  poke(b, 0x0081, mode | 1);
  poke(b, 0x0082, addr >> 8);
  poke(b, 0x0083, addr & 0xFF);
  poke(b, 0x0084, data);
  uint16_t passes = static_cast<uint16_t>(ms * 2000 / 6);
  poke(b, 0x0086, passes >> 8);
  poke(b, 0x0087, passes & 0xFF);
  ASSERT_TRUE(rig.call(0xA000));
}

TEST(BoardMemory, BootstrapModeUntilHprioSwitchesToNormalExpanded) {
  BoardOptions o;
  std::vector<uint8_t> rom(256, 0x11);
  rom[0xFE] = 0xBF;  // reset vector in the boot ROM
  rom[0xFF] = 0x40;
  auto b = createBoard(o, rom);
  EXPECT_EQ(b->cpu.pc, 0xBF40);
  EXPECT_TRUE(inSpecialMode(*b));
  EXPECT_FALSE(externalBusOn(*b));
  storeDirect(*b, 0x9000, 0x42);
  EXPECT_EQ(peek(*b, 0x9000), 0xFF);  // single chip: no external bus
  EXPECT_EQ(peek(*b, 0xBF10), 0x11);
  EXPECT_EQ(peek(*b, 0x0010), 0x00);
  poke(*b, 0x103C, 0x25);  // SMOD off, MDA on, the ROM goes
  EXPECT_FALSE(inSpecialMode(*b));
  EXPECT_TRUE(externalBusOn(*b));
  EXPECT_EQ(peek(*b, 0x9000), 0x42);
  EXPECT_EQ(peek(*b, 0xBF10), 0x00);
  EXPECT_EQ(b->cpu.vectorPage, 0xFF);
  poke(*b, 0x103C, 0xE5);  // special mode cannot come back
  EXPECT_EQ(peek(*b, 0x103C) & 0xE0, 0x20);
  // Internal resources win over external memory.
  storeDirect(*b, 0xB600, 0x99);
  EXPECT_EQ(peek(*b, 0xB600), 0x99);
  EXPECT_EQ(b->ext[0xB600 - 0x8000], 0x00);
}

TEST(BoardMemory, EepromByteProgramAndEraseTakeTenMilliseconds) {
  BoardRig rig;
  Board& b = *rig.b;
  EXPECT_EQ(peek(b, 0xB610), 0xFF);
  eepromOp(rig, 0x02, 0xB610, 0x5A, 10.5);  // program
  EXPECT_EQ(peek(b, 0xB610), 0x5A);
  EXPECT_TRUE(b.stateChanged);
  eepromOp(rig, 0x02, 0xB610, 0x0F, 10.5);  // programming only clears bits
  EXPECT_EQ(peek(b, 0xB610), 0x0A);
  eepromOp(rig, 0x02, 0xB611, 0x00, 5);  // too short a pulse
  EXPECT_EQ(peek(b, 0xB611), 0xFF);
  eepromOp(rig, 0x16, 0xB610, 0x00, 10.5);  // byte erase
  EXPECT_EQ(peek(b, 0xB610), 0xFF);
  // A plain write does nothing; reads while EELAT is set give no data.
  storeDirect(b, 0xB620, 0x12);
  poke(b, 0xB620, 0x00);
  EXPECT_EQ(peek(b, 0xB620), 0x12);
  poke(b, 0x103B, 0x02);
  EXPECT_EQ(peek(b, 0xB620), 0xFF);
  poke(b, 0x103B, 0x00);
  // Row and bulk erase.
  for (int i = 0; i < 32; ++i) storeDirect(b, 0xB700 + i, 0);
  eepromOp(rig, 0x0E, 0xB705, 0x00, 10.5);
  EXPECT_EQ(peek(b, 0xB70F), 0xFF);
  EXPECT_EQ(peek(b, 0xB710), 0x00);
  eepromOp(rig, 0x06, 0xB600, 0x00, 10.5);
  EXPECT_EQ(peek(b, 0xB710), 0xFF);
}

TEST(BoardMemory, ConfigTakesEffectAtTheNextReset) {
  BoardRig rig;
  Board& b = *rig.b;
  EXPECT_EQ(peek(b, 0x103F), Config::kDelivered);
  eepromOp(rig, 0x02, 0x103F, 0x09, 10.5);  // clear NOCOP
  EXPECT_EQ(b.configEeprom, 0x09);
  EXPECT_EQ(peek(b, 0x103F), Config::kDelivered);  // still the old one
  poke(b, 0x103F, 0x00);  // a plain write changes nothing
  resetBoard(b);
  EXPECT_EQ(peek(b, 0x103F), 0x09);
  // EEON off: $B600 is external memory after the next reset.
  eepromOp(rig, 0x02, 0x103F, 0x08, 10.5);
  storeDirect(b, 0xB600, 0x77);  // still the EEPROM
  resetBoard(b);
  EXPECT_EQ(peek(b, 0x103F), 0x08);
  EXPECT_EQ(peek(b, 0xB600), 0x00);         // the external RAM below
  eepromOp(rig, 0x16, 0x103F, 0x00, 10.5);  // erase CONFIG
  resetBoard(b);
  EXPECT_EQ(peek(b, 0x103F), Config::kErased & ~Config::ROMON);
}

TEST(BoardMemory, StateFileKeepsEepromConfigAnd28c256) {
  ScratchDir scratch("wb_board_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  std::string path = dir + "BOARDSIM.DAT";
  std::string error;
  {
    BoardRig rig(ExternalMemory::Eepr256);
    rig.b->eeprom[3] = 0x33;
    rig.b->configEeprom = 0x05;
    rig.b->ext[0x1234] = 0x44;
    ASSERT_TRUE(saveBoardState(*rig.b, path, error)) << error;
  }
  {
    BoardRig rig(ExternalMemory::Ram);  // keeps the chip's contents aside
    ASSERT_TRUE(loadBoardState(*rig.b, path, error)) << error;
    EXPECT_EQ(rig.b->eeprom[3], 0x33);
    EXPECT_EQ(rig.b->ext[0x1234], 0x00);
    rig.b->eeprom[4] = 0x34;
    ASSERT_TRUE(saveBoardState(*rig.b, path, error));
  }
  BoardRig rig(ExternalMemory::Eepr256);
  ASSERT_TRUE(loadBoardState(*rig.b, path, error));
  EXPECT_EQ(rig.b->eeprom[4], 0x34);
  EXPECT_EQ(rig.b->configEeprom, 0x05);
  EXPECT_EQ(rig.b->ext[0x1234], 0x44);
  resetBoard(*rig.b);
  EXPECT_EQ(peek(*rig.b, 0x103F), 0x05);
  // A file that is no state file is refused and left alone.
  std::string bad = dir + "BAD.DAT";
  std::ofstream(bad) << "something else";
  EXPECT_FALSE(loadBoardState(*rig.b, bad, error));
  EXPECT_EQ(error, "Zustandsdatei " + bad + " ist keine Board-Zustandsdatei");
  EXPECT_EQ(rig.b->eeprom[4], 0x34);
}

// Writes $A5 to $9000 and polls until it reads back; the cycles the poll
// took land at $0090. It runs in internal RAM, since the chip gives no
// code while it writes.
constexpr const char* kChipWrite =
    "        ldx #0x9000\n"
    "        ldaa #0xa5\n"
    "        staa 0,x\n"
    "        ldy #0\n"
    "p:      iny\n"
    "        ldaa 0,x\n"
    "        cmpa #0xa5\n"
    "        bne p\n"
    "        sty 0x0090\n"
    "        rts\n";

TEST(BoardMemory, Chip28c256WriteCycleAndDataPolling) {
  BoardRig rig(ExternalMemory::Eepr256);
  Board& b = *rig.b;
  rig.load(kChipWrite, 0x0100);
  ASSERT_TRUE(rig.call(0x0100));
  // A pass of the poll takes 4 + 4 + 2 + 3 = 13 E cycles; the cycle is
  // 10 ms after the byte load window of 150 us.
  double ms = rig.word(0x0090) * 13 / 2000.0;
  EXPECT_NEAR(ms, 10.15, 0.05);
  EXPECT_EQ(peek(b, 0x9000), 0xA5);
  EXPECT_TRUE(b.stateChanged);
  // During the cycle: bit 7 inverted, bit 6 toggling; writes ignored.
  poke(b, 0x9001, 0x80);
  rig.idle(400);
  uint8_t r1 = peek(b, 0x9001), r2 = peek(b, 0x9005);
  EXPECT_EQ(r1 & 0x80, 0x00);
  EXPECT_NE(r1 & 0x40, r2 & 0x40);
  poke(b, 0x9002, 0x00);
  rig.idle(25000);
  EXPECT_EQ(peek(b, 0x9001), 0x80);
  EXPECT_EQ(peek(b, 0x9002), 0xFF);
}

TEST(BoardMemory, Chip28c256SoftwareDataProtection) {
  BoardRig rig(ExternalMemory::Eepr256s);
  Board& b = *rig.b;
  poke(b, 0x9000, 0x11);  // unprotected write: ignored
  rig.idle(25000);
  EXPECT_EQ(peek(b, 0x9000), 0xFF);
  // $AA to $5555, $55 to $2AAA, $A0 to $5555 (chip addresses), then data.
  poke(b, 0xD555, 0xAA);
  poke(b, 0xAAAA, 0x55);
  poke(b, 0xD555, 0xA0);
  poke(b, 0x9000, 0x22);
  poke(b, 0x9001, 0x23);
  rig.idle(25000);
  EXPECT_EQ(peek(b, 0x9000), 0x22);
  EXPECT_EQ(peek(b, 0x9001), 0x23);
  EXPECT_EQ(peek(b, 0xD555), 0xFF);  // command bytes are not data
  // Switched off, plain writes work, and $AA to $5555 is data again
  // once no command follows.
  const uint8_t off[6] = {0xAA, 0x55, 0x80, 0xAA, 0x55, 0x20};
  const uint16_t at[6] = {0xD555, 0xAAAA, 0xD555, 0xD555, 0xAAAA, 0xD555};
  for (int i = 0; i < 6; ++i) poke(b, at[i], off[i]);
  rig.idle(25000);
  EXPECT_FALSE(b.chip.protectedWrites);
  poke(b, 0xD555, 0xAA);
  poke(b, 0xD556, 0x01);
  rig.idle(25000);
  EXPECT_EQ(peek(b, 0xD555), 0xAA);
  EXPECT_EQ(peek(b, 0xD556), 0x01);
}

TEST(BoardMemory, AnalogConversionsInFourSteps) {
  BoardRig rig;
  Board& b = *rig.b;
  for (int ch = 0; ch < 8; ++ch) setAnalogInput(b, ch, 0x10 * ch + 1);
  poke(b, 0x1039, 0x80 | peek(b, 0x1039));  // ADPU
  poke(b, 0x1030, 0x03);                    // channel 3, four times
  EXPECT_EQ(peek(b, 0x1030) & 0x80, 0);
  rig.idle(130);
  EXPECT_EQ(peek(b, 0x1030) & 0x80, 0x80);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(peek(b, 0x1031 + i), 0x31);
  poke(b, 0x1030, 0x14);  // MULT: channels 4 to 7
  rig.idle(130);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(peek(b, 0x1031 + i), 0x41 + 0x10 * i);
  setAnalogInput(b, 6, 0xC0);  // port E reads the inputs as logic levels
  EXPECT_EQ(peek(b, 0x100A), 0x40);
}

}  // namespace
