#include "monitor/download.h"

#include <cstdio>

#include "image/code_image.h"
#include "link/board_session.h"
#include "link/board_startup.h"
#include "link/serial_port.h"
#include "monitor/host_service.h"
#include "monitor/stack_guard.h"
#include "platform/ascii.h"
#include "shell/workbench.h"

namespace {

// A program that writes nothing for this long in batch use has run away.
constexpr int kBatchSilenceMs = 120000;

// The runtime system's first byte after the start-up (its "ready").
bool receiveReady(SerialLink& l, Console& con, MessageLines& messages) {
  uint8_t ready = 0;
  if (receiveByte(l, con, ready)) return true;
  setMessage(messages, 3,
             l.escaped ? "  Abbruch mit Esc"
                       : "  Das Laufzeitsystem meldet sich nicht");
  return false;
}

// Start-up, ready byte, code file read and sent without start.
bool loadProgram(const BoardSession& b, const std::string& codeName,
                 CodeImage& img) {
  SerialLink& l = b.link;
  if (!startBoard(b) || !receiveReady(l, b.console, b.messages)) return false;
  if (!readBoardFile(b.messages, img, codeName, 4)) {
    setMessage(b.messages, 5, "Fehler beim Einlesen von " + codeName);
    return false;
  }
  setMessage(b.messages, 3, "       Lade " + codeName);
  showMessages(b.console.screen, b.messages);
  Transfer t;
  if (!sendCodeImage(l, b.console, b.progress, img, false, t)) {
    setMessage(b.messages, 3, "  " + receiveFailure(l));
    return false;
  }
  CheckResult check = verifyCodeImage(l, b.console, img);
  if (check == CheckResult::Same) return true;
  setMessage(b.messages, 3,
             check == CheckResult::NoAnswer ? "  " + receiveFailure(l)
                                            : "  Fehlerhafte \x9A"
                                              "bertragung von " +
                                                  codeName);
  setMessage(b.messages, 4, "  Das Programm wird nicht gestartet");
  return false;
}

}  // namespace

void downloadAndRun(Workbench& wb) {
  SerialLink& l = serialLink(wb);
  const std::string codeName = wb.files.codeName;
  CodeImage img;
  if (!loadProgram(boardSession(wb), codeName, img)) {
    // The failure stands in the box while "Taste ..." waits (not the
    // start-up's last step), and on the main page after it; a box the
    // start-up has just shown stays as it is.
    MessageLines shown = wb.messages;
    showMessagesIfAny(wb.console.screen, shown);
    return;
  }
  setMessage(wb.messages, 1, "Programm im RAM starten?");
  setMessage(wb.messages, 3, "        S(tandalone");
  setMessage(wb.messages, 4, "        H(ostrechner");
  setMessage(wb.messages, 5, "        N(icht starten");
  showMessages(wb.console.screen, wb.messages);
  uint8_t key = asciiUpper(readKey(wb.console));
  if (key != 'S' && key != 'H') return;
  sendStart(l, img.start);
  if (key == 'S') {
    setStackLimit(l, 0);      // no host to report an overflow to
    setProgramRuns(l, true);  // on its own, in real time
    setMessage(wb.messages, 3, "Programm gestartet...");
    return;
  }
  clearScreen(wb.console.screen);
  HostService h;
  loadSourceDebug(h.debug, codeName);
  guardStack(l, h.debug);
  runHostService(boardSession(wb), h, HostLoopForm::Download);
  // Why the program was left (Esc, a board that stopped answering) stands
  // over its output while "Taste ..." waits, not only on the main page.
  MessageLines shown = wb.messages;
  showMessagesIfAny(wb.console.screen, shown);
}

int runBatch(Workbench& wb, const std::string& codeFile) {
  // As X in the menu: a download would write into the 28C256 over the
  // program burnt there.
  if (wb.settings.memory != "RAM") {
    setMessage(wb.messages, 2, "  run nur mit RAM m\x94glich");
    return 1;
  }
  wb.files.codeName = codeFile;
  wb.files.codeValid = true;
  CodeImage img;
  if (!loadProgram(boardSession(wb), codeFile, img)) return 1;
  sendStart(serialLink(wb), img.start);
  HostService h;
  h.out = stdout;
  h.in = stdin;
  h.requestLimitMs = kBatchSilenceMs;
  loadSourceDebug(h.debug, codeFile);
  guardStack(serialLink(wb), h.debug);
  runHostService(boardSession(wb), h, HostLoopForm::Download);
  if (h.failed) return 1;
  if (!h.stop) {
    setMessage(wb.messages, 3, "  Programm angehalten");
    return 1;
  }
  return 0;
}
