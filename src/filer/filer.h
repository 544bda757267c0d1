#pragma once
#include <string_view>
struct Workbench;

void filePrompt(Workbench& wb, std::string_view question, int kind);
