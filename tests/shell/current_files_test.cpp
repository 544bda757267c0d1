#include "shell/current_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "image/code_image.h"
#include "platform/screen.h"
#include "support/scratch_dir.h"

TEST(CodeFile, FailedStoreLeavesNoValidCodeFile) {
  ScreenGrid s;
  CurrentFiles files;
  files.textName = "/nonexistent/PROG.DTX";
  CodeImage img;
  uint16_t loc = 0xA000;
  for (uint8_t b : {1, 2, 3, 4}) emitByte(b, img, loc);
  EXPECT_FALSE(storeCodeForText(files, img, s));
  EXPECT_EQ(files.codeName, "/nonexistent/PROG.DCD");
  EXPECT_FALSE(files.codeValid);
  EXPECT_EQ(codeNameForText("PROG"), "PDCD");
}

TEST(CodeFile, ATextNamedLikeItsCodeFileIsNotWrittenOver) {
  ScratchDir dir("wb_store_");
  for (const char* name : {"PROG.DCD", "prog.dcd"}) {
    std::string text = (dir.path / name).string();
    const std::string source = "        NOP\r\n";
    {
      std::FILE* f = std::fopen(text.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fputs(source.c_str(), f);
      std::fclose(f);
    }
    ScreenGrid s;
    CurrentFiles files;
    files.textName = text;
    CodeImage img;
    uint16_t loc = 0xA000;
    emitByte(0x01, img, loc);
    EXPECT_FALSE(storeCodeForText(files, img, s)) << name;
    EXPECT_FALSE(files.codeValid);
    std::FILE* f = std::fopen(text.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[64] = {};
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), source) << name;
    std::filesystem::remove(text);
  }
}
