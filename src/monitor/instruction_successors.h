// Where the program can go from one instruction: the addresses at which
// its next instruction may begin. The host's breakpoints need them to let
// an instruction they cover run once with its own byte.
#pragma once
#include <cstdint>
#include <vector>

// The registers and memory the successors depend on: the index registers
// for JMP and JSR indexed, the stack for RTS and RTI, the SWI vector.
struct SuccessorContext {
  uint16_t x = 0, y = 0, s = 0;
  // A word of board memory (high byte first).
  uint16_t (*readWord)(void* context, uint16_t address) = nullptr;
  void* context = nullptr;
  // The runtime system: a call into it comes back behind the call, and
  // nothing is stopped inside it.
  uint16_t runtimeFirst = 0x8000;
  uint16_t runtimeLast = 0x9FFF;
};

// The instruction at pc, of which `bytes` holds the first five bytes.
// Empty where the next address cannot be known (a jump into the runtime
// system, STOP, a return into it).
std::vector<uint16_t> instructionSuccessors(uint16_t pc, const uint8_t* bytes,
                                            const SuccessorContext& c);
