#pragma once

struct Workbench;

void runEditor(Workbench& wb);
