// The command line of `boardsim`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

struct MemoryDump {
  uint16_t address = 0;
  unsigned length = 0;
};

struct BoardsimOptions {
  ExternalMemory memory = ExternalMemory::Ram;
  std::string statePath;  // empty: none with --exec, else beside the program
  std::vector<std::string> loads;
  std::string exec;
  uint64_t maxCycles = 100000000;
  std::vector<MemoryDump> dumps;
  bool normalModeJumper = false;
  uint32_t crystal = 8000000;
  bool help = false;
  std::string error;  // set: the arguments were bad
};

extern const char* const kBoardsimUsage;

BoardsimOptions parseBoardsimOptions(const std::vector<std::string>& args);
