// Test helper: a 256-byte program for the bootstrap loader, assembled by
// the GNU assembler. It switches the SCI to 9600 baud, sends "OK" and
// then answers every byte with the byte plus one.
#pragma once
#include <cstdint>
#include <vector>

#include "board/gnu_as.h"

inline std::vector<uint8_t> bootProgram() {
  std::vector<uint8_t> code = gnu_as::assemble(
      "        ldx #0x1000\n"
      "        ldaa #0x30\n"
      "        staa 0x2b,x\n"  // 9600 baud
      "        ldaa #0x4f\n"
      "        bsr put\n"
      "        ldaa #0x4b\n"
      "        bsr put\n"
      "loop:   brclr 0x2e,x,#0x20,loop\n"
      "        ldaa 0x2f,x\n"
      "        inca\n"
      "        bsr put\n"
      "        bra loop\n"
      "put:    brclr 0x2e,x,#0x80,put\n"
      "        staa 0x2f,x\n"
      "        rts\n",
      0x0000);
  code.resize(256, 0xFF);
  return code;
}
