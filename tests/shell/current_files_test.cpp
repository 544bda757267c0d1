#include "shell/current_files.h"

#include <gtest/gtest.h>

#include "image/code_image.h"
#include "platform/screen.h"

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
