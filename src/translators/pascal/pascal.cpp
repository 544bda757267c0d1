// Placeholder entry until the subsystem lands.
#include "translators/pascal/pascal.h"

#include "shell/workbench.h"

void runPascal(Workbench& wb) {
  setMessage(wb.messages, 2, "  <P> Pascal-Compiler noch nicht verf\x81gbar");
}
