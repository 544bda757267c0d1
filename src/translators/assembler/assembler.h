#pragma once

struct Workbench;

void runAssembler(Workbench& wb);
