// One run of the Filer, key by key: filePrompt opens it and hands it keys
// until it is done.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "filer/filer_state.h"
#include "platform/console.h"
#include "shell/settings.h"

struct FilerRun {
  Console& con;
  const Settings& settings;  // the drive directories
  FilerState st;
  std::string result;  // the chosen or typed name, empty if none
  bool done = false;
};

// Draws the window and lists the current directory.
void openFiler(FilerRun& r, std::string_view question);
// Handles one key; for an extended key (0) it reads the scan code, and
// for Enter the typed name, from the console.
void filerKey(FilerRun& r, uint8_t key);
