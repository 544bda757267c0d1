// The source lines the Monitor shows from the debug information: read as
// the translators read them, only from plain files, cut to one row, and
// said so when they cannot be read or were written after the code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "monitor/source_debug.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

struct Fixture {
  ScratchDir dir{"wb_srclines_"};
  SourceDebug d;
  // A code file of 8 bytes at $A000 and its NAME.DSY naming `source` as
  // file 1, with line records at $A000, $A004 and $C000 (outside it).
  void load(const std::string& source) {
    std::string code = (dir.path / "P.DCD").string();
    std::string header(128, '\0');
    header[0] = 0x00, header[1] = static_cast<char>(0xA0), header[2] = 8;
    std::ofstream(code, std::ios::binary) << header << std::string(128, '\0');
    DebugInfo info;
    info.files.push_back({1, source});
    addLine(info, 1, 1, 0xA000);
    addLine(info, 1, 2, 0xA004);
    addLine(info, 1, 3, 0xC000);
    ASSERT_TRUE(writeDebugInfo(info, code));
    loadSourceDebug(d, code);
    ASSERT_TRUE(d.info);
  }
};

}  // namespace

TEST(SourceLines, ReadAsTheTranslatorsReadThem) {
  Fixture f;
  std::ofstream(f.dir.path / "P.ASM", std::ios::binary)
      << "eins\r\n\tzwei\nlang " + std::string(100, 'x') +
             "\r\x1a"
             "weg\r";
  fs::last_write_time(f.dir.path / "P.ASM",
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  f.load("P.ASM");  // relative: beside the code file
  EXPECT_EQ(sourceLineShown(f.d, 1, 1), "P.ASM   1: eins");
  EXPECT_EQ(sourceLineShown(f.d, 1, 2), "P.ASM   2:         zwei");
  std::string cut = sourceLineShown(f.d, 1, 3);
  EXPECT_EQ(cut.size(), 79u);
  EXPECT_EQ(cut.substr(0, 16), "P.ASM   3: lang ");
  EXPECT_EQ(sourceLineShown(f.d, 1, 4), "P.ASM   4: ");  // behind Ctrl-Z
  // The line record outside the code file's bytes is gone.
  EXPECT_EQ(f.d.info->lines.size(), 2u);
}

TEST(SourceLines, UnreadableChangedAndEndlessSources) {
  struct Case {
    const char* name;
    std::string path;  // "" : P.ASM written after the code file
    std::string shown;
  };
  Fixture f;
  fs::create_directory(f.dir.path / "SUB");
  const Case cases[] = {
      {"missing", "NICHT.ASM", "NICHT.ASM   1: (Quelltext nicht lesbar)"},
      {"a device without end", "/dev/zero",
       "zero   1: (Quelltext nicht lesbar)"},
      {"a folder", "SUB", "SUB   1: (Quelltext nicht lesbar)"},
      {"written after the code", "", "P.ASM   1: (ge\x84ndert) neu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.load(c.path.empty() ? "P.ASM" : c.path);
    if (c.path.empty()) {
      std::ofstream(f.dir.path / "P.ASM") << "neu\r\n";
      fs::last_write_time(
          f.dir.path / "P.ASM",
          fs::last_write_time(f.dir.path / "P.DCD") + std::chrono::seconds(5));
    }
    EXPECT_EQ(sourceLineShown(f.d, 1, 1), c.shown);
  }
}
