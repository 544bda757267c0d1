// `workbench`: the interactive program, or one batch command.
#include <csignal>
#include <cstdio>
#include <exception>

#include "filer/filer_paths.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "shell/main/batch.h"
#include "shell/main/menu.h"
#include "shell/workbench.h"

namespace {

int runInteractive(Workbench& wb, const SubsystemEntries& entries) {
  wb.console.terminal = openTerminal();
  if (!wb.console.terminal) {
    std::fputs(
        "workbench: braucht ein Terminal (TERM gesetzt, Ein- und Ausgabe am "
        "Terminal)\n",
        stderr);
    std::fputs(kUsage, stderr);
    return 2;
  }
  startWorkbench(wb);
  menuLoop(wb, entries);
  closeTerminal(wb.console.terminal);
  wb.console.terminal = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A printer command that ends early must not end the workbench.
  std::signal(SIGPIPE, SIG_IGN);
  // A file too large for its limit fails to be written, with a message,
  // instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  ProgramArguments cl = parseCommandLine({argv + 1, argv + argc});
  if (cl.help) {
    std::fputs(kUsage, stdout);
    return finishOutput(stdout, stderr, 0);
  }
  if (cl.bad) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!cl.settingsFile.empty() && !isReadableFile(cl.settingsFile)) {
    std::fprintf(stderr, "workbench: Einstellungsdatei %s nicht vorhanden\n",
                 cl.settingsFile.c_str());
    return 2;
  }
  Workbench wb;
  wb.programDir = boardFileDirectory(programDirectory(argc > 0 ? argv[0] : ""));
  wb.settingsFile = cl.settingsFile;
  std::string start = currentDirectory();
  if (!start.empty()) wb.startDir = start == "/" ? start : start + "/";
  SubsystemEntries entries = subsystemEntries();
  try {
    if (!cl.words.empty())
      return runBatchCommand(wb, entries, cl.words, stdout, stderr);
    return runInteractive(wb, entries);
  } catch (const KeyScriptEnded&) {
    // Without a terminal there is no one to answer a question.
    closeTerminal(wb.console.terminal);
    std::fputs(
        "workbench: Tastatureingabe im Stapelbetrieb nicht m\xC3\xB6glich\n",
        stderr);
    return 1;
  } catch (const std::exception& ex) {
    closeTerminal(wb.console.terminal);
    std::fprintf(stderr, "workbench: Laufzeitfehler: %s\n", ex.what());
    return 1;
  }
}
