// Small programs for the board, in GNU assembler syntax, that talk to the
// host through the runtime entries 10 (line end, $801E) and 11 (the
// character on the stack, $8021).
#pragma once
#include <string>

namespace programs {

// Writes "Hi" and a line end, and returns.
inline const char* const kWriteHi =
    "        ldaa #0x48\n"
    "        psha\n"
    "        jsr 0x8021\n"
    "        ldaa #0x69\n"
    "        psha\n"
    "        jsr 0x8021\n"
    "        jsr 0x801e\n"
    "        rts\n";

// Writes "A", stops at BKPT #7 (at start + 6), writes "B" and a line end.
inline const char* const kBreakpoint =
    "        ldaa #0x41\n"
    "        psha\n"
    "        jsr 0x8021\n"
    "        .byte 0x4b, 0x07\n"
    "        ldaa #0x42\n"
    "        psha\n"
    "        jsr 0x8021\n"
    "        jsr 0x801e\n"
    "        rts\n";

// Writes "x" n times (n from 1 to 65535), and returns.
inline std::string writeXs(int n) {
  return "        ldx #" + std::to_string(n) +
         "\n"
         "w:      ldaa #0x78\n"
         "        psha\n"
         "        jsr 0x8021\n"
         "        dex\n"
         "        bne w\n"
         "        rts\n";
}

}  // namespace programs
