// The Monitor's write bytes on every kind of memory, with our firmware on
// the simulated board: the board keeps up with a whole command line, only
// a write protected 28C256 gets the unlock sequence, and a byte that does
// not read back is reported, never acted on.
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"
#include "support/runtime_system.h"

namespace {

// On an EEPROM board the runtime system (with its top page) lies in the
// 28C256 already (as burnt with S); its first start writes the vectors.
void putSystemIntoEeprom(MonitorRig& rig) {
  RuntimeSystemFiles sys;
  ASSERT_EQ(readRuntimeSystem(rig.wb.settings.monitorFile, sys), "");
  storeRuntimeSystem(rig.board(), sys);
}

TEST(MonitorWrites, ALineOfBytesIsWrittenOnEveryMemoryKind) {
  for (const char* memory : {"RAM", "EEPR256", "EEPR256S"}) {
    MonitorRig rig(memory);
    if (std::string(memory) != "RAM") putSystemIntoEeprom(rig);
    rig.type({"A000:11 22 33 44 55 66 77 88 99 AA BB CC DD EE\r", "A000.A00D\r",
              "A000Z\r", "Q\r"});
    ASSERT_TRUE(rig.run(runMonitor)) << memory << "\n" << rig.screenText();
    EXPECT_TRUE(
        rig.shows("?A000.A00D\nA000:  11 22 33 44 55 66 77 88 99 AA "
                  "BB CC DD EE\n?A000Z\n"))
        << memory << "\n"
        << rig.screenText();
    EXPECT_FALSE(rig.shows("nicht beschrieben")) << memory;
    EXPECT_EQ(rig.wb.messages.line[2], "") << memory;
    EXPECT_EQ(rig.board().ext[0x200D], 0xEE) << memory;
  }
}

TEST(MonitorWrites, ByteThatDoesNotReadBackIsReportedAndNothingElseHappens) {
  MonitorRig rig;
  rig.store(0xD555, {0x12});
  rig.store(0xAAAA, {0x34});
  rig.type({"1025:C0 C0 C0\r", "7000:33\r", "B600:5A\r", "A000:77\r", "A000\r",
            "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  // TFLG2 reads its flags, not what was written; nothing answers at $7000;
  // the internal EEPROM takes no plain write.
  EXPECT_TRUE(rig.shows("?1025:C0 C0 C0\n\n$1025 nicht beschrieben: liest $"))
      << rig.screenText();
  EXPECT_TRUE(rig.shows("\n\n$7000 nicht beschrieben: liest $FF statt $33\n?"))
      << rig.screenText();
  EXPECT_TRUE(rig.shows("\n\n$B600 nicht beschrieben: liest $FF statt $5A\n?"))
      << rig.screenText();
  // The line stays in step, and no unlock sequence went to $D555/$AAAA.
  EXPECT_TRUE(rig.shows("?A000\nA000:  77\n?Q")) << rig.screenText();
  EXPECT_EQ(rig.board().ext[0x5555], 0x12);
  EXPECT_EQ(rig.board().ext[0x2AAA], 0x34);
  EXPECT_EQ(rig.wb.messages.line[2], "");
}

}  // namespace
