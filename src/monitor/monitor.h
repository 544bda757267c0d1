#pragma once

struct Workbench;

void runMonitor(Workbench& wb);
