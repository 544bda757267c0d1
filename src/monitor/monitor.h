// The Monitor: command lines to a started board, in turn with the host
// service for its program.
#pragma once

struct Workbench;

// Menu key M: starts the board, then reads command lines and serves the
// board's program by turns until Q.
void runMonitor(Workbench& wb);
// The Monitor on a board that has been started: "Monitor" on a cleared
// screen, the board's first byte (0x00: command mode), the loop until Q.
void monitorSession(Workbench& wb);
