#include "shell/main/batch.h"

#include <sys/stat.h>

#include <algorithm>

#include "image/code_image.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "shell/main/menu.h"
#include "shell/srecord_file.h"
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
    "  srec DATEI.DCD [AUS.S19]\n"
    "                    Codedatei als Motorola-S-Records schreiben (ohne\n"
    "                    AUS: DATEI.S19)\n"
    "Optionen:\n"
    "  --config DATEI    diese Einstellungsdatei statt DRALINFO.DTX (aus "
    "dem\n"
    "                    Startverzeichnis, sonst der des Programms)\n"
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

// The name in the S0 record: that of the code file found, without its
// directory.
std::string headerName(const std::string& codeName) {
  std::string found = resolveExisting(codeName);
  return found.substr(directoryOf(found).size());
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The code file as S-records; the messages of a failure go to `err`.
int writeSrecords(const std::string& codeName, std::string outName, FILE* out,
                  FILE* err) {
  if (outName.empty()) outName = srecordNameFor(codeName);
  struct stat code, target;
  if (stat(codeName.c_str(), &code) == 0 &&
      stat(outName.c_str(), &target) == 0 && sameFile(code, target)) {
    // It would be replaced by its own S-records.
    std::fprintf(err, "File %s ist die Codedatei selbst\n", outName.c_str());
    return 1;
  }
  CodeImage img;
  ScreenGrid messages;
  clearScreen(messages);
  bool ok = readCodeFile(img, codeName, messages) &&
            writeSrecordFile(img, headerName(codeName), outName, messages);
  if (!ok) {
    for (int row = 1; row < messages.row; ++row)
      std::fprintf(err, "%s\n", rowUtf8(messages, row).c_str());
    return 1;
  }
  // Written to standard output itself (/dev/stdout): the line goes to
  // `err`, so that the S-records stay alone in the stream.
  struct stat written, stream;
  if (stat(outName.c_str(), &written) == 0 &&
      fstat(fileno(out), &stream) == 0 && sameFile(written, stream))
    out = err;
  std::fprintf(out, "%u Bytes ab $%04X als S-Records in %s geschrieben\n",
               static_cast<unsigned>(std::min(img.count, heldBytes(img))),
               img.start, outName.c_str());
  return 0;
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
               command == "run" || command == "disasm" || command == "srec";
  size_t most = command == "srec" ? 3 : 2;
  if (!known || words.size() < 2 || words.size() > most) {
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
  loadWorkbenchSettings(wb);
  bool translator =
      command == "asm" || command == "pascal" || command == "basic";
  // A message of the settings file comes first: the translators fill the
  // message lines anew. The listing and the program's output keep stdout
  // to themselves.
  printMessageLines(wb, translator ? out : err);

  int rc = 0;
  if (command == "asm") {
    rc = translate(wb, e.runAssembler, file, out);
  } else if (command == "pascal") {
    rc = translate(wb, e.runPascal, file, out);
  } else if (command == "basic") {
    rc = translate(wb, e.runBasic, file, out);
  } else if (command == "disasm") {
    rc = e.disassembleFile(file, out);
  } else if (command == "srec") {
    rc = writeSrecords(file, words.size() > 2 ? words[2] : "", out, err);
  } else {
    rc = e.runBatch(wb, file);
    if (rc != 0) printMessageLines(wb, out);
  }
  return finishOutput(out, err, rc);
}

int finishOutput(FILE* out, FILE* err, int rc) {
  // Output that did not reach its file or pipe is a failure, whatever the
  // command did.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fputs("workbench: Schreibfehler bei der Ausgabe\n", err);
    return 1;
  }
  return rc;
}
