// The simulated board's stack guard for the program now on the board: its
// stack may not grow into its global variables.
#pragma once

struct SerialLink;
struct SourceDebug;

// Sets the guard from the program's debug information: the end of its
// variables, or no guard if it has none (no NAME.DSY, no variables). Done
// wherever the debug information is taken.
void guardStack(SerialLink& link, const SourceDebug& d);
