#include "image/code_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/screen.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

CodeImage imageOf(uint32_t n, uint16_t start = 0xA000) {
  CodeImage img;
  newImage(img);
  img.start = start;
  uint16_t loc = start;
  for (uint32_t i = 0; i < n; ++i)
    emitByte(static_cast<uint8_t>(i * 7), img, loc);
  return img;
}

}  // namespace

TEST(CodeFile, RecordCountsFollowTheByteCount) {
  struct Case {
    uint32_t bytes;
    uintmax_t fileSize;
  } cases[] = {{0, 128}, {128, 256}, {512, 640}, {513, 768}, {1, 256}};
  ScratchDir dir("wb_code_image_");
  for (auto c : cases) {
    ScreenGrid s;
    fs::path p = dir.path / "count.dcd";
    ASSERT_TRUE(writeCodeFile(imageOf(c.bytes), p.string(), s));
    EXPECT_EQ(fs::file_size(p), c.fileSize) << c.bytes;
  }
}

TEST(CodeFile, ReadBackGivesWholeRecordsAndHeader) {
  ScreenGrid s;
  ScratchDir dir("wb_code_image_");
  fs::path p = dir.path / "513.dcd";
  // Written over a longer file with other bytes: nothing of it stays.
  CodeImage before = imageOf(2000, 0x1000);
  for (auto& block : before.blocks) block.fill(0xEE);
  ASSERT_TRUE(writeCodeFile(before, p.string(), s));
  CodeImage out = imageOf(513, 0xB600);
  ASSERT_TRUE(writeCodeFile(out, p.string(), s));
  EXPECT_EQ(fs::file_size(p), 768u);
  CodeImage in;
  ASSERT_TRUE(readCodeFile(in, p.string(), s));
  EXPECT_EQ(in.start, 0xB600);
  EXPECT_EQ(in.count, 513u);
  ASSERT_EQ(in.blocks.size(), 2u);
  EXPECT_EQ(in.used, 128);
  for (uint32_t i = 0; i < 513; ++i) ASSERT_EQ(byteAt(in, i), byteAt(out, i));
  EXPECT_EQ(byteAt(in, 513), 0);  // filler of the last record
}

TEST(CodeFile, LongHostPathsAreUsedWhole) {
  ScreenGrid s;
  ScratchDir scratch("wb_code_image_");
  fs::path dir = scratch.path / std::string(90, 'd');
  fs::create_directories(dir);
  std::string name = (dir / "PROG.DCD").string();
  ASSERT_GT(name.size(), 79u);
  ASSERT_TRUE(writeCodeFile(imageOf(3), name, s));
  CodeImage in;
  ASSERT_TRUE(readCodeFile(in, name, s));
  EXPECT_EQ(in.count, 3u);
  fs::remove_all(dir);
}

TEST(CodeFile, HeaderKeepsLow16BitsOfCount) {
  ScreenGrid s;
  ScratchDir dir("wb_code_image_");
  fs::path p = dir.path / "big.dcd";
  ASSERT_TRUE(writeCodeFile(imageOf(65536 + 3, 0), p.string(), s));
  std::ifstream f(p, std::ios::binary);
  unsigned char h[4];
  f.read(reinterpret_cast<char*>(h), 4);
  EXPECT_EQ(h[2] | h[3] << 8, 3);
}

TEST(CodeFile, FailuresAreWrittenAtTheCursor) {
  ScreenGrid s;
  clearScreen(s);
  CodeImage img;
  EXPECT_FALSE(readCodeFile(img, "/nonexistent/X.DCD", s));
  EXPECT_EQ(rowUtf8(s, 1), "File /nonexistent/X.DCD nicht vorhanden");
  ScratchDir dir("wb_code_image_");
  fs::path shortFile = dir.path / "short.dcd";
  std::ofstream(shortFile) << "abc";
  EXPECT_FALSE(readCodeFile(img, shortFile.string(), s));
  EXPECT_EQ(rowUtf8(s, 2), "Lesefehler");
  EXPECT_FALSE(writeCodeFile(imageOf(3), "/nonexistent/Y.DCD", s));
  EXPECT_EQ(rowUtf8(s, 3), "File kann nicht geöffnet werden");
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(writeCodeFile(imageOf(600), "/dev/full", s));
    EXPECT_EQ(rowUtf8(s, 4), "Schreibfehler");
  }
}

