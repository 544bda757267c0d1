// The runtime entries as the compilers name them against the runtime
// system that implements them: the names and numbers of
// runtime_entries.h, the entry table of firmware/rt_table.asm and
// sys6811l.asm, and the jumps of the assembled SYS6811L.DCD.
#include "translators/common/runtime_entries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> fileLines(const fs::path& p) {
  std::vector<std::string> lines;
  std::istringstream in(fileText(p));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The enumerators of namespace Rt, number to name, as the header spells
// them.
std::map<int, std::string> headerNames() {
  std::map<int, std::string> names;
  const std::regex entry(R"(^\s+(\w+) = (\d+),)");
  std::smatch m;
  for (const std::string& line :
       fileLines(fs::path(WB_SOURCE_DIR) /
                 "src/translators/common/runtime_entries.h"))
    if (std::regex_search(line, m, entry)) names.emplace(std::stoi(m[2]), m[1]);
  return names;
}

struct FirmwareEntry {
  std::string name;
  std::string routine;  // the EQU's target, or empty
  std::string file;     // the library file that holds the routine, or empty
};

std::map<int, FirmwareEntry> firmwareEntries() {
  std::map<int, FirmwareEntry> entries;
  const std::regex equ(R"(^R(\d\d)\s+EQU\s+(\w+)\s+;\s*(\w+))");
  const std::regex elsewhere(R"(^;\s*R(\d\d)\s+(\w+)\s+\((rt_\w+\.asm)\))");
  std::smatch m;
  for (const std::string& line :
       fileLines(fs::path(WB_SOURCE_DIR) / "firmware/rt_table.asm")) {
    if (std::regex_search(line, m, equ))
      entries[std::stoi(m[1])] = {m[3], m[2], ""};
    else if (std::regex_search(line, m, elsewhere))
      entries[std::stoi(m[1])] = {m[2], "", m[3]};
  }
  return entries;
}

bool reserved(const std::string& name) {
  return name.rfind("Reserved", 0) == 0;
}

TEST(RuntimeEntries, HeaderAndFirmwareTableNameTheSameEntries) {
  std::map<int, std::string> header = headerNames();
  std::map<int, FirmwareEntry> firmware = firmwareEntries();
  ASSERT_EQ(header.size(), static_cast<size_t>(kRuntimeEntryCount));
  ASSERT_EQ(firmware.size(), static_cast<size_t>(kRuntimeEntryCount));
  for (int k = 0; k < kRuntimeEntryCount; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    ASSERT_TRUE(header.count(k) && firmware.count(k));
    EXPECT_EQ(header[k], firmware[k].name);
    const FirmwareEntry& f = firmware[k];
    // A reserved entry reports itself; every other one has a routine.
    EXPECT_EQ(reserved(f.name), f.routine == "SNOTIMP");
    if (!f.file.empty()) {
      char label[4];
      std::snprintf(label, sizeof label, "R%02d", k);
      std::regex defined("(^|\n)" + std::string(label) + "[ \t]");
      EXPECT_TRUE(std::regex_search(
          fileText(fs::path(WB_SOURCE_DIR) / "firmware" / f.file), defined))
          << label << " is not defined in " << f.file;
    }
  }
  // A few the compilers call, by their number in the compiled code.
  static_assert(Rt::Mul == 5 && Rt::LoadString == 50 &&
                Rt::StringResult == 79 && Rt::InstallInterrupt == 92);
}

TEST(RuntimeEntries, SystemTableJumpsToEachEntryInOrder) {
  std::vector<std::string> jumps;
  bool inTable = false;
  for (const std::string& line :
       fileLines(fs::path(WB_SOURCE_DIR) / "firmware/sys6811l.asm")) {
    if (line.find("ORG $8000") != std::string::npos)
      inTable = true;
    else if (inTable && line.rfind("         JMP ", 0) == 0)
      jumps.push_back(line.substr(13));
    else if (inTable && !jumps.empty())
      break;
  }
  ASSERT_EQ(jumps.size(), static_cast<size_t>(kRuntimeEntryCount));
  for (int k = 0; k < kRuntimeEntryCount; ++k) {
    char label[4];
    std::snprintf(label, sizeof label, "R%02d", k);
    EXPECT_EQ(jumps[k], label);
  }
}

// In the assembled system each entry is a JMP; the reserved ones all go
// to one routine, which no other entry reaches.
TEST(RuntimeEntries, AssembledTableSendsReservedEntriesToOneRoutine) {
  std::string code = fileText(fs::path(WB_BUILD_DIR) / "SYS6811L.DCD");
  ASSERT_GE(code.size(), 128u + 3 * kRuntimeEntryCount);
  auto byte = [&](size_t i) { return static_cast<uint8_t>(code[i]); };
  ASSERT_EQ(byte(0) | byte(1) << 8, 0x8000);  // its start address
  std::map<int, std::string> header = headerNames();
  uint16_t notImplemented = 0;
  for (int k = 0; k < kRuntimeEntryCount; ++k) {
    size_t at = 128 + 3 * static_cast<size_t>(k);
    ASSERT_EQ(byte(at), 0x7E) << "entry " << k;
    uint16_t target = static_cast<uint16_t>(byte(at + 1) << 8 | byte(at + 2));
    if (reserved(header[k])) notImplemented = target;
  }
  ASSERT_NE(notImplemented, 0);
  for (int k = 0; k < kRuntimeEntryCount; ++k) {
    size_t at = 128 + 3 * static_cast<size_t>(k);
    uint16_t target = static_cast<uint16_t>(byte(at + 1) << 8 | byte(at + 2));
    EXPECT_EQ(target == notImplemented, reserved(header[k])) << "entry " << k;
  }
}

TEST(RuntimeEntries, AddressesFollowRuntimeAndWrap) {
  static_assert(runtimeEntryAddress(0x9000, 0) == 0x9000);
  EXPECT_EQ(runtimeEntryAddress(0x9000, 1), 0x9003);
  EXPECT_EQ(runtimeEntryAddress(0x9000, Rt::InstallInterrupt), 0x9114);
  EXPECT_EQ(runtimeEntryAddress(0xFF00, 92), 0x0014);
}

}  // namespace
