// The total and free space of the file system that holds a directory.
#pragma once
#include <cstdint>
#include <string>

struct DiskSpace {
  bool known = false;
  uint64_t totalKb = 0;
  uint64_t freeKb = 0;  // what an ordinary user may still write
};

DiskSpace diskSpace(const std::string& path);

// Eight characters: the amount right-aligned in six columns and its unit.
// Amounts too large for six digits of kB are shown in MB, GB or TB;
// an unknown amount shows as "?".
std::string formatSpace(uint64_t kb, bool known);