namespace {

std::string contentOf(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(CodeFile, AWriteThatFailsLeavesTheOldFileWhole) {
  ScratchDir dir("wb_code_replace_");
  fs::path p = dir.path / "PROG.DCD";
  ScreenGrid s;
  ASSERT_TRUE(writeCodeFile(imageOf(100), p.string(), s));
  const std::string before = contentOf(p);
  // The disk fills up after 1 KB: the new 3 KB file cannot be written.
  int rc = runInChild({1024, false}, [&] {
    ScreenGrid cs;
    clearScreen(cs);
    bool ok = writeCodeFile(imageOf(3000), p.string(), cs);
    return !ok && rowUtf8(cs, 1) == "Schreibfehler" ? 0 : 1;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(contentOf(p), before);
  EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"PROG.DCD"});
  CodeImage in;
  EXPECT_TRUE(readCodeFile(in, p.string(), s));
  EXPECT_EQ(in.count, 100u);
}

TEST(CodeFile, ModeAndRightsOfTheFileAreKept) {
  ScratchDir dir("wb_code_rights_");
  fs::permissions(dir.path, fs::perms::all);  // a shared directory
  ScreenGrid s;
  fs::path kept = dir.path / "KEPT.DCD";
  ASSERT_TRUE(writeCodeFile(imageOf(10), kept.string(), s));
  fs::permissions(kept, fs::perms(0640));
  ASSERT_TRUE(writeCodeFile(imageOf(700), kept.string(), s));
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::file_size(kept), 896u);

  // A new file gets what the umask leaves of 0666 (not 0600).
  mode_t old = umask(022);
  fs::path fresh = dir.path / "NEW.DCD";
  ASSERT_TRUE(writeCodeFile(imageOf(10), fresh.string(), s));
  umask(old);
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0644));

  // As an ordinary user: a read-only file is not replaced, though the
  // directory would allow it; a file of another owner that this user may
  // write keeps its owner.
  fs::path readOnly = dir.path / "RO.DCD";
  ASSERT_TRUE(writeCodeFile(imageOf(10), readOnly.string(), s));
  fs::permissions(readOnly, fs::perms(0444));
  fs::path shared = dir.path / "SHARED.DCD";
  ASSERT_TRUE(writeCodeFile(imageOf(10), shared.string(), s));
  fs::permissions(shared, fs::perms(0666));
  const std::string before = contentOf(readOnly);
  struct stat owner;
  ASSERT_EQ(stat(shared.c_str(), &owner), 0);
  int rc = runInChild({RLIM_INFINITY, true}, [&] {
    ScreenGrid cs;
    clearScreen(cs);
    if (writeCodeFile(imageOf(300), readOnly.string(), cs)) return 1;
    if (rowUtf8(cs, 1) != "File kann nicht geöffnet werden") return 2;
    return writeCodeFile(imageOf(300), shared.string(), cs) ? 0 : 3;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(contentOf(readOnly), before);
  struct stat after;
  ASSERT_EQ(stat(shared.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, owner.st_uid);
  EXPECT_EQ(fs::status(shared).permissions(), fs::perms(0666));
  EXPECT_EQ(fs::file_size(shared), 512u);
}

TEST(CodeFile, AFileShorterThanItsHeaderClaimsIsRefused) {
  ScratchDir dir("wb_code_cut_");
  ScreenGrid s;
  fs::path p = dir.path / "CUT.DCD";
  ASSERT_TRUE(writeCodeFile(imageOf(600), p.string(), s));
  fs::resize_file(p, 128 + 512);  // the last record is missing
  clearScreen(s);
  CodeImage in;
  EXPECT_FALSE(readCodeFile(in, p.string(), s));
  EXPECT_EQ(rowUtf8(s, 1), "Lesefehler");
  // A header that claims no more than the records hold is sound, also
  // with more records than it needs.
  fs::resize_file(p, 128 + 1024);
  EXPECT_TRUE(readCodeFile(in, p.string(), s));
}

TEST(CodeImage, FlagsAtTheTopOfMemory) {
  CodeImage img;
  newImage(img);
  uint16_t loc = 0xFDFF;
  emitByte(1, img, loc);
  EXPECT_FALSE(img.reachedFE00);
  emitByte(2, img, loc);
  EXPECT_TRUE(img.reachedFE00);
  loc = 0xFFFF;
  emitByte(3, img, loc);
  EXPECT_TRUE(img.afterFFFF);
  EXPECT_FALSE(img.wrapped);
  emitByte(4, img, loc);
  EXPECT_TRUE(img.wrapped);
  EXPECT_EQ(loc, 1);
}

TEST(CodeImage, PatchesAcrossBlockBorders) {
  CodeImage img = imageOf(511);
  uint16_t loc = 0;
  CodePosition at511 = markPosition(img);
  emitByte(0, img, loc);
  CodePosition at512 = markPosition(img);  // last block full
  emitByte(0, img, loc);
  emitByte(0, img, loc);
  patchWord(img, 0x1234, at511);
  EXPECT_EQ(img.blocks[0][511], 0x12);
  EXPECT_EQ(img.blocks[1][0], 0x34);
  patchWord(img, 0xABCD, at512);
  EXPECT_EQ(img.blocks[1][0], 0xAB);
  EXPECT_EQ(img.blocks[1][1], 0xCD);
}
