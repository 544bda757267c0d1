// Test helper: 68HC11 code assembled by the GNU assembler (m68hc11-as),
// an assembler we did not write, linked at a given address.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace gnu_as {

// Assembles GNU syntax source and returns the bytes from `address` on;
// the labels' addresses go to `labels` if given.
inline std::vector<uint8_t> assemble(
    const std::string& source, uint16_t address,
    std::map<std::string, uint16_t>* labels = nullptr) {
  ScratchDir scratch("wb_board_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  char script[96];
  std::snprintf(script, sizeof script,
                "SECTIONS { . = 0x%04X; .text : { *(.text) } }\n", address);
  std::ofstream(dir + "p.s") << "        .text\n" << source << "\n";
  std::ofstream(dir + "p.ld") << script;
  std::string cmd = "cd " + dir + " && m68hc11-as -o p.o p.s && " +
                    "m68hc11-ld -T p.ld -o p.elf p.o && " +
                    "m68hc11-objcopy -O binary -j .text p.elf p.bin && " +
                    "m68hc11-nm p.elf > p.sym";
  if (std::system(cmd.c_str()) != 0)
    throw std::runtime_error("m68hc11-as failed on:\n" + source);
  std::ifstream in(dir + "p.bin", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (labels) {
    std::ifstream sym(dir + "p.sym");
    std::string line;
    while (std::getline(sym, line)) {
      std::istringstream f(line);
      std::string value, kind, name;
      if (f >> value >> kind >> name)
        (*labels)[name] = static_cast<uint16_t>(std::stoul(value, nullptr, 16));
    }
  }
  return bytes;
}

// Writes a code file: a 128-byte header with start and byte count (low
// byte first), then the code in 128-byte records.
inline void writeCodeFile(const std::string& path, uint16_t start,
                          const std::vector<uint8_t>& code) {
  std::vector<uint8_t> file(128, 0);
  file[0] = start & 0xFF;
  file[1] = start >> 8;
  file[2] = code.size() & 0xFF;
  file[3] = (code.size() >> 8) & 0xFF;
  file.insert(file.end(), code.begin(), code.end());
  file.resize(128 + (code.size() + 127) / 128 * 128, 0);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), file.size());
}

}  // namespace gnu_as
