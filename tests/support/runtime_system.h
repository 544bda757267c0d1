// The runtime system put into a simulated board directly, whole, as the
// host's start-up loads it: its code file and, when one of its entries
// jumps into the top page ($FE00-$FFBD), the top page's code file beside it
// (SYS6811H.DCD). For tests and benchmarks that set a board up themselves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"
#include "image/code_image.h"
#include "image/runtime_top.h"
#include "platform/screen.h"

struct RuntimeSystemFiles {
  CodeImage system;
  CodeImage top;  // nothing (count 0) when the system does not need it
};

// The runtime system of the build.
inline std::string builtRuntimeSystem() {
  return std::string(WB_BUILD_DIR) + "/SYS6811L.DCD";
}

// Reads the runtime system at path and, if it needs it, its top page;
// gives what is wrong, or an empty text.
inline std::string readRuntimeSystem(const std::string& path,
                                     RuntimeSystemFiles& files) {
  ScreenGrid screen;
  files = RuntimeSystemFiles{};
  if (!readCodeFile(files.system, path, screen)) return path + " unreadable";
  if (!usesRuntimeTop(files.system)) return "";
  const std::string topPath = runtimeTopFile(path);
  if (!readCodeFile(files.top, topPath, screen)) return topPath + " unreadable";
  if (!fitsRuntimeTop(files.top)) return topPath + " not at $FE00-$FFBD";
  return "";
}

// Stores an image's bytes at its address (past the bus, as into RAM or a
// 28C256 alike).
inline void storeImage(Board& b, const CodeImage& img) {
  std::vector<uint8_t> bytes = imageBytes(img);
  bytes.resize(img.count);
  for (size_t i = 0; i < bytes.size(); ++i)
    storeDirect(b, static_cast<uint16_t>(img.start + i), bytes[i]);
}

inline void storeRuntimeSystem(Board& b, const RuntimeSystemFiles& files) {
  if (files.top.count > 0) storeImage(b, files.top);
  storeImage(b, files.system);
}
