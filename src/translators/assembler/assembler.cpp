// Placeholder entry until the subsystem lands.
#include "translators/assembler/assembler.h"

#include "shell/workbench.h"

void runAssembler(Workbench& wb) {
  setMessage(wb.messages, 2, "  <A> Assembler noch nicht verf\x81gbar");
}

void assembleBlock(AsmMode, bool& stop, bool&, SourceReader&, NameTable&,
                   FixupList&, CodeImage&, uint16_t&, uint16_t&,
                   const AsmOutput&) {
  stop = true;
}
