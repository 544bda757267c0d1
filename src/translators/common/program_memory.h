// Where a translated program's data lie on the board: the internal RAM
// from the end of the runtime system's page-zero cells to the stack's
// start, shared by the variables and the stack.
#pragma once
#include <cstdint>

inline constexpr uint16_t kProgramRamStart = 0x0040;  // below: system cells
inline constexpr uint16_t kProgramStackTop = 0x03FF;  // S when a program starts
