// The installed programs: `cmake --install` of this build into a folder,
// then the programs from there, started in another folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "image/code_image.h"
#include "image/runtime_top.h"
#include "link/runtime_top_pair.h"
#include "platform/screen.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

constexpr const char* kHallo =
    "WRCHR EQU $8000+3*11\n"
    " ORG $A000\n"
    "START LDAA #$48\n"
    " PSHA\n"
    " JSR WRCHR\n"
    " RTS\n";

// `cmake --install` of this build into the prefix.
CommandOutput installInto(const std::string& prefix) {
  return runCommandLine("cmake --install " + std::string(WB_BUILD_DIR) +
                        " --prefix " + prefix + " 2>&1");
}

// A fresh installation of this build in a scratch folder (root/P).
struct Install : ::testing::Test {
  ScratchDir root{"wb_install_"};
  const std::string prefix = (root.path / "P").string();
  void SetUp() override {
    CommandOutput installed = installInto(prefix);
    ASSERT_EQ(installed.code, 0) << installed.out;
  }
};

}  // namespace

TEST_F(Install, TheInstalledWorkbenchRunsAProgramFromAnyFolder) {
  for (const char* f :
       {"bin/workbench", "bin/boardsim", "bin/epromlink", "bin/srecconv",
        "share/dral-light/BOOT6811.DCD", "share/dral-light/SYS6811L.DCD",
        "share/dral-light/CONFIGF1.DCD", "share/dral-light/EEPR256.DCD",
        "share/dral-light/EEPR256S.DCD", "share/dral-light/DRALINFO.DTX"})
    EXPECT_TRUE(fs::exists(root.path / "P" / f)) << f;

  // Started by name from PATH, in a folder of its own.
  fs::create_directory(root.path / "work");
  root.write("work/H.ASM", kHallo);
  auto inWork = [&](const std::string& line) {
    return runCommandLine("cd " + (root.path / "work").string() +
                          " && export PATH=" + prefix + "/bin:$PATH && { " +
                          line + "; } </dev/null 2>&1");
  };
  CommandOutput a = inWork("workbench asm H.ASM");
  EXPECT_EQ(a.code, 0) << a.out;
  CommandOutput r = inWork("workbench run H.DCD");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, "H");  // the installed settings: no message
  CommandOutput e = inWork("printf 'H.ROM\\nH.DCD\\n\\n' | epromlink");
  EXPECT_EQ(e.code, 0) << e.out;
  CommandOutput b = inWork("boardsim --exec H.DCD");
  EXPECT_THAT(b.out, HasSubstr("PC="));

  // A DRALINFO.DTX of the folder comes before the installed one, and
  // --config before both.
  root.write("work/DRALINFO.DTX", "PORT=SIM\r\nFOO=bar\r\n");
  root.write("work/OTHER.DTX", "PORT=SIM\r\nBAZ=bar\r\n");
  CommandOutput local = inWork("workbench run H.DCD");
  EXPECT_EQ(local.code, 0) << local.out;
  EXPECT_THAT(local.out, HasSubstr(" unbekannter Befehl <FOO> in DRALINFO"));
  CommandOutput other = inWork("workbench --config OTHER.DTX run H.DCD");
  EXPECT_THAT(other.out, HasSubstr(" unbekannter Befehl <BAZ> in DRALINFO"));
}

// The installed runtime system comes with its top page if it uses one;
// and a runtime system with a top page, put in place of the installed
// one, is found whole by the installed workbench and epromlink.
TEST_F(Install, TheTopPageIsFoundBesideTheInstalledSystem) {
  const std::string share = prefix + "/share/dral-light/";
  CodeImage system, top;
  ScreenGrid aside;
  ASSERT_TRUE(readCodeFile(system, share + "SYS6811L.DCD", aside));
  if (usesRuntimeTop(system)) {
    ASSERT_TRUE(readCodeFile(top, share + "SYS6811H.DCD", aside));
    EXPECT_TRUE(fitsRuntimeTop(top));
  }

  toptest::makePair(share);
  fs::create_directory(root.path / "work");
  const std::string work = (root.path / "work").string() + "/";
  toptest::assembleFile(work, "CALL", toptest::kCallTopSource);
  CommandOutput r = runCommandLine("cd " + work + " && export PATH=" + prefix +
                                   "/bin:$PATH && { workbench run CALL.DCD; "
                                   "printf 'C.ROM\\nCALL.DCD\\n\\n' | "
                                   "epromlink; } </dev/null 2>&1");
  EXPECT_THAT(r.out, HasSubstr("TOP\nUnter welchem")) << r.out;
  EXPECT_THAT(r.out, HasSubstr("Einlesen: SYS6811H.DCD")) << r.out;
  toptest::Bytes rom = toptest::fileBytes(work + "C.ROM");
  toptest::Bytes topFile = toptest::fileBytes(share + "SYS6811H.DCD");
  ASSERT_EQ(rom.size(), 0x8000u);
  EXPECT_TRUE(std::equal(topFile.begin() + 128,
                         topFile.begin() + 128 + toptest::kTopLength,
                         rom.begin() + (0xFE00 - 0x8000)));
}

// An installation this user may not write: the simulated board keeps its
// EEPROM in the user's own state directory, from one run to the next.
TEST_F(Install, TheSimulatedBoardsEepromPersistsForAnOrdinaryUser) {
  fs::create_directory(root.path / "work");
  fs::create_directory(root.path / "home");
  root.write("work/W.PAS",
             "PROGRAM W;\r\nBEGIN\r\n  EEPROMPROG(5, 66)\r\nEND.\r\n");
  root.write("work/R.PAS",
             "PROGRAM R;\r\nBEGIN\r\n  WRITEINT(EEPROMREAD(5), 4)\r\nEND.\r\n");
  // Root may write anywhere: the commands then run as nobody.
  std::string as;
  if (geteuid() == 0) {
    fs::permissions(root.path, fs::perms::all);
    for (const char* d : {"work", "home"})
      fs::permissions(root.path / d, fs::perms::all);
    as = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
  } else {
    fs::permissions(root.path / "P/share/dral-light", fs::perms(0555));
  }
  CommandOutput r = runCommandLine(
      "cd " + (root.path / "work").string() + " && export PATH=" + prefix +
      "/bin:$PATH HOME=" + (root.path / "home").string() +
      " && unset XDG_STATE_HOME && { " + as + "workbench pascal W.PAS && " +
      as + "workbench pascal R.PAS && " + as + "workbench run W.DCD && " + as +
      "workbench run R.DCD; } </dev/null 2>&1");
  fs::permissions(root.path / "P/share/dral-light", fs::perms(0755));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("\n  66")) << r.out;
  EXPECT_TRUE(
      fs::exists(root.path / "home/.local/state/dral-light/BOARDSIM.DAT"));
  EXPECT_FALSE(fs::exists(root.path / "P/share/dral-light/BOARDSIM.DAT"));
}
