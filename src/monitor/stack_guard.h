// The simulated board's stack guard for the program now on the board: its
// stack may not grow below the floor its translator gives (into its
// global variables, or into the system's cells below them).
#pragma once

struct SerialLink;
struct SourceDebug;

// Sets the guard from the program's debug information: its stack floor
// (the S record), or no guard without one (no NAME.DSY, or an assembler
// program, which keeps its stack where it likes). Done wherever the debug
// information is taken.
void guardStack(SerialLink& link, const SourceDebug& d);
