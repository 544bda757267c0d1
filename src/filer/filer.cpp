// Placeholder entry until the subsystem lands.
#include "filer/filer.h"

#include "shell/workbench.h"

void filePrompt(Workbench& wb, std::string_view question, int kind) {
  (void)question;
  (void)kind;
  setMessage(wb.messages, 2, "  Dateiauswahl noch nicht verf\x81gbar");
}
