// The Monitor's command step: reads one command line after "?" and
// carries it out by exchanges with the monitor code on the board.
//   (empty)        dump to the end of the current 16-byte row
//   R  /  R: items show the registers / set them (A X Y S hex, C V Z N I H 0|1)
//   :b b ...       write bytes at the current address
//   Z              disassemble 20 instructions
//   Lname[,addr][,G]  load a code file (at addr), G starts it
//   Q              leave the Monitor
//   K              remove the breakpoint and continue the program
//   A              show the byte at A
//   A:b b ...      write bytes at A
//   A.E            dump A to E;  A.EMD move A..E to D;  A.EVD compare
//   AZ  /  AG      disassemble from A / run from A
//   S n / S name / S   breakpoint at line n of the main file / at a name /
//                  the list (breakpoint_commands.h)
//   U n / U        remove breakpoint n / all
//   N              run to the next line, calls run through
//   W name         show a variable by its name (variable_view.h)
#pragma once

#include "monitor/host_service.h"

void commandStep(const BoardSession& b, HostService& h);

// Dumps from the current address to e, as an empty command line does.
void dumpTo(const BoardSession& b, HostService& h, uint16_t e);
