// Placeholder entries until the target link lands.
#include "link/download.h"

#include <cstdio>

#include "shell/workbench.h"

void downloadAndRun(Workbench& wb) {
  setMessage(wb.messages, 2, "  <X> Download noch nicht verf\x81gbar");
}

int runBatch(Workbench& wb, const std::string& codeFile) {
  (void)wb;
  std::fprintf(stderr, "run %s: not available yet\n", codeFile.c_str());
  return 1;
}
