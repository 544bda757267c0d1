/*
 * Turns an opcode byte into a page index for the opcode tables: $1A gives 2, $20 gives 0.
 */
#include "isa/opcode_table.h"

OpcodePage pageOfPrebyte(uint8_t byte) {
  switch (byte) {
    case 0x18:
      return kPage2;
    case 0x1A:
      return kPage3;
    case 0xCD:
      return kPage4;
    default:
      return kPage1;
  }
}
