#include "tools/boardsim/boardsim_exec.h"

#include "tools/boardsim/boardsim_board.h"

int runExec(const BoardsimOptions& o, const std::string& programDir, FILE* out,
            FILE* err) {
  std::string error;
  auto board = makeBoardsimBoard(o, programDir, false, error);
  uint16_t start = 0;
  if (!board || !loadCodeFile(*board, o.exec, start, error)) {
    std::fprintf(err, "%s\n", error.c_str());
    return 2;
  }
  Board& b = *board;
  resetIntoNormalMode(b);
  // As if called by a JSR with the stack at the top of internal RAM.
  b.cpu.sp = 0x03FF;
  poke(b, b.cpu.sp--, kExecReturnAddress & 0xFF);
  poke(b, b.cpu.sp--, kExecReturnAddress >> 8);
  b.cpu.pc = start;
  b.cpu.ccr = Ccr::X | Ccr::I;  // S clear: STOP stops
  setExitAddress(b, kExecReturnAddress);
  b.endOnStop = true;
  uint64_t begin = b.cpu.cycles;
  runBoard(b, begin + o.maxCycles);
  int code = 1;
  uint64_t cycles = b.cpu.cycles - begin;
  if (b.exitReached) {
    code = 0;
    b.cpu.pc = kExecReturnAddress;
    cycles = b.exitCycle - begin;
  } else if (b.cpu.state == CpuRunState::Stopped) {
    code = 0;
  }
  const Cpu& c = b.cpu;
  std::fprintf(out,
               "PC=%04X A=%02X B=%02X X=%04X Y=%04X SP=%04X CCR=%02X "
               "CYCLES=%llu\n",
               c.pc, c.a, c.b, c.x, c.y, c.sp, c.ccr,
               static_cast<unsigned long long>(cycles));
  setExitAddress(b, 0);
  for (const MemoryDump& d : o.dumps) {
    std::fprintf(out, "%04X:", d.address);
    for (unsigned i = 0; i < d.length; ++i)
      std::fprintf(out, " %02X", peek(b, static_cast<uint16_t>(d.address + i)));
    std::fprintf(out, "\n");
  }
  if (!saveIfChanged(b, o.statePath, error)) {
    std::fprintf(err, "%s\n", error.c_str());
    return 2;
  }
  return code;
}
