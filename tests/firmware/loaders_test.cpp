// The EEPROM programming blocks and the CONFIG loader on the simulated
// board, driven through the serial port as the host drives them.
#include "firmware/firmware_rig.h"
#include "link/board_session.h"

namespace {

std::vector<uint8_t> fileBytes(FirmwareRig& rig, const std::string& name) {
  CodeImage img;
  EXPECT_TRUE(readCodeFile(img, std::string(WB_BUILD_DIR) + "/" + name,
                           rig.wb.console.screen));
  std::vector<uint8_t> b = imageBytes(img);
  b.resize(img.count);
  return b;
}

// The sync byte and the loader at 1200 baud; true if the last echo is the
// loader's last byte.
bool sendLoader(FirmwareRig& rig, const std::vector<uint8_t>& loader) {
  EXPECT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  pauseMs(serialLink(rig.wb), 18);
  sendByte(serialLink(rig.wb), 0xFF);
  uint8_t last = 0, v;
  for (uint8_t b : loader) {
    sendByte(serialLink(rig.wb), b);
    if (byteWaiting(serialLink(rig.wb)) &&
        receiveByte(serialLink(rig.wb), rig.wb.console, v, 1))
      last = v;
  }
  pauseMs(serialLink(rig.wb), 36);
  while (byteWaiting(serialLink(rig.wb)) &&
         receiveByte(serialLink(rig.wb), rig.wb.console, v, 1))
    last = v;
  return last == loader.back();
}

// The programming block up to its ready byte.
void startBlock(FirmwareRig& rig, const char* file) {
  ASSERT_TRUE(sendLoader(rig, fileBytes(rig, file)));
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kWorkingSpeed,
                       rig.wb.messages));
  EXPECT_EQ(rig.get(1000), 0x99);
}

// One packet; returns the board's answer.
uint8_t sendPacket(FirmwareRig& rig, const std::vector<uint8_t>& code,
                   size_t at) {
  sendByte(serialLink(rig.wb), 0x40);
  for (size_t i = 0; i < 64; ++i)
    sendByte(serialLink(rig.wb), at + i < code.size() ? code[at + i] : 0xFF);
  return rig.get(100);
}

uint8_t sum(const std::vector<uint8_t>& code, size_t at) {
  unsigned s = 0;
  for (size_t i = 0; i < 64; ++i)
    s += at + i < code.size() ? code[at + i] : 0xFF;
  return static_cast<uint8_t>(s);
}

std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
  return v;
}

struct BlockCase {
  const char* name;
  const char* memory;
  const char* file;
  bool protectedChip;
  bool takes;
};

class EepromBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(EepromBlock, WritesPacketsAcrossPagesAndAnswersTheirSums) {
  const BlockCase& c = GetParam();
  FirmwareRig rig(c.memory);
  ASSERT_TRUE(openPort(serialLink(rig.wb), rig.wb.settings, kSlowSpeed,
                       rig.wb.messages));
  rig.board().chip.protectedWrites = c.protectedChip;
  startBlock(rig, c.file);
  // An address that is not at a page start: each packet spans two pages.
  const uint16_t start = 0xA020;
  std::vector<uint8_t> code = pattern(130);
  sendWord(serialLink(rig.wb), start);
  for (size_t at = 0; at < code.size(); at += 64) {
    uint8_t answer = sendPacket(rig, code, at);
    if (!c.takes) {
      EXPECT_NE(answer, sum(code, at));
      return;
    }
    EXPECT_EQ(answer, sum(code, at)) << at;
  }
  // The check: the address behind the last packet.
  sendByte(serialLink(rig.wb), 0x0A);
  EXPECT_EQ(rig.getWord(), start + 3 * 64);
  sendByte(serialLink(rig.wb), 0x00);  // do not start; the command comes back
  EXPECT_EQ(rig.get(100), 0x00);
  pauseMs(serialLink(rig.wb), 20);
  for (size_t i = 0; i < code.size(); ++i)
    ASSERT_EQ(peek(rig.board(), start + i), code[i]) << i;
  // The unlock sequence leaves the protection on.
  EXPECT_EQ(rig.board().chip.protectedWrites,
            std::string(c.file) == "EEPR256S.DCD");
}

INSTANTIATE_TEST_SUITE_P(
    Firmware, EepromBlock,
    ::testing::Values(BlockCase{"Plain", "EEPR256", "EEPR256.DCD", false, true},
                      BlockCase{"ProtectedChip", "EEPR256S", "EEPR256S.DCD",
                                true, true},
                      BlockCase{"ProtectedChipPlainBlock", "EEPR256S",
                                "EEPR256.DCD", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EepromBlock, StartWithTheHostRunsTheProgramThroughTheRuntimeSystem) {
  FirmwareRig rig("EEPR256");
  burnSystem(rig);
  startBlock(rig, "EEPR256.DCD");
  std::vector<uint8_t> code = imageBytes(assembled(kHalloSource));
  sendWord(serialLink(rig.wb), 0xA000);
  for (size_t at = 0; at < 64; at += 64)
    EXPECT_EQ(sendPacket(rig, code, at), sum(code, at));
  sendByte(serialLink(rig.wb), 0xF0);
  EXPECT_EQ(rig.get(100), 0xF0);  // the command as it arrived
  uint8_t request = 0xEE;
  EXPECT_EQ(rig.serveText(request), "HALLO\r\n");
  EXPECT_EQ(request, 0x00);
  // The program is the one a reset starts now.
  EXPECT_EQ(peek(rig.board(), 0xFFBE) << 8 | peek(rig.board(), 0xFFBF), 0xA000);
  rig.board().options.normalModeJumper = true;
  resetBoard(rig.board());
  EXPECT_EQ(rig.serveText(request), "HALLO\r\n");
  EXPECT_EQ(request, 0x00);
}

TEST(ConfigLoader, WritesTheValueInItsSecondByte) {
  FirmwareRig rig;
  std::vector<uint8_t> loader = fileBytes(rig, "CONFIGF1.DCD");
  loader[1] = 0x0B;  // COP on, ROM off, EEPROM on
  ASSERT_TRUE(sendLoader(rig, loader));
  EXPECT_EQ(rig.get(1000), 0x0B);  // done: the value comes back
  EXPECT_EQ(rig.board().configEeprom, 0x0B);
  EXPECT_EQ(rig.board().config, Config::kDelivered);  // from the next reset
}

}  // namespace
