#pragma once

struct Workbench;

void runBasic(Workbench& wb);
