#include "link/eeprom_programming.h"

#include "link/board_reset.h"
#include "link/serial_port.h"
#include "shell/code_image.h"
#include "shell/workbench.h"

namespace {

constexpr uint8_t kReady = 0x99;
constexpr uint8_t kPacket = 0x40;
constexpr int kPacketSize = 64;
constexpr int kPacketsPerBlock = kBlockSize / kPacketSize;
constexpr int kBootBlockSize = 256;
constexpr int kReadyWaitMs = 1000;
constexpr int kAckWaitMs = 100;

uint8_t upper(uint8_t k) { return k >= 'a' && k <= 'z' ? k - 32 : k; }

// Reads everything waiting; the last byte read (or `last` if none).
uint8_t drain(Workbench& wb, uint8_t last, bool& any) {
  uint8_t v = 0;
  while (byteWaiting(wb) && receiveByte(wb, v, 1)) {
    last = v;
    any = true;
  }
  return last;
}

void askForStart(Workbench& wb, bool& startFlag) {
  startFlag = false;
  setMessage(wb.messages, 1,
             "  Daten korrekt \x81"
             "bertragen");
  setMessage(wb.messages, 3, "  Starten?         S(tandalone");
  setMessage(wb.messages, 4, "                   H(ostrechner");
  setMessage(wb.messages, 5, "                   N(icht starten");
  showMessages(wb.console.screen, wb.messages);
  uint8_t key = upper(readKey(wb.console));
  if (key == 'S') {
    sendByte(wb, 0xFF);
    setProgramRuns(wb, true);  // on its own, in real time
    setMessage(wb.messages, 3, "  Programm als Standalone-Sytem gestartet....");
  } else if (key == 'H') {
    startFlag = true;
    clearScreen(wb.console.screen);
    sendByte(wb, 0xF0);
  } else {
    sendByte(wb, 0x00);
    setMessage(wb.messages, 3, "DRAL-light kurz ausschalten oder RESET geben");
  }
}

}  // namespace

bool askForBoardReset(Workbench& wb, const std::string& title,
                      const std::string& request) {
  setMessage(wb.messages, 2, title);
  setMessage(wb.messages, 3, request);
  setMessage(wb.messages, 4, "<RET> oder ESC zum Abbruch");
  showMessages(wb.console.screen, wb.messages);
  gotoXY(wb.console.screen, 4, 16);
  if (!awaitEnterOrEsc(wb)) return false;
  if (portDevice(wb.settings.com, wb.settings.port) == "SIM") {
    SerialLink& l = serialLink(wb);
    l.normalModeJumper = false;  // the jumper to bootstrap mode
    if (openPort(wb, kSlowSpeed)) resetSimulatedBoard(wb);
  }
  return true;
}

bool sendToBootstrapLoader(Workbench& wb, const std::vector<uint8_t>& bytes) {
  if (!openPort(wb, kSlowSpeed)) return false;
  pauseMs(wb, wb.settings.delay);
  sendByte(wb, 0xFF);
  for (uint8_t v : bytes) {
    sendByte(wb, v);
    progressStep(wb.console.screen, wb.progress);
  }
  present(wb.console);
  return true;
}

bool sendProgrammingBlock(Workbench& wb, const CodeImage& loader) {
  setMessage(wb.messages, 3, "        Sende EEprom-Programmier-Block");
  showMessages(wb.console.screen, wb.messages);
  std::vector<uint8_t> block = imageBytes(loader);
  block.resize(kBootBlockSize, 0xFF);
  if (!sendToBootstrapLoader(wb, block)) return false;
  pauseMs(wb, 2 * wb.settings.delay);
  bool any = false;
  uint8_t last = drain(wb, 0, any);
  if (!any || last != block[kBootBlockSize - 1]) return false;
  if (!openPort(wb, kWorkingSpeed)) return false;
  uint8_t ready = 0;
  return receiveByte(wb, ready, kReadyWaitMs) && ready == kReady;
}

bool sendEepromCode(Workbench& wb, const CodeImage& code) {
  if (!openPort(wb, kWorkingSpeed)) return false;
  setMessage(wb.messages, 3, "        Sende EEprom-Code-Datei");
  showMessages(wb.console.screen, wb.messages);
  sendWord(wb, code.start);
  long remaining = code.count & 0xFFFF;
  for (const auto& block : code.blocks) {
    for (int p = 0; p < kPacketsPerBlock; ++p) {
      sendByte(wb, kPacket);
      progressStep(wb.console.screen, wb.progress);
      unsigned sum = 0;
      for (int i = 0; i < kPacketSize; ++i) {
        uint8_t v = block[p * kPacketSize + i];
        sendByte(wb, v);
        sum += v;
      }
      remaining -= kPacketSize;
      uint8_t ack = 0;
      if (!receiveByte(wb, ack, kAckWaitMs) || ack != (sum & 0xFF))
        return false;
      if (remaining <= 0) return true;
    }
  }
  return true;
}

void programEeprom(Workbench& wb, bool& startFlag) {
  startFlag = false;
  const Settings s = wb.settings;
  const std::string codeName = wb.files.codeName;
  ScreenGrid& screen = wb.console.screen;
  if (!askForBoardReset(wb, "EEPROM-Programmierung",
                        "DRAL-light einschalten oder Reset-Impuls geben")) {
    setMessage(wb.messages, 3, "EEprom wird nicht programmiert");
    return;
  }
  CodeImage loader, code;
  if (!readCodeFile(loader, s.eepromFile, screen)) {
    setMessage(wb.messages, 3, "Fehler beim Lesen der Datei " + s.eepromFile);
    return;
  }
  if (!readCodeFile(code, codeName, screen)) {
    setMessage(wb.messages, 3, "Fehler beim Einlesen");
    return;
  }
  if (!sendProgrammingBlock(wb, loader)) {
    setMessage(wb.messages, 3,
               "\x9A"
               "bertragung der Datei " +
                   s.eepromFile + " nicht gelungen");
    return;
  }
  if (sendEepromCode(wb, code)) {
    askForStart(wb, startFlag);
    return;
  }
  setMessage(wb.messages, 2,
             "Fehlerhafte \x9A"
             "bertragung");
  setMessage(wb.messages, 4, "DRAL-light kurz ausschalten oder RESET geben");
}
