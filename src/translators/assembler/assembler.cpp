// Placeholder entry until the subsystem lands.
#include "translators/assembler/assembler.h"

#include "shell/workbench.h"

void runAssembler(Workbench& wb) {
  setMessage(wb.messages, 2, "  <A> Assembler noch nicht verf\x81gbar");
}
