#pragma once

struct Workbench;

void programConfig(Workbench& wb);
