#pragma once

struct Workbench;

void runPascal(Workbench& wb);
