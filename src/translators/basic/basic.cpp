// Placeholder entry until the subsystem lands.
#include "translators/basic/basic.h"

#include "shell/workbench.h"

void runBasic(Workbench& wb) {
  setMessage(wb.messages, 2, "  <B> Basic-Compiler noch nicht verf\x81gbar");
}
