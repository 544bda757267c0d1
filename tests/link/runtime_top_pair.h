// A runtime system that uses its top page, made for a test from the built
// one: SYS6811L.DCD with entry 2 (a reserved one) jumping to $FE00, and
// beside it SYS6811H.DCD, assembled by `workbench asm`, whose routine
// there writes "TOP" through entry 11. The top page fills $FE00-$FFBD
// (its last byte $5A), so that whatever carries it must carry all of it
// and nothing past it. kCallTopSource is a program that calls entry 2.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/runtime_top.h"
#include "support/command_output.h"

namespace toptest {

inline const char* const kTopSource =
    "        ORG $FE00\n"
    "TOP     LDX #TEXT\n"
    "NEXT    LDAA 0,X\n"
    "        PSHA\n"
    "        JSR $8021\n"
    "        INX\n"
    "        TST 0,X\n"
    "        BNE NEXT\n"
    "        RTS\n"
    "TEXT    FCC 'TOP'\n"
    "        DB 0\n"
    "FILL    EQU *\n"
    "        DS $FFBD-FILL\n"
    "        DB $5A\n";

inline const char* const kCallTopSource =
    "        ORG $A000\n"
    "START   JSR $8006\n"
    "        JSR $801E\n"
    "        RTS\n";

constexpr int kTopLength = 0xFFBE - 0xFE00;

using Bytes = std::vector<uint8_t>;

inline Bytes fileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline void writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// NAME.ASM in dir (with its trailing '/') assembled by `workbench asm`;
// returns the code file's path.
inline std::string assembleFile(const std::string& dir, const std::string& name,
                                const std::string& source) {
  std::ofstream(dir + name + ".ASM", std::ios::binary) << source;
  CommandOutput r =
      runCommandLine("cd " + dir + " && " + std::string(WB_BUILD_DIR) +
                     "/workbench asm " + name + ".ASM");
  EXPECT_EQ(r.code, 0) << r.out;
  return dir + name + ".DCD";
}

// The built runtime system written to dir/SYS6811L.DCD, with entry k's
// JMP pointed at `target`; and every entry that jumps into the top page
// pointed at entry 2's routine instead when `target` is 0 (a system
// without a top page, also once the built one has one).
inline std::string systemFile(const std::string& dir, uint16_t target,
                              int k = 2) {
  Bytes f = fileBytes(std::string(WB_BUILD_DIR) + "/SYS6811L.DCD");
  EXPECT_GE(f.size(), 128u + 3 * 93) << "no SYS6811L.DCD in the build";
  if (f.size() < 128u + 3 * 93) return "";
  auto at = [&](int e) { return 128u + 3u * static_cast<unsigned>(e); };
  if (target == 0) {
    for (int e = 0; e < 93; ++e) {
      int to = f[at(e) + 1] << 8 | f[at(e) + 2];
      if (f[at(e)] == 0x7E && to >= kRuntimeTopFirst && to <= kRuntimeTopLast) {
        f[at(e) + 1] = f[at(2) + 1];
        f[at(e) + 2] = f[at(2) + 2];
      }
    }
  } else {
    f[at(k)] = 0x7E;
    f[at(k) + 1] = static_cast<uint8_t>(target >> 8);
    f[at(k) + 2] = static_cast<uint8_t>(target);
  }
  writeBytes(dir + "SYS6811L.DCD", f);
  return dir + "SYS6811L.DCD";
}

// The pair in dir: the system whose entry 2 jumps to $FE00 and the top
// page from `topSource`. Returns the system's path.
inline std::string makePair(const std::string& dir,
                            const std::string& topSource = kTopSource) {
  assembleFile(dir, "SYS6811H", topSource);
  return systemFile(dir, 0xFE00);
}

}  // namespace toptest
