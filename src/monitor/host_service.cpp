// Placeholder until the host service loop lands.
#include "monitor/host_service.h"

#include "shell/workbench.h"

void hostServiceLoop(Workbench& wb) { (void)wb; }
