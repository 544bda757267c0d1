// The line at bit level: frames at the sender's rate, sampled at the
// receiver's, with the garbling of mismatched rates that a real line
// shows.
#include "board/serial_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// E cycles per bit with an 8 MHz crystal (E = 2 MHz).
constexpr double kHost1200 = 2e6 * 96 / 115200;  // the PC at divisor 96
constexpr double kHost9600 = 2e6 * 12 / 115200;  // divisor 12
constexpr double kSci1200 = 16 * 13 * 8;         // BAUD $33
constexpr double kSci9600 = 16 * 13;             // BAUD $30

UartReceiver receiverAt(double bitTime) {
  UartReceiver rx;
  rx.rtPeriod = bitTime / 16;
  return rx;
}

std::vector<ReceivedCharacter> receiveAll(LineWire& w, UartReceiver& rx,
                                          double until) {
  std::vector<ReceivedCharacter> got;
  ReceivedCharacter c;
  while (receiveCharacter(rx, w, until, c)) got.push_back(c);
  return got;
}

TEST(SerialLine, MatchedRatesCarryEveryByteIntactAndOnTime) {
  LineWire w;
  for (int v = 0; v < 256; ++v) sendCharacter(w, 0, kHost1200, v, 8);
  // Back to back: each frame starts where the one before ended.
  EXPECT_NEAR(w.freeAt, 256 * 10 * kHost1200, 1e-3);
  UartReceiver rx = receiverAt(kSci1200);
  auto got = receiveAll(w, rx, w.freeAt + 100000);
  ASSERT_EQ(got.size(), 256u);
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(got[v].data, v);
    EXPECT_FALSE(got[v].framingError);
    EXPECT_FALSE(got[v].noise);
    // Complete at RT10 of the stop bit: 9 bits and 9/16 after the start.
    double start = v * 10 * kHost1200;
    EXPECT_NEAR(got[v].time, start + 153 * kSci1200 / 16, kSci1200 / 16);
  }
}

TEST(SerialLine, NothingIsReceivedBeforeItsStopBitIsSampled) {
  LineWire w;
  sendCharacter(w, 1000, kHost9600, 0x5A, 8);
  UartReceiver rx = receiverAt(kSci9600);
  double done = nextReceiveTime(rx, w);
  ReceivedCharacter c;
  EXPECT_FALSE(receiveCharacter(rx, w, done - 1, c));
  EXPECT_TRUE(receiveCharacter(rx, w, done, c));
  EXPECT_EQ(c.data, 0x5A);
  EXPECT_EQ(nextReceiveTime(rx, w), kNever);
}

struct Garble {
  double sendBit, receiveBit;
  uint8_t sent;
  uint16_t arrives;
};

TEST(SerialLine, MismatchedRatesGarbleAsOnARealLine) {
  const Garble cases[] = {
      {kHost1200, kSci9600, 0xFF, 0x80},         // the bootstrap loader's sync
      {kHost9600, kHost1200, 0x00, 0xFF},        // the boot block's answer
      {kHost1200, kSci1200 * 1.02, 0xA5, 0xA5},  // 2 % off still works
  };
  for (const Garble& g : cases) {
    LineWire w;
    sendCharacter(w, 0, g.sendBit, g.sent, 8);
    UartReceiver rx = receiverAt(g.receiveBit);
    auto got = receiveAll(w, rx, 1e9);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].data, g.arrives) << std::hex << int(g.sent);
  }
}

TEST(SerialLine, AReceiverSixPercentFastTakesTheLastDataBitForStop) {
  LineWire w;
  sendCharacter(w, 0, kHost1200, 0x00, 8);
  UartReceiver rx = receiverAt(kHost1200 * 0.94);
  auto got = receiveAll(w, rx, 1e9);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].framingError);
}

TEST(SerialLine, ABreakArrivesAsZeroWithFramingErrorOnce) {
  LineWire w;
  double end = sendBreak(w, 0, kHost9600, 30);  // three frames of space
  sendCharacter(w, end + kHost9600, kHost9600, 0x41, 8);  // after a mark
  UartReceiver rx = receiverAt(kHost9600);
  auto got = receiveAll(w, rx, 1e9);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].data, 0);
  EXPECT_TRUE(got[0].framingError);
  // The receiver waits for mark before it takes the next start bit.
  EXPECT_EQ(got[1].data, 0x41);
  EXPECT_FALSE(got[1].framingError);
}

TEST(SerialLine, AShortGlitchIsNoStartBit) {
  LineWire w;
  // One sixteenth of a bit of space: rejected at RT3/RT5/RT7.
  LineFrame glitch{1000, kHost9600 / 16, 0, 1};
  w.frames.push_back(glitch);
  w.freeAt = frameEnd(glitch);
  sendCharacter(w, 5000, kHost9600, 0x33, 8);
  UartReceiver rx = receiverAt(kHost9600);
  auto got = receiveAll(w, rx, 1e9);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, 0x33);
}

TEST(SerialLine, NineDataBits) {
  LineWire w;
  sendCharacter(w, 0, kSci9600, 0x1C3, 9);
  UartReceiver rx = receiverAt(kSci9600);
  rx.dataBits = 9;
  auto got = receiveAll(w, rx, 1e9);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, 0x1C3);
}

TEST(SerialLine, AReceiverThatIsOffSkipsAFrameUnderWay) {
  LineWire w;
  sendCharacter(w, 0, kHost1200, 0x00, 8);
  UartReceiver rx = receiverAt(kHost1200);
  ignoreLine(rx, w, 3 * kHost1200);  // switched on inside the frame
  sendCharacter(w, 0, kHost1200, 0x77, 8);
  auto got = receiveAll(w, rx, 1e9);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].data, 0x77);
}

}  // namespace
