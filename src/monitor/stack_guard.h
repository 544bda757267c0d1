// The simulated board's stack guard for the program now on the board: its
// stack may not grow below the floor its translator gives (into its
// global variables, or into the system's cells below them).
#pragma once

#include <cstdint>

struct SerialLink;

// The room the board needs on the program's stack once it has stopped it:
// the trap's frame (9 bytes), the report, and the Monitor's commands on the
// stopped program (K's frame, the write routine copied onto the stack). The
// program is stopped this far above its floor, so that neither the report
// nor the commands after it overwrite its variables or the system's cells.
inline constexpr uint16_t kTrapRoom = 64;
struct SourceDebug;

// Sets the guard from the program's debug information: its stack floor
// (the S record) and kTrapRoom above it, or no guard without one (no NAME.DSY,
// or an assembler program, which keeps its stack where it likes). Done wherever
// the debug information is taken.
void guardStack(SerialLink& link, const SourceDebug& d);
