// The start-up of a RAM board whose runtime system uses its top page
// (SYS6811H.DCD beside it): `workbench run` on the simulated board with a
// scratch pair, every way the top page can be missing or misplaced, and a
// runtime system without a top page that starts as before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "firmware/firmware_rig.h"
#include "link/runtime_top_pair.h"
#include "monitor/monitor.h"
#include "monitor/monitor_rig.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace {

using toptest::kCallTopSource;
using toptest::kTopSource;

CommandOutput runIn(const std::string& dir, const std::string& system,
                    const std::string& program) {
  std::ofstream(dir + "DRALINFO.DTX")
      << "PORT=SIM\r\nMEMORY=RAM\r\nMONITOR=" << system << "\r\n";
  std::string code = toptest::assembleFile(dir, "PROG", program);
  return runCommandLine(std::string(WB_BUILD_DIR) + "/workbench --config " +
                        dir + "DRALINFO.DTX run " + code + " </dev/null");
}

TEST(RuntimeTopStartUp, TheTopPageArrivesOrTheStartUpSaysWhy) {
  const std::string misplaced = "liegt nicht bei $FE00-$FFBD";
  struct Case {
    const char* what;
    const char* top;  // the top page's source, null: no SYS6811H.DCD
    int code;
    std::string out;  // the output, or a message it holds
  } cases[] = {
      {"the pair", kTopSource, 0, "TOP\n"},
      {"no top page", nullptr, 1, "keine Monitordatei "},
      {"at $A000", " ORG $A000\n RTS\n", 1, misplaced},
      {"at $FFA0, its record past $FFFF", " ORG $FFA0\n RTS\n", 1, misplaced},
      {"past $FFBD", " ORG $FE00\n DS 446\n RTS\n", 1, misplaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch("wb_top_", ScratchDir::ShortName{});
    std::string dir = scratch.path.string() + "/";
    std::string system = toptest::systemFile(dir, 0xFE00);
    if (c.top) toptest::assembleFile(dir, "SYS6811H", c.top);
    CommandOutput r = runIn(dir, system, kCallTopSource);
    EXPECT_EQ(r.code, c.code) << r.out;
    if (c.code == 0) {
      EXPECT_EQ(r.out, c.out);
    } else {
      EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
      EXPECT_NE(r.out.find(dir + "SYS6811H.DCD"), std::string::npos) << r.out;
    }
  }
}

TEST(RuntimeTopStartUp, ASystemWithoutATopPageNeedsNoTopPageFile) {
  ScratchDir scratch("wb_top_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  CommandOutput r = runIn(dir, toptest::systemFile(dir, 0), kHalloSource);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, "HALLO\n");
}

// The start-up of the Monitor (menu key M) puts the top page in place
// before the system: the Monitor shows its bytes.
TEST(RuntimeTopStartUp, TheMonitorsStartUpLoadsTheTopPage) {
  MonitorRig rig;
  rig.wb.settings.monitorFile = toptest::makePair(rig.dir);
  rig.type({"FE00\r", "FFBD\r", "Q\r"});
  ASSERT_TRUE(rig.run(runMonitor)) << rig.screenText();
  EXPECT_TRUE(rig.shows("?FE00\nFE00:  CE")) << rig.screenText();
  EXPECT_TRUE(rig.shows("?FFBD\nFFBD:  5A")) << rig.screenText();
}

}  // namespace
