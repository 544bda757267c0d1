#include "link/eeprom_programming.h"

#include "image/code_image.h"
#include "link/board_reset.h"
#include "link/board_startup.h"
#include "link/serial_port.h"
#include "platform/ascii.h"
#include "shell/workbench.h"
#include "translators/common/hex_text.h"

namespace {

constexpr int kPacketSize = EepromBlock::PacketSize;
constexpr int kPacketsPerBlock = kBlockSize / kPacketSize;
constexpr int kReadyWaitMs = 1000;
constexpr int kAckWaitMs = 100;
constexpr const char* kResetHint =
    "DRAL-light kurz ausschalten oder RESET geben";

// Sends a start command; the block sends it back as it arrived before it
// acts on it. False (with the messages) if it did not come back the same.
bool sendStartCommand(SerialLink& l, Console& con, MessageLines& messages,
                      uint8_t command) {
  sendByte(l, command);
  uint8_t back = 0;
  bool got = receiveByte(l, con, back, kAckWaitMs);
  if (got && back == command) return true;
  setMessage(messages, 2, "  Startbefehl nicht best\x84tigt");
  setMessage(messages, 3,
             !got ? "  " + receiveFailure(l)
                  : "  Das Board erhielt $" + hexWord(back).substr(2) +
                        " statt $" + hexWord(command).substr(2));
  setMessage(messages, 4, kResetHint);
  return false;
}

void askForStart(Workbench& wb, bool& startFlag) {
  SerialLink& l = serialLink(wb);
  startFlag = false;
  setMessage(wb.messages, 1,
             "  Daten korrekt \x81"
             "bertragen");
  setMessage(wb.messages, 3, "  Starten?         S(tandalone");
  setMessage(wb.messages, 4, "                   H(ostrechner");
  setMessage(wb.messages, 5, "                   N(icht starten");
  showMessages(wb.console.screen, wb.messages);
  uint8_t key = asciiUpper(readKey(wb.console));
  if (key == 'S') {
    if (sendStartCommand(l, wb.console, wb.messages,
                         EepromBlock::StartStandalone)) {
      setProgramRuns(l, true);  // on its own, in real time
      setMessage(wb.messages, 3,
                 "  Programm als Standalone-Sytem gestartet....");
    }
  } else if (key == 'H') {
    clearScreen(wb.console.screen);
    startFlag = sendStartCommand(l, wb.console, wb.messages,
                                 EepromBlock::StartWithHost);
  } else if (sendStartCommand(l, wb.console, wb.messages,
                              EepromBlock::NoStart)) {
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
  if (!awaitEnterOrEsc(wb.console)) return false;
  if (portDevice(wb.settings.com, wb.settings.port) == "SIM") {
    SerialLink& l = serialLink(wb);
    l.boardSetup.normalModeJumper = false;  // the jumper to bootstrap mode
    if (openPort(l, wb.settings, kSlowSpeed, wb.messages))
      resetSimulatedBoard(l);
  }
  return true;
}

bool sendToBootstrapLoader(Workbench& wb, const std::vector<uint8_t>& bytes,
                           std::vector<uint8_t>& echoes) {
  SerialLink& l = serialLink(wb);
  echoes.clear();
  if (!openPort(l, wb.settings, kSlowSpeed, wb.messages)) return false;
  pauseMs(l, wb.settings.delay);
  sendByte(l, kBootstrapSync);
  uint8_t v = 0;
  for (uint8_t b : bytes) {
    if (transferInterrupted(l, wb.console)) return false;
    sendByte(l, b);
    progressStep(wb.console.screen, wb.progress);
    if (byteWaiting(l) && receiveByte(l, wb.console, v, 1)) echoes.push_back(v);
  }
  present(wb.console);
  readUntilQuiet(l, wb.console, 0, &echoes);
  return !l.escaped;
}

bool sendProgrammingBlock(Workbench& wb, const CodeImage& loader) {
  SerialLink& l = serialLink(wb);
  setMessage(wb.messages, 3, "        Sende EEprom-Programmier-Block");
  showMessages(wb.console.screen, wb.messages);
  std::vector<uint8_t> block = imageBytes(loader);
  block.resize(kBootBlockSize, 0xFF);
  std::vector<uint8_t> echoes;
  if (!sendToBootstrapLoader(wb, block, echoes)) return false;
  if (echoes.empty() || echoes.back() != block[kBootBlockSize - 1])
    return false;
  if (!openPort(l, wb.settings, kWorkingSpeed, wb.messages)) return false;
  uint8_t ready = 0;
  return receiveByte(l, wb.console, ready, kReadyWaitMs) &&
         ready == EepromBlock::Ready;
}

namespace {

// The start address arrived as sent: the block's check answers where its
// next packet would go. Asked before the first packet, so that nothing is
// burnt at an address the host did not send.
bool checkStartAddress(SerialLink& l, Console& con, MessageLines& messages,
                       uint16_t start) {
  sendByte(l, EepromBlock::Check);
  uint16_t held = 0;
  if (!receiveWord(l, con, held, kAckWaitMs)) {
    if (!l.escaped) setMessage(messages, 3, "  " + receiveFailure(l));
    return false;
  }
  if (held == start) return true;
  setMessage(messages, 3,
             "  Das Board erhielt die Startadresse $" + hexWord(held) +
                 " statt $" + hexWord(start));
  return false;
}

// The check of the start address, then the packets.
bool sendPackets(Workbench& wb, const CodeImage& code) {
  SerialLink& l = serialLink(wb);
  if (!openPort(l, wb.settings, kWorkingSpeed, wb.messages)) return false;
  bool first = true;
  setMessage(wb.messages, 3, "        Sende EEprom-Code-Datei");
  showMessages(wb.console.screen, wb.messages);
  sendWord(l, code.start);
  if (!checkStartAddress(l, wb.console, wb.messages, code.start)) return false;
  long remaining = code.count & 0xFFFF;
  for (const auto& block : code.blocks) {
    for (int p = 0; p < kPacketsPerBlock; ++p) {
      if (!first && transferInterrupted(l, wb.console)) return false;
      first = false;
      sendByte(l, EepromBlock::Packet);
      progressStep(wb.console.screen, wb.progress);
      unsigned sum = 0;
      for (int i = 0; i < kPacketSize; ++i) {
        uint8_t v = block[p * kPacketSize + i];
        sendByte(l, v);
        sum += v;
      }
      remaining -= kPacketSize;
      uint8_t ack = 0;
      if (!receiveByte(l, wb.console, ack, kAckWaitMs)) {
        if (!l.escaped) setMessage(wb.messages, 3, "  " + receiveFailure(l));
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
  if (l.escaped || portHungUp(l))
    setMessage(wb.messages, 2, "  " + receiveFailure(l));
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
  if (!readBoardFile(wb.messages, loader, s.eepromFile, 4)) {
    setMessage(wb.messages, 3, "Fehler beim Lesen der Datei " + s.eepromFile);
    return;
  }
  if (!readBoardFile(wb.messages, code, codeName, 4)) {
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
