#pragma once

struct Workbench;

void programEeprom(Workbench& wb, bool& startFlag);
