#pragma once

struct Workbench;

// The host service loop for a program that was started on the board with
// the PC as host (after EEPROM programming with start choice H).
void hostServiceLoop(Workbench& wb);
