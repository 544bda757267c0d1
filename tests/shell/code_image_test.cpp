#include "shell/code_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/screen.h"
#include "shell/current_files.h"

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

fs::path tempFile(const char* name) {
  fs::path dir = fs::temp_directory_path() / "wb_code_image_test";
  fs::create_directories(dir);
  return dir / name;
}

}  // namespace

TEST(CodeFile, RecordCountsFollowTheByteCount) {
  struct Case {
    uint32_t bytes;
    uintmax_t fileSize;
  } cases[] = {{0, 128}, {128, 256}, {512, 640}, {513, 768}, {1, 256}};
  for (auto c : cases) {
    ScreenGrid s;
    fs::path p = tempFile("count.dcd");
    ASSERT_TRUE(writeCodeFile(imageOf(c.bytes), p.string(), s));
    EXPECT_EQ(fs::file_size(p), c.fileSize) << c.bytes;
  }
}

TEST(CodeFile, ReadBackGivesWholeRecordsAndHeader) {
  ScreenGrid s;
  fs::path p = tempFile("513.dcd");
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
  fs::path dir = tempFile(std::string(90, 'd').c_str());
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
  fs::path p = tempFile("big.dcd");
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
  fs::path shortFile = tempFile("short.dcd");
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

TEST(CodeFile, FailedStoreLeavesNoValidCodeFile) {
  ScreenGrid s;
  CurrentFiles files;
  files.textName = "/nonexistent/PROG.DTX";
  EXPECT_FALSE(storeCodeForText(files, imageOf(4), s));
  EXPECT_EQ(files.codeName, "/nonexistent/PROG.DCD");
  EXPECT_FALSE(files.codeValid);
  EXPECT_EQ(codeNameForText("PROG"), "PDCD");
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
