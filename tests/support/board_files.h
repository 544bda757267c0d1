// The workbench and its board-side files (the runtime system with its top
// page) copied from the build into a folder of a test's own, with settings for
// the simulated board, so that the board's state file lands there too.
#pragma once
#include <filesystem>
#include <fstream>

inline void placeWorkbench(const std::filesystem::path& dir) {
  const std::filesystem::path build = WB_BUILD_DIR;
  for (const char* f : {"workbench", "BOOTROM.DCD", "BOOT6811.DCD",
                        "SYS6811L.DCD", "SYS6811H.DCD"})
    std::filesystem::copy_file(build / f, dir / f);
  std::ofstream(dir / "DRALINFO.DTX", std::ios::binary)
      << "PORT=SIM\r\nMEMORY=RAM\r\nDELAY=18\r\n";
}
