#include "cpu_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cpu_fixture.h"

namespace {

struct Setting {
  std::string name;  // register, or "M" with addr
  uint16_t addr = 0;
  unsigned value = 0;
};

std::vector<Setting> parse(const char* text) {
  std::vector<Setting> out;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    size_t eq = item.find('=');
    Setting s;
    std::string key = item.substr(0, eq);
    s.value = unsigned(strtoul(item.c_str() + eq + 1, nullptr, 16));
    if (key[0] == 'M') {
      s.name = "M";
      s.addr = uint16_t(strtoul(key.c_str() + 1, nullptr, 16));
    } else {
      s.name = key;
    }
    out.push_back(s);
  }
  return out;
}

struct Regs {
  unsigned a = 0, b = 0, x = 0x0100, y = 0x0200, sp = 0x01F0, cc = 0, pc = 0;
  unsigned* field(const std::string& name) {
    if (name == "A") return &a;
    if (name == "B") return &b;
    if (name == "X") return &x;
    if (name == "Y") return &y;
    if (name == "SP") return &sp;
    if (name == "CC") return &cc;
    if (name == "PC") return &pc;
    return nullptr;
  }
};

}  // namespace

void runCpuCase(const CpuCase& c) {
  SCOPED_TRACE(c.name);
  RamCpu r;
  uint16_t at = kCaseOrigin;
  {
    std::istringstream in(c.code);
    std::string byte;
    while (in >> byte)
      r.ram[at++] = uint8_t(strtoul(byte.c_str(), nullptr, 16));
  }
  Regs before;
  for (const Setting& s : parse(c.given)) {
    if (s.name == "M")
      r.ram[s.addr] = uint8_t(s.value);
    else
      *before.field(s.name) = s.value;
  }
  before.pc = kCaseOrigin;
  r.cpu.a = uint8_t(before.a);
  r.cpu.b = uint8_t(before.b);
  r.cpu.x = uint16_t(before.x);
  r.cpu.y = uint16_t(before.y);
  r.cpu.sp = uint16_t(before.sp);
  r.cpu.ccr = uint8_t(before.cc);
  r.cpu.pc = uint16_t(before.pc);
  std::vector<uint8_t> ramBefore = r.ram;

  int cycles = stepCpu(r.cpu);

  Regs want = before;
  want.pc = at;
  std::vector<Setting> memory;
  for (const Setting& s : parse(c.want)) {
    if (s.name == "M")
      memory.push_back(s);
    else
      *want.field(s.name) = s.value;
  }
  EXPECT_EQ(cycles, c.cycles) << "cycles";
  EXPECT_EQ(r.cpu.a, want.a) << "A";
  EXPECT_EQ(r.cpu.b, want.b) << "B";
  EXPECT_EQ(r.cpu.x, want.x) << "X";
  EXPECT_EQ(r.cpu.y, want.y) << "Y";
  EXPECT_EQ(r.cpu.sp, want.sp) << "SP";
  EXPECT_EQ(r.cpu.ccr, want.cc) << "CCR";
  EXPECT_EQ(r.cpu.pc, want.pc) << "PC";
  for (const Setting& s : memory) {
    EXPECT_EQ(r.ram[s.addr], s.value) << "memory " << std::hex << s.addr;
    ramBefore[s.addr] = uint8_t(s.value);
  }
  // No other byte of memory changed.
  for (size_t i = 0; i < r.ram.size(); ++i)
    if (r.ram[i] != ramBefore[i]) {
      ADD_FAILURE() << "memory " << std::hex << i << " changed to "
                    << int(r.ram[i]);
      break;
    }
}
