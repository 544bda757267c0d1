#include "cpu_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/scratch_dir.h"

namespace {

uint8_t watchedRead(void* ctx, uint16_t addr) {
  RamCpu& r = *static_cast<RamCpu*>(ctx);
  r.accesses.push_back({false, addr, r.ram[addr], r.cpu.cycles});
  return r.ram[addr];
}

void watchedWrite(void* ctx, uint16_t addr, uint8_t value) {
  RamCpu& r = *static_cast<RamCpu*>(ctx);
  r.accesses.push_back({true, addr, value, r.cpu.cycles});
  r.ram[addr] = value;
  if (r.onWrite) r.onWrite(addr, value);
}

uint16_t answerIrq(void* ctx) { return static_cast<RamCpu*>(ctx)->irqSource; }

}  // namespace

RamCpu::RamCpu() {
  for (int p = 0; p < 256; ++p)
    cpu.bus.readPage[p] = cpu.bus.writePage[p] = &ram[p * 256];
  cpu.bus.ctx = this;
  cpu.bus.read = watchedRead;
  cpu.bus.write = watchedWrite;
  cpu.irqVector = answerIrq;
  cpu.sp = 0x01FF;
  cpu.ccr = 0;  // all interrupts open, STOP allowed
}

void RamCpu::watchPage(uint8_t page) {
  cpu.bus.readPage[page] = cpu.bus.writePage[page] = nullptr;
}

void RamCpu::poke(uint16_t addr, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) ram[addr++] = b;
}

void RamCpu::poke16(uint16_t addr, uint16_t value) {
  ram[addr] = uint8_t(value >> 8);
  ram[uint16_t(addr + 1)] = uint8_t(value);
}

uint16_t RamCpu::peek16(uint16_t addr) const {
  return uint16_t((ram[addr] << 8) | ram[uint16_t(addr + 1)]);
}

int RamCpu::runOne(uint16_t addr, std::initializer_list<uint8_t> bytes) {
  poke(addr, bytes);
  cpu.pc = addr;
  return stepCpu(cpu);
}

bool RamCpu::runTo(uint16_t addr, uint64_t maxCycles) {
  uint64_t end = cpu.cycles + maxCycles;
  while (cpu.pc != addr && cpu.cycles < end) {
    if (stepCpu(cpu) == 0) return false;
  }
  return cpu.pc == addr;
}

std::vector<uint8_t> assemble(const std::string& source, uint16_t origin) {
  ScratchDir dir("cpu_asm_", ScratchDir::ShortName{});
  std::string base = dir.path.string();
  {
    std::ofstream out(base + "/prog.s");
    out << "        .text\n" << source << "\n";
  }
  char org[16];
  snprintf(org, sizeof org, "0x%04x", origin);
  std::string cmd = "cd " + base +
                    " && m68hc11-as -o prog.o prog.s > log.txt 2>&1"
                    " && m68hc11-ld -e 0 -Ttext=" +
                    org +
                    " -o prog.elf prog.o >> log.txt 2>&1"
                    " && m68hc11-objcopy -O binary prog.elf prog.bin"
                    " >> log.txt 2>&1";
  int rc = system(cmd.c_str());
  std::vector<uint8_t> image;
  if (rc != 0) {
    std::ifstream log(base + "/log.txt");
    ADD_FAILURE() << "m68hc11-as failed:\n"
                  << std::string(std::istreambuf_iterator<char>(log), {});
  } else {
    std::ifstream bin(base + "/prog.bin", std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(bin), {});
  }
  return image;
}
