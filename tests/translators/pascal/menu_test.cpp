// Menu key P in the workbench's menu loop: the main page after a good and
// a bad compilation, and E opening the Editor at the error line.
#include "shell/main/menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/console.h"
#include "shell/workbench.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

struct MenuKeyP : ::testing::Test {
  ScratchDir scratch{"wb_pascal_menu_"};
  const fs::path& dir = scratch.path;
  Workbench wb;
  SubsystemEntries entries = subsystemEntries();
  void choose(const std::string& name, const std::string& text) {
    wb.files.textName = scratch.write(name, text);
    wb.files.textValid = true;
  }
  std::string row(int r) { return rowUtf8(wb.console.screen, r); }
  bool pageShows(const std::string& text) {
    for (int r = 1; r <= 25; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(MenuKeyP, CompilesAndShowsTheCodeFile) {
  fs::copy_file(fs::path(WB_SOURCE_DIR) / "examples" / "PASDEMO.PAS",
                dir / "DEMO.PAS");
  wb.files.textName = (dir / "DEMO.PAS").string();
  wb.files.textValid = true;
  ASSERT_TRUE(dispatchMenuKey(wb, entries, 'P'));
  drawMainPage(wb);
  EXPECT_TRUE(pageShows("0 Fehler, Codedatei gespeichert"));
  EXPECT_TRUE(pageShows("DEMO.DCD]")) << row(5);
  EXPECT_TRUE(fs::exists(dir / "DEMO.DCD"));
}

TEST_F(MenuKeyP, AnErrorShowsTheWindowAndEOpensTheEditorThere) {
  choose(
      "FEHLER.PAS",
      "PROGRAM f;\r\nVAR i : INTEGER;\r\nBEGIN\r\n  i := zz + 1\r\nEND.\r\n");
  ASSERT_TRUE(dispatchMenuKey(wb, entries, 'P'));
  drawMainPage(wb);
  EXPECT_TRUE(pageShows("Fehler in Zeile : 4"));
  EXPECT_TRUE(pageShows("  i := zz"));
  EXPECT_TRUE(pageShows("Bezeichner unbekannt"));
  EXPECT_FALSE(wb.files.codeValid);
  // E: the built-in Editor opens with the cursor in line 4 (column 1)
  // and waits for a key, which this script does not give
  EXPECT_THROW(dispatchMenuKey(wb, entries, 'E'), KeyScriptEnded);
  EXPECT_EQ(rowText(wb.console.screen, 1).substr(59, 9), "   1    4");
  EXPECT_EQ(row(5), "  i := zz + 1");
}
