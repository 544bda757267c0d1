#include "shell/main/menu.h"

#include "editor/editor.h"
#include "filer/filer.h"
#include "link/config_programming.h"
#include "link/eeprom_programming.h"
#include "link/serial_port.h"
#include "monitor/disassembler.h"
#include "monitor/download.h"
#include "monitor/host_service.h"
#include "monitor/monitor.h"
#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"
#include "shell/workbench.h"
#include "translators/assembler/assembler.h"
#include "translators/basic/basic.h"
#include "translators/pascal/pascal.h"

namespace {

constexpr const char* kMenuText =
    " DRAL-light: Edit  Pascal  Basic  Ass  Mon  eXec  Speichern  File  Quit ";
constexpr const char* kSignOn =
    "    DRAL-light Entwicklungssystem f\x81r 68HC11 - Version 2.2 (Linux)";

// The room for a file name between "[Text : " at column 2 and the frame.
constexpr size_t kNameRoom = 77 - 8 - 1;

// A name too long for the page shows its end, after "...". Names are
// host paths in UTF-8; the page shows them in its own code page.
std::string shownName(const std::string& hostName) {
  std::string name = utf8ToCp437(hostName);
  if (name.size() <= kNameRoom) return name;
  return "..." + name.substr(name.size() - (kNameRoom - 3));
}

void fileLine(ScreenGrid& s, int row, const char* label,
              const std::string& name, bool valid) {
  gotoXY(s, 2, row);
  writeText(s, label);
  writeText(s, valid ? shownName(name) + "]" : std::string("<leer>]"));
}

// Reads one key; an extended key (0 and its scan code) is read whole and
// given as 0, so that its scan code is not taken for a letter.
uint8_t readWholeKey(Console& con) {
  uint8_t k = readKey(con);
  if (k == 0) readKey(con);
  return k;
}

bool endsWithSettingsFile(const std::string& name) {
  std::string_view n = name;
  std::string_view f = kSettingsFileName;
  return n.size() >= f.size() &&
         equalsIgnoreCase(n.substr(n.size() - f.size()), f);
}

// The EDITOR program on the text file; "Rufe ..." stands on the terminal
// while it starts, and a failure is told in message line 2.
void runExternalEditor(Workbench& wb, const SubsystemEntries& e) {
  ScreenGrid& s = wb.console.screen;
  const std::string& editor = wb.settings.editor;
  clearScreen(s);
  writeLine(s, "Rufe " + utf8ToCp437(editor) + "...");
  int status = e.runChild(wb.console, editor, {wb.files.textName},
                          "Rufe " + editor + "...");
  std::string shown = utf8ToCp437(editor);
  if (status < 0)
    setMessage(
        wb.messages, 2,
        messageWithName(" Editor ", shown, " kann nicht gestartet werden"));
  else if (status > 0)
    setMessage(
        wb.messages, 2,
        messageWithName(" Editor ", shown,
                        " mit Fehler " + std::to_string(status) + " beendet"));
}

void edit(Workbench& wb, const SubsystemEntries& e) {
  if (!wb.files.textValid)
    e.filePrompt(wb, "Welches Textfile editieren ?", FileKind::text);
  if (wb.files.textValid) {
    if (!wb.settings.editor.empty())
      runExternalEditor(wb, e);
    else
      e.runEditor(wb);
  }
  if (endsWithSettingsFile(wb.files.textName)) loadWorkbenchSettings(wb);
}

void translate(Workbench& wb, const SubsystemEntries& e, const char* question,
               FileKind kind, void (*translator)(Workbench&)) {
  if (!wb.files.textValid) {
    e.filePrompt(wb, question, kind);
    drawMainPage(wb);
  }
  if (wb.files.textValid) translator(wb);
}

void execute(Workbench& wb, const SubsystemEntries& e) {
  if (wb.settings.memory != "RAM") {
    setMessage(wb.messages, 2, "  <X> nur mit RAM m\x94glich");
    return;
  }
  if (!wb.files.codeValid) {
    e.filePrompt(wb, "Welches Codefile starten ?", FileKind::code);
    drawMainPage(wb);
  }
  if (wb.files.codeValid) e.downloadAndRun(wb);
  gotoXY(wb.console.screen, 1, 25);
  writeText(wb.console.screen, "Taste ...");
  readWholeKey(wb.console);
}

void burn(Workbench& wb, const SubsystemEntries& e) {
  if (wb.settings.memory != "EEPR256" && wb.settings.memory != "EEPR256S") {
    setMessage(wb.messages, 2, " <S> nur mit EEprom 28C256 m\x94glich");
    return;
  }
  if (!wb.files.codeValid) {
    e.filePrompt(wb, "Welches Codefile ins EEprom brennen?", FileKind::code);
    drawMainPage(wb);
  }
  bool startFlag = false;
  if (wb.files.codeValid) e.programEeprom(wb, startFlag);
  if (startFlag) e.hostServiceLoop(wb);
}

}  // namespace

