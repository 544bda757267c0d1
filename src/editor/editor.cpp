// Placeholder entry until the subsystem lands.
#include "editor/editor.h"

#include "shell/workbench.h"

void runEditor(Workbench& wb) {
  setMessage(wb.messages, 2, "  <E> Editor noch nicht verf\x81gbar");
}
