// The main page and the menu loop of the workbench.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "filer/file_kind.h"

struct Workbench;
struct Console;

// The subsystem entries the menu and the batch commands call. The program
// uses subsystemEntries(); tests put in their own to watch the dispatch.
struct SubsystemEntries {
  void (*filePrompt)(Workbench&, std::string_view question, FileKind kind);
  void (*runEditor)(Workbench&);
  void (*runPascal)(Workbench&);
  void (*runAssembler)(Workbench&);
  void (*runBasic)(Workbench&);
  void (*runMonitor)(Workbench&);
  void (*downloadAndRun)(Workbench&);
  void (*programEeprom)(Workbench&, bool& startFlag);
  void (*hostServiceLoop)(Workbench&);
  void (*programConfig)(Workbench&);
  int (*runBatch)(Workbench&, const std::string& codeFile);
  int (*disassembleFile)(const std::string& path, FILE* out);
  // Starts the external editor; see platform/process.h.
  int (*runChild)(Console&, const std::string& path,
                  const std::vector<std::string>& args,
                  const std::string& notice);
};
SubsystemEntries subsystemEntries();

// The version mark that follows the menu text on row 2.
inline constexpr const char* kVersionMark = "[2.2]";

// Start-up of the interactive program after the console is set up: the
// message lines with the sign-on line, the current files, the settings.
void startWorkbench(Workbench& wb);
// Loads the settings again.
void loadWorkbenchSettings(Workbench& wb);

// Ends the print job of a menu action or batch command: a printer command
// gets its end of input, and a failure goes into the last free message
// line.
void endPrintJob(Workbench& wb);

void drawMainPage(Workbench& wb);
// Carries out one menu key (already folded to upper case); returns false
// for Q.
bool dispatchMenuKey(Workbench& wb, const SubsystemEntries& entries,
                     uint8_t key);
// Draws the main page, reads a key and dispatches it until Q; then parks
// the cursor at column 1, row 18.
void menuLoop(Workbench& wb, const SubsystemEntries& entries);
