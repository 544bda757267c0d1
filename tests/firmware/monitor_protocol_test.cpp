// The monitor's command protocol on the board: memory, registers, move,
// compare and run.
#include "firmware/firmware_rig.h"
#include "link/board_session.h"

namespace {

void writeBytes(FirmwareRig& rig, uint16_t at, std::vector<uint8_t> bytes) {
  sendSetAddress(serialLink(rig.wb), at);
  sendByte(serialLink(rig.wb), 0x01);
  sendByte(serialLink(rig.wb), static_cast<uint8_t>(bytes.size()));
  for (uint8_t b : bytes) sendByte(serialLink(rig.wb), b);
}

std::vector<uint8_t> readBytes(FirmwareRig& rig, uint16_t at, int n) {
  sendSetAddress(serialLink(rig.wb), at);
  sendByte(serialLink(rig.wb), 0x02);
  sendByte(serialLink(rig.wb), static_cast<uint8_t>(n));
  std::vector<uint8_t> v;
  for (int i = 0; i < n; ++i) v.push_back(rig.get());
  return v;
}

TEST(MonitorProtocol, MemoryRegistersMoveAndCompare) {
  FirmwareRig rig;
  rig.boot();
  writeBytes(rig, 0xB000, {1, 2, 3, 4, 5});
  EXPECT_EQ(readBytes(rig, 0xB000, 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  // The pointer advances with every byte.
  sendByte(serialLink(rig.wb), 0x02);
  sendByte(serialLink(rig.wb), 0x01);
  EXPECT_EQ(rig.get(), peek(rig.board(), 0xB005));

  // Set registers, read them back; the pointer becomes the PC.
  sendByte(serialLink(rig.wb), 0x03);
  for (uint16_t w : {0x1122, 0x3344, 0x5566, 0x0300})
    sendWord(serialLink(rig.wb), w);
  sendByte(serialLink(rig.wb), 0xD1);
  Regs r = readRegs(rig);
  EXPECT_EQ(r.d, 0x1122);
  EXPECT_EQ(r.x, 0x3344);
  EXPECT_EQ(r.y, 0x5566);
  EXPECT_EQ(r.s, 0x0300);
  EXPECT_EQ(r.ccr, 0xD1);

  // Move $B000-$B004 to $B002 (overlapping, upwards), then $00.
  sendSetAddress(serialLink(rig.wb), 0xB000);
  sendByte(serialLink(rig.wb), 0x07);
  sendWord(serialLink(rig.wb), 0xB004);
  sendWord(serialLink(rig.wb), 0xB002);
  EXPECT_EQ(rig.get(), 0x00);
  EXPECT_EQ(readBytes(rig, 0xB000, 7),
            (std::vector<uint8_t>{1, 2, 1, 2, 3, 4, 5}));
  // And downwards.
  sendSetAddress(serialLink(rig.wb), 0xB002);
  sendByte(serialLink(rig.wb), 0x07);
  sendWord(serialLink(rig.wb), 0xB006);
  sendWord(serialLink(rig.wb), 0xB000);
  EXPECT_EQ(rig.get(), 0x00);
  EXPECT_EQ(readBytes(rig, 0xB000, 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

  // Compare $B000-$B004 with $B010-: two differences, the second one
  // stopped by the host.
  writeBytes(rig, 0xB010, {1, 9, 3, 8, 5});
  sendSetAddress(serialLink(rig.wb), 0xB000);
  sendByte(serialLink(rig.wb), 0x08);
  sendWord(serialLink(rig.wb), 0xB004);
  sendWord(serialLink(rig.wb), 0xB010);
  EXPECT_EQ(rig.get(), 0x01);
  sendByte(serialLink(rig.wb), 0x01);
  EXPECT_EQ(rig.getWord(), 0xB001);
  EXPECT_EQ(rig.get(), 2);
  EXPECT_EQ(rig.getWord(), 0xB011);
  EXPECT_EQ(rig.get(), 9);
  EXPECT_EQ(rig.get(), 0x01);
  sendByte(serialLink(rig.wb), 0x00);
  EXPECT_EQ(rig.get(), 0x00);
  EXPECT_TRUE(rig.quiet(20));
}

TEST(MonitorProtocol, RunFromThePointerWithTheUserRegisters) {
  FirmwareRig rig;
  rig.boot();
  // TAB; PSHB; JSR entry 11; RTS: writes the A register it was given.
  writeBytes(rig, 0xB100, {0x16, 0x37, 0xBD, 0x80, 0x21, 0x39});
  sendByte(serialLink(rig.wb), 0x03);
  for (uint16_t w : {0x4100, 0, 0, 0x03FF}) sendWord(serialLink(rig.wb), w);
  sendByte(serialLink(rig.wb), 0xC0);
  sendSetAddress(serialLink(rig.wb), 0xB100);
  sendByte(serialLink(rig.wb), 0x06);
  uint8_t request = 0xEE;
  EXPECT_EQ(rig.serveText(request), "A");
  EXPECT_EQ(request, 0x00);
}

}  // namespace
