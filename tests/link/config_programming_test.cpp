// CONFIG programming on the simulated board: the value prompt, the
// loader through the bootstrap loader, and the new value after a reset.
#include "link/config_programming.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "link/board_session.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"

namespace {

// A CONFIG loader: its second byte is the value; erases CONFIG, then
// programs it through PPROG with 10 ms for each, and sends the value.
const char* kLoader =
    "        ldab #0x0d\n"
    "        lds #0x03ff\n"
    "        ldx #0x1000\n"
    "        ldaa #0x16\n"
    "        staa 0x3b,x\n"
    "        stab 0x3f,x\n"
    "        ldaa #0x17\n"
    "        staa 0x3b,x\n"
    "        bsr wait\n"
    "        clr 0x3b,x\n"
    "        ldaa #0x02\n"
    "        staa 0x3b,x\n"
    "        stab 0x3f,x\n"
    "        ldaa #0x03\n"
    "        staa 0x3b,x\n"
    "        bsr wait\n"
    "        clr 0x3b,x\n"
    "done:   brclr 0x2e,x,#0x80,done\n"  // the value back to the host
    "        stab 0x2f,x\n"
    "stay:   bra stay\n"
    "wait:   ldy #3000\n"
    "w:      dey\n"
    "        bne w\n"
    "        rts\n";

// With a loader of its own unless our firmware's is named.
struct ConfigRig : MonitorRig {
  explicit ConfigRig(const std::string& loader = "") {
    wb.settings.configFile =
        loader.empty() ? program("CONFIGF1.DCD", kLoader, 0) : loader;
  }
  bool configure(std::initializer_list<std::string_view> keys) {
    type(keys);
    return run(programConfig);
  }
  std::string message(int n) const { return wb.messages.line[n - 1]; }
};

TEST(ConfigProgramming, ValueTakesEffectAfterTheReset) {
  ConfigRig rig;
  ASSERT_TRUE(rig.configure({"\r", "05\r"}));
  EXPECT_EQ(rig.message(2), "Configprogrammierung durchgef\x81hrt");
  EXPECT_EQ(rig.message(4),
            "Der neue Wert $05  wird erst nach einem RESET des Dral g\x81ltig");
  EXPECT_TRUE(rig.shows("Programmiere Configregister mit $05"))
      << rig.screenText();
  EXPECT_EQ(rig.board().ram[1], 0x05);  // the value in the loader's 2nd byte
  pauseMs(serialLink(rig.wb), 100);     // the loader at work
  EXPECT_EQ(rig.board().config, 0x0D);  // not before the reset
  resetSimulatedBoard(serialLink(rig.wb));
  rig.type({"103F\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  EXPECT_TRUE(rig.shows("?103F\n103F:  05\n?Q")) << rig.screenText();
}

TEST(ConfigProgramming, APortThatCannotBeOpenedKeepsItsMessage) {
  ConfigRig rig;
  rig.wb.settings.port = rig.dir + "NOPORT";
  ASSERT_TRUE(rig.configure({"\r", "05\r"}));
  EXPECT_EQ(rig.message(5), "\aConfigprogrammierung nicht m\x94glich");
  EXPECT_EQ(rig.message(6), "  Schnittstelle " + rig.dir +
                                "NOPORT kann nicht ge\x94"
                                "ffnet werden");
}

TEST(ConfigProgramming, OurFirmwaresLoaderWritesTheRegister) {
  std::string loader = std::string(WB_BUILD_DIR) + "/CONFIGF1.DCD";
  ASSERT_TRUE(std::filesystem::exists(loader)) << loader;
  ConfigRig rig(loader);
  ASSERT_TRUE(rig.configure({"\r", "0c\r"}));
  EXPECT_EQ(rig.message(2), "Configprogrammierung durchgef\x81hrt");
  pauseMs(serialLink(rig.wb), 100);
  resetSimulatedBoard(serialLink(rig.wb));
  rig.type({"103F\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  EXPECT_TRUE(rig.shows("?103F\n103F:  0C\n?Q")) << rig.screenText();
}

TEST(ConfigProgramming, ValuesAndRefusals) {
  struct Case {
    const char* text;
    bool valid;
    uint8_t value;
  } cases[] = {{"3f", true, 0x3F}, {"0", true, 0},   {"FF", true, 0xFF},
               {"13F", false, 0},  {"3G", false, 0}, {"", false, 0},
               {" 3", false, 0}};
  for (const Case& c : cases) {
    uint8_t v = 0;
    EXPECT_EQ(configValue(c.text, v), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  ConfigRig rig;
  ASSERT_TRUE(rig.configure({"\r", "13F\r"}));
  EXPECT_EQ(rig.message(3), "\afalsche Wertzuweisung f\x81r CONFIG-Register");
}

TEST(ConfigProgramming, EscAndAMissingLoader) {
  ConfigRig rig;
  ASSERT_TRUE(rig.configure({"x\x1b"}));
  EXPECT_EQ(rig.message(3), "Config-Register wird nicht programmiert");
  rig.wb.settings.configFile = rig.dir + "NONE.DCD";
  ASSERT_TRUE(rig.configure({"\r", "3F\r"}));
  EXPECT_EQ(rig.message(3), "keine Datei " + rig.dir + "NONE.DCD gefunden");
  EXPECT_EQ(rig.message(5), "\aConfigprogrammierung nicht m\x94glich");
}

}  // namespace