// What a menu action printed is one job: a printer command gets its end
// of input now, and a failure is told on the main page, in the last free
// message line.
void endPrintJob(Workbench& wb) {
  PrintResult r = finishPrintJob(wb.printer);
  if (r == PrintResult::ok) return;
  int n = 6;
  while (n > 1 && !wb.messages.line[n - 1].empty()) --n;
  if (!wb.messages.line[n - 1].empty()) n = 6;
  setMessage(wb.messages, n, printerFailureMessage(wb.printer, r));
}

SubsystemEntries subsystemEntries() {
  SubsystemEntries e;
  e.filePrompt = filePrompt;
  e.runEditor = runEditor;
  e.runPascal = runPascal;
  e.runAssembler = runAssembler;
  e.runBasic = runBasic;
  e.runMonitor = runMonitor;
  e.downloadAndRun = downloadAndRun;
  e.programEeprom = programEeprom;
  e.hostServiceLoop = hostServiceLoop;
  e.programConfig = programConfig;
  e.runBatch = runBatch;
  e.disassembleFile = disassembleFile;
  e.runChild = runChildProgram;
  return e;
}

void loadWorkbenchSettings(Workbench& wb) { reloadSettings(wb); }

void startWorkbench(Workbench& wb) {
  clearMessages(wb.messages);
  setMessage(wb.messages, 3, kSignOn);
  wb.files = CurrentFiles{};
  loadWorkbenchSettings(wb);
}

void drawMainPage(Workbench& wb) {
  ScreenGrid& s = wb.console.screen;
  clearScreen(s);
  highVideo(s);
  drawFrame(s, 1, 4);
  gotoXY(s, 2, 2);
  writeText(s, kMenuText);
  writeText(s, kVersionMark);
  fileLine(s, 4, "[Text : ", wb.files.textName, wb.files.textValid);
  fileLine(s, 5, "[Code : ", wb.files.codeName, wb.files.codeValid);
  showMessages(s, wb.messages);
  gotoXY(s, 78, 2);
}

bool dispatchMenuKey(Workbench& wb, const SubsystemEntries& e, uint8_t key) {
  switch (key) {
    case 'E':
      edit(wb, e);
      break;
    case 'P':
      translate(wb, e, "Welches Pascal-Textfile compilieren ?",
                FileKind::pascal, e.runPascal);
      break;
    case 'A':
      translate(wb, e, "Welches Textfile assemblieren ?", FileKind::assembler,
                e.runAssembler);
      break;
    case 'B':
      translate(wb, e,
                "Welches Basic-Textfile \x81"
                "bersetzen ?",
                FileKind::basic, e.runBasic);
      break;
    case 'M':
      e.runMonitor(wb);
      break;
    case 'X':
      execute(wb, e);
      break;
    case 'S':
      burn(wb, e);
      break;
    case 'F':
      e.filePrompt(wb, "Welche Datei ausw\x84hlen ?", FileKind::all);
      break;
    case 'C':
      e.programConfig(wb);
      break;
    case 'Q':
      return false;
    default:
      break;  // no action
  }
  return true;
}

void menuLoop(Workbench& wb, const SubsystemEntries& entries) {
  bool running = true;
  while (running) {
    // Whatever a subsystem builds lives in its own call and is gone when
    // it returns: the menu keeps nothing from one action to the next.
    drawMainPage(wb);
    uint8_t key = asciiUpper(readWholeKey(wb.console));
    running = dispatchMenuKey(wb, entries, key);
    endPrintJob(wb);
    // The simulated board finishes what it does on its own (a CONFIG or
    // EEPROM write) and saves it, also if the workbench is ended by a
    // signal while it waits for the next key.
    if (wb.serialLink) finishBoardWork(*wb.serialLink);
  }
  gotoXY(wb.console.screen, 1, 18);
  present(wb.console);
}
