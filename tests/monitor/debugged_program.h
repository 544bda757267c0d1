// The program the tests of source-level debugging stop in: its source
// PROG.ASM, its code file PROG.DCD (GNU assembler) and its debug
// information PROG.DSY made by hand from the addresses of its lines.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "board/gnu_as.h"
#include "image/code_image.h"
#include "image/debug_info.h"
#include "platform/screen.h"

namespace debugged {

// Writes "A", calls `print` ("P") twice in a loop, stores $5A at $0200.
struct SourceLine {
  const char* text;
  uint16_t address;
};
inline const SourceLine kLines[] = {
    {"        ldaa #0x41", 0xA000},   // 1
    {"        psha", 0xA002},         // 2
    {"        jsr 0x8021", 0xA003},   // 3
    {"        ldx #2", 0xA006},       // 4
    {"loop:   jsr print", 0xA009},    // 5
    {"        dex", 0xA00C},          // 6
    {"        bne loop", 0xA00D},     // 7
    {"        ldaa #0x5a", 0xA00F},   // 8
    {"        staa 0x0200", 0xA011},  // 9
    {"        rts", 0xA014},          // 10
    {"print:  ldaa #0x50", 0xA015},   // 11
    {"        psha", 0xA017},         // 12
    {"        jsr 0x8021", 0xA018},   // 13
    {"        rts", 0xA01B},          // 14
};

inline std::string sourceText() {
  std::string s;
  for (const SourceLine& l : kLines) s += std::string(l.text) + "\n";
  return s;
}

// PROG.DCD, PROG.DSY (with the records of `extra` besides the lines and
// the two labels) and PROG.ASM in dir (ending in "/"); returns the code
// file's path.
inline std::string writeDebuggedProgram(const std::string& dir,
                                        const DebugInfo& extra = {}) {
  // The source first: a source written after its code file is marked as
  // changed since.
  std::ofstream(dir + "PROG.ASM") << sourceText();
  CodeImage img;
  newImage(img);
  img.start = 0xA000;
  uint16_t loc = img.start;
  for (uint8_t b : gnu_as::assemble(sourceText(), img.start))
    emitByte(b, img, loc);
  std::string code = dir + "PROG.DCD";
  ScreenGrid screen;
  EXPECT_TRUE(writeCodeFile(img, code, screen));
  DebugInfo info = extra;
  info.files.push_back({1, "PROG.ASM"});
  for (size_t i = 0; i < std::size(kLines); ++i)
    addLine(info, 1, static_cast<int>(i + 1), kLines[i].address);
  info.names.push_back({0xA009, "loop"});
  info.names.push_back({0xA015, "print"});
  EXPECT_TRUE(writeDebugInfo(info, code));
  return code;
}

}  // namespace debugged
