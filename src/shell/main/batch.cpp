#include "shell/main/batch.h"

#include "platform/cp437.h"
#include "shell/main/menu.h"
#include "shell/workbench.h"

const char* const kUsage =
    "Aufruf: workbench [--config DATEI] [BEFEHL DATEI]\n"
    "Ohne Befehl startet das Entwicklungssystem im Terminal. Befehle:\n"
    "  asm DATEI         Assembler: schreibt die Codedatei (.DCD) neben die "
    "Quelle\n"
    "  pascal DATEI      Pascal-Compiler\n"
    "  basic DATEI       Basic-Compiler\n"
    "  run DATEI.DCD     Platine starten, Programm laden und mit dem PC als\n"
    "                    Terminal ausf\xC3\xBChren (Ausgabe auf stdout, "
    "Tasten von stdin)\n"
    "  disasm DATEI.DCD  Codedatei ab ihrer Startadresse disassemblieren\n"
    "Optionen:\n"
    "  --config DATEI    diese Einstellungsdatei statt DRALINFO.DTX neben "
    "dem Programm\n"
    "  --help            dieser Text\n"
    "Exit-Code: 0 Erfolg, 1 Fehler, 2 falscher Aufruf\n";

namespace {

uint16_t exactPause() { return 18; }  // what an exact 1 ms pause measures

int translate(Workbench& wb, void (*translator)(Workbench&),
              const std::string& file, FILE* out) {
  wb.files.textName = file;
  wb.files.textValid = true;
  wb.files.codeName.clear();
  wb.files.codeValid = false;
  translator(wb);
  endPrintJob(wb);  // a listing that did not reach the printer is told
  printMessageLines(wb, out);
  return wb.files.codeValid ? 0 : 1;
}

}  // namespace

ProgramArguments parseCommandLine(const std::vector<std::string>& args) {
  ProgramArguments cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--config") {
      if (i + 1 == args.size()) {
        cl.bad = true;
        break;
      }
      cl.settingsFile = args[++i];
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a.size() > 1 && a[0] == '-' && cl.words.empty()) {
      cl.bad = true;
    } else {
      cl.words.push_back(a);
    }
  }
  return cl;
}

void printMessageLines(Workbench& wb, FILE* out) {
  for (std::string& line : wb.messages.line) {
    if (!line.empty()) std::fprintf(out, "%s\n", cp437ToUtf8(line).c_str());
    line.clear();
  }
  std::fflush(out);
}

int runBatchCommand(Workbench& wb, const SubsystemEntries& e,
                    const std::vector<std::string>& words, FILE* out,
                    FILE* err) {
  const std::string command = words.empty() ? std::string() : words[0];
  bool known = command == "asm" || command == "pascal" || command == "basic" ||
               command == "run" || command == "disasm";
  if (!known || words.size() != 2) {
    if (!known && !command.empty())
      std::fprintf(err, "workbench: unbekannter Befehl '%s'\n",
                   command.c_str());
    std::fputs(kUsage, err);
    return 2;
  }
  const std::string& file = words[1];
  wb.batch = true;
  // Only the board link uses the measured pause.
  if (command != "run" && !wb.calibrate) wb.calibrate = exactPause;
  clearMessages(wb.messages);
  wb.files = CurrentFiles{};
  loadWorkbenchSettings(wb, e);

  if (command == "asm") return translate(wb, e.runAssembler, file, out);
  if (command == "pascal") return translate(wb, e.runPascal, file, out);
  if (command == "basic") return translate(wb, e.runBasic, file, out);
  if (command == "disasm") return e.disassembleFile(file, out);
  int rc = e.runBatch(wb, file);
  if (rc != 0) printMessageLines(wb, out);
  return rc;
}
