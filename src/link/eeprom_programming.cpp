#include "link/eeprom_programming.h"

#include "image/code_image.h"
#include "link/board_reset.h"
#include "link/board_startup.h"
#include "link/serial_port.h"
#include "shell/workbench.h"
#include "translators/common/hex_text.h"

namespace {

constexpr uint8_t kReady = 0x99;
constexpr uint8_t kPacket = 0x40;
constexpr int kPacketSize = 64;
constexpr int kPacketsPerBlock = kBlockSize / kPacketSize;
constexpr int kBootBlockSize = 256;
constexpr int kReadyWaitMs = 1000;
constexpr int kAckWaitMs = 100;
// The block's check: the address where its next packet would go.
constexpr uint8_t kCheck = 0x0A;
constexpr const char* kResetHint =
    "DRAL-light kurz ausschalten oder RESET geben";

uint8_t upper(uint8_t k) { return k >= 'a' && k <= 'z' ? k - 32 : k; }

// Sends a start command; the block sends it back as it arrived before it
// acts on it. False (with the messages) if it did not come back the same.
bool sendStartCommand(Workbench& wb, uint8_t command) {
  sendByte(wb, command);
  uint8_t back = 0;
  bool got = receiveByte(wb, back, kAckWaitMs);
  if (got && back == command) return true;
  setMessage(wb.messages, 2, "  Startbefehl nicht best\x84tigt");
  setMessage(wb.messages, 3,
             !got ? "  " + receiveFailure(wb)
                  : "  Das Board erhielt $" + hexWord(back).substr(2) +
                        " statt $" + hexWord(command).substr(2));
  setMessage(wb.messages, 4, kResetHint);
  return false;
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
    if (sendStartCommand(wb, 0xFF)) {
      setProgramRuns(wb, true);  // on its own, in real time
      setMessage(wb.messages, 3,
                 "  Programm als Standalone-Sytem gestartet....");
    }
  } else if (key == 'H') {
    clearScreen(wb.console.screen);
    startFlag = sendStartCommand(wb, 0xF0);
  } else if (sendStartCommand(wb, 0x00)) {
    setMessage(wb.messages, 3, kResetHint);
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

bool sendToBootstrapLoader(Workbench& wb, const std::vector<uint8_t>& bytes,
                           std::vector<uint8_t>& echoes) {
  echoes.clear();
  if (!openPort(wb, kSlowSpeed)) return false;
  pauseMs(wb, wb.settings.delay);
  sendByte(wb, 0xFF);
  uint8_t v = 0;
  for (uint8_t b : bytes) {
    if (transferInterrupted(wb)) return false;
    sendByte(wb, b);
    progressStep(wb.console.screen, wb.progress);
    if (byteWaiting(wb) && receiveByte(wb, v, 1)) echoes.push_back(v);
  }
  present(wb.console);
  readUntilQuiet(wb, 0, &echoes);
  return !serialLink(wb).escaped;
}

bool sendProgrammingBlock(Workbench& wb, const CodeImage& loader) {
  setMessage(wb.messages, 3, "        Sende EEprom-Programmier-Block");
  showMessages(wb.console.screen, wb.messages);
  std::vector<uint8_t> block = imageBytes(loader);
  block.resize(kBootBlockSize, 0xFF);
  std::vector<uint8_t> echoes;
  if (!sendToBootstrapLoader(wb, block, echoes)) return false;
  if (echoes.empty() || echoes.back() != block[kBootBlockSize - 1])
    return false;
  if (!openPort(wb, kWorkingSpeed)) return false;
  uint8_t ready = 0;
  return receiveByte(wb, ready, kReadyWaitMs) && ready == kReady;
}

namespace {

// The start address arrived as sent: the block's check answers where its
// next packet would go. Asked before the first packet, so that nothing is
// burnt at an address the host did not send.
bool checkStartAddress(Workbench& wb, uint16_t start) {
  sendByte(wb, kCheck);
  uint16_t held = 0;
  if (!receiveWord(wb, held, kAckWaitMs)) {
    if (!serialLink(wb).escaped)
      setMessage(wb.messages, 3, "  " + receiveFailure(wb));
    return false;
  }
  if (held == start) return true;
  setMessage(wb.messages, 3,
             "  Das Board erhielt die Startadresse $" + hexWord(held) +
                 " statt $" + hexWord(start));
  return false;
}

// The check of the start address, then the packets.
bool sendPackets(Workbench& wb, const CodeImage& code) {
  if (!openPort(wb, kWorkingSpeed)) return false;
  bool first = true;
  setMessage(wb.messages, 3, "        Sende EEprom-Code-Datei");
  showMessages(wb.console.screen, wb.messages);
  sendWord(wb, code.start);
  if (!checkStartAddress(wb, code.start)) return false;
  long remaining = code.count & 0xFFFF;
  for (const auto& block : code.blocks) {
    for (int p = 0; p < kPacketsPerBlock; ++p) {
      if (!first && transferInterrupted(wb)) return false;
      first = false;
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
      if (!receiveByte(wb, ack, kAckWaitMs)) {
        if (!serialLink(wb).escaped)
          setMessage(wb.messages, 3, "  " + receiveFailure(wb));
        return false;
      }
      if (ack != (sum & 0xFF)) return false;
      if (remaining <= 0) return true;
    }
  }
  return true;
}

}  // namespace

bool sendEepromCode(Workbench& wb, const CodeImage& code) {
  if (sendPackets(wb, code)) return true;
  SerialLink& l = serialLink(wb);
  if (l.escaped || l.hungUp)
    setMessage(wb.messages, 2, "  " + receiveFailure(wb));
  else
    setMessage(wb.messages, 2,
               "Fehlerhafte \x9A"
               "bertragung");
  setMessage(wb.messages, 4, kResetHint);
  return false;
}

void programEeprom(Workbench& wb, bool& startFlag) {
  startFlag = false;
  const Settings s = wb.settings;
  const std::string codeName = wb.files.codeName;
  if (!askForBoardReset(wb, "EEPROM-Programmierung",
                        "DRAL-light einschalten oder Reset-Impuls geben")) {
    setMessage(wb.messages, 3, "EEprom wird nicht programmiert");
    return;
  }
  CodeImage loader, code;
  if (!readBoardFile(wb, loader, s.eepromFile, 4)) {
    setMessage(wb.messages, 3, "Fehler beim Lesen der Datei " + s.eepromFile);
    return;
  }
  if (!readBoardFile(wb, code, codeName, 4)) {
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
  if (sendEepromCode(wb, code)) askForStart(wb, startFlag);
}
