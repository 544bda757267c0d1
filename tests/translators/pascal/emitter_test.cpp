// The emitter's operations on their own: the pending push and the
// stack-space and address sequences.
#include "translators/pascal/emitter.h"

#include <gtest/gtest.h>

#include <functional>

#include "support.h"

namespace {
std::string emitted(const std::function<void(CodeGen&)>& f,
                    bool settleAtEnd = true) {
  CodeGen g;
  newImage(g.image);
  g.loc = g.image.start = 0xA000;
  f(g);
  if (settleAtEnd) settle(g);
  return hexBytes(imageBytes(g.image));
}
}  // namespace

TEST(PascalEmitter, Sequences) {
  struct Case {
    const char* what;
    std::function<void(CodeGen&)> f;
    const char* bytes;
  } cases[] = {
      {"release 2 with a push pending",
       [](CodeGen& g) {
         pushX(g);
         release(g, 2);
       },
       ""},
      {"release 4 with a push pending",
       [](CodeGen& g) {
         pushX(g);
         release(g, 4);
       },
       "38"},
      {"release 3", [](CodeGen& g) { release(g, 3); }, "32 38"},
      {"release 200", [](CodeGen& g) { release(g, 200); }, "30 C6 C8 3A 35"},
      {"release 300", [](CodeGen& g) { release(g, 300); },
       "30 8F C3 01 2C 8F 35"},
      {"reserve 3", [](CodeGen& g) { reserve(g, 3); }, "36 3C"},
      {"reserve 21", [](CodeGen& g) { reserve(g, 21); },
       "30 8F 83 00 15 8F 35"},
      {"variable address, offset 0",
       [](CodeGen& g) { variableAddress(g, 0, 0); }, "FE 00 7E 3C"},
      {"variable address, offset 3",
       [](CodeGen& g) { variableAddress(g, 0, 3); }, "FC 00 7E C3 00 03 8F 3C"},
      {"reference address, slot 2",
       [](CodeGen& g) { referenceAddress(g, 2, 4); },
       "FC 00 7A C3 00 04 8F EE 00 3C"},
      {"control value, far byte",
       [](CodeGen& g) { loadControlValue(g, 1, 300, true); },
       "FC 00 7C C3 01 2C 8F A6 00"},
      {"control value, word",
       [](CodeGen& g) { loadControlValue(g, 0, 6, false); }, "FE 00 7E EC 06"},
      {"link frame 3", [](CodeGen& g) { linkFrame(g, 3); },
       "18 FE 00 78 30 FF 00 78 18 3C"},
      {"leave routine", [](CodeGen& g) { leaveRoutine(g, 1, 6, false); },
       "FE 00 7C 09 09 09 09 35 18 38 38 FF 00 7C 30 C6 06 3A 35 18 6E 00"},
      {"leave a STRING function",
       [](CodeGen& g) { leaveRoutine(g, 1, 6, true); },
       "FE 00 7C 09 09 09 09 35 18 38 38 FF 00 7C 30 C6 06 3A 35 BD 80 ED 18 "
       "6E 00"},
      {"push real 1.0",
       [](CodeGen& g) { pushRealConstant(g, realToTarget(1.0)); },
       "CE 00 01 3C CE 40 00 3C"},
      {"empty set", [](CodeGen& g) { pushEmptySet(g); },
       "C6 10 CE 00 00 3C 5A 26 FC"},
      {"load 1",
       [](CodeGen& g) {
         pushX(g);
         load(g, 1);
       },
       "A6 00 36"},
      {"load 2",
       [](CodeGen& g) {
         pushX(g);
         load(g, 2);
       },
       "EE 00 3C"},
      {"load 32", [](CodeGen& g) { load(g, 32); }, "C6 20 BD 80 3C"},
      {"load 300", [](CodeGen& g) { load(g, 300); }, "CE 01 2C 3C BD 80 3F"},
      {"store string", [](CodeGen& g) { storeString(g); },
       "CE 00 14 3C BD 80 99"},
      {"store 4", [](CodeGen& g) { store(g, 4); }, "C6 04 BD 80 42"},
      {"integer add, right pending",
       [](CodeGen& g) {
         pushX(g);
         integerAdd(g);
       },
       "8F 30 E3 00 ED 00"},
      {"integer negate",
       [](CodeGen& g) {
         pushX(g);
         integerNegate(g);
       },
       "8F 43 53 8F 08 3C"},
      {"set equality", [](CodeGen& g) { setEquality(g, false); },
       "CE 00 20 3C BD 80 48 26 03 4F 20 02 86 01 36"},
  };
  for (const Case& c : cases) EXPECT_EQ(emitted(c.f), c.bytes) << c.what;
}

TEST(PascalEmitter, ReserveFourLeavesOnePushPending) {
  CodeGen g;
  newImage(g.image);
  reserve(g, 4);
  EXPECT_TRUE(g.pending);
  EXPECT_EQ(hexBytes(imageBytes(g.image)), "3C");
}

TEST(PascalEmitter, StringLiteralAddresses) {
  EXPECT_EQ(emitted([](CodeGen& g) { pushStringLiteral(g, "Hallo"); }),
            "CE A0 0A 3C BD 80 96 7E A0 10 05 48 61 6C 6C 6F");
}

TEST(PascalEmitter, ReserveForAnUnknownSizeMarksItsOperand) {
  CodeGen g;
  newImage(g.image);
  g.loc = 0xA000;
  pushX(g);
  CodePosition p;
  reserve(g, 0xFFFF, &p);
  EXPECT_EQ(hexBytes(imageBytes(g.image)), "3C 30 8F 83 FF FF 8F 35");
  EXPECT_EQ(p.offset, 4u);
}

TEST(PascalEmitter, RuntimeEntriesFollowTheBase) {
  CodeGen g;
  newImage(g.image);
  g.runtime = 0x9000;
  callRuntime(g, 92);
  EXPECT_EQ(hexBytes(imageBytes(g.image)), "BD 91 14");
}
