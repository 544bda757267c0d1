#include "link/eeprom_programming.h"

#include "image/code_image.h"
#include "link/board_reset.h"
#include "link/board_session.h"
#include "link/board_startup.h"
#include "link/serial_port.h"
#include "platform/ascii.h"
#include "platform/hex_text.h"
#include "shell/workbench.h"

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

void askForStart(SerialLink& l, Console& con, MessageLines& messages,
                 bool& startFlag) {
  startFlag = false;
  setMessage(messages, 1,
             "  Daten korrekt \x81"
             "bertragen");
  setMessage(messages, 3, "  Starten?         S(tandalone");
  setMessage(messages, 4, "                   H(ostrechner");
  setMessage(messages, 5, "                   N(icht starten");
  showMessages(con.screen, messages);
  uint8_t key = asciiUpper(readKey(con));
  if (key == 'S') {
    if (sendStartCommand(l, con, messages, EepromBlock::StartStandalone)) {
      setProgramRuns(l, true);  // on its own, in real time
      setMessage(messages, 3, "  Programm als Standalone-Sytem gestartet....");
    }
  } else if (key == 'H') {
    clearScreen(con.screen);
    startFlag = sendStartCommand(l, con, messages, EepromBlock::StartWithHost);
  } else if (sendStartCommand(l, con, messages, EepromBlock::NoStart)) {
    setMessage(messages, 3, kResetHint);
  }
}

}  // namespace

bool askForBoardReset(const BoardSession& b, const std::string& title,
                      const std::string& request) {
  setMessage(b.messages, 2, title);
  setMessage(b.messages, 3, request);
  setMessage(b.messages, 4, "<RET> oder ESC zum Abbruch");
  showMessages(b.console.screen, b.messages);
  gotoXY(b.console.screen, 4, 16);
  if (!awaitEnterOrEsc(b.console)) return false;
  if (portDevice(b.settings.com, b.settings.port) == "SIM") {
    SerialLink& l = b.link;
    l.boardSetup.normalModeJumper = false;  // the jumper to bootstrap mode
    if (openPort(l, b.settings, kSlowSpeed, b.messages)) resetSimulatedBoard(l);
  }
  return true;
}

bool sendToBootstrapLoader(const BoardSession& b,
                           const std::vector<uint8_t>& bytes,
                           std::vector<uint8_t>& echoes) {
  SerialLink& l = b.link;
  echoes.clear();
  if (!openPort(l, b.settings, kSlowSpeed, b.messages)) return false;
  pauseMs(l, b.settings.delay);
  sendByte(l, kBootstrapSync);
  uint8_t v = 0;
  for (uint8_t out : bytes) {
    if (transferInterrupted(l, b.console)) return false;
    sendByte(l, out);
    progressStep(b.console.screen, b.progress);
    if (byteWaiting(l) && receiveByte(l, b.console, v, 1)) echoes.push_back(v);
  }
  present(b.console);
  readUntilQuiet(l, b.console, 0, &echoes);
  return !l.escaped;
}

bool sendProgrammingBlock(const BoardSession& b, const CodeImage& loader) {
  SerialLink& l = b.link;
  setMessage(b.messages, 3, "        Sende EEprom-Programmier-Block");
  showMessages(b.console.screen, b.messages);
  std::vector<uint8_t> block = imageBytes(loader);
  block.resize(kBootBlockSize, 0xFF);
  std::vector<uint8_t> echoes;
  if (!sendToBootstrapLoader(b, block, echoes)) return false;
  if (echoes.empty() || echoes.back() != block[kBootBlockSize - 1])
    return false;
  if (!openPort(l, b.settings, kWorkingSpeed, b.messages)) return false;
  uint8_t ready = 0;
  return receiveByte(l, b.console, ready, kReadyWaitMs) &&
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
bool sendPackets(const BoardSession& b, const CodeImage& code) {
  SerialLink& l = b.link;
  if (!openPort(l, b.settings, kWorkingSpeed, b.messages)) return false;
  bool first = true;
  setMessage(b.messages, 3, "        Sende EEprom-Code-Datei");
  showMessages(b.console.screen, b.messages);
  sendWord(l, code.start);
  if (!checkStartAddress(l, b.console, b.messages, code.start)) return false;
  long remaining = code.count & 0xFFFF;
  for (const auto& block : code.blocks) {
    for (int p = 0; p < kPacketsPerBlock; ++p) {
      if (!first && transferInterrupted(l, b.console)) return false;
      first = false;
      sendByte(l, EepromBlock::Packet);
      progressStep(b.console.screen, b.progress);
      unsigned sum = 0;
      for (int i = 0; i < kPacketSize; ++i) {
        uint8_t v = block[p * kPacketSize + i];
        sendByte(l, v);
        sum += v;
      }
      remaining -= kPacketSize;
      uint8_t ack = 0;
      if (!receiveByte(l, b.console, ack, kAckWaitMs)) {
        if (!l.escaped) setMessage(b.messages, 3, "  " + receiveFailure(l));
        return false;
      }
      if (ack != (sum & 0xFF)) return false;
      if (remaining <= 0) return true;
    }
  }
  return true;
}

}  // namespace

bool sendEepromCode(const BoardSession& b, const CodeImage& code) {
  if (sendPackets(b, code)) return true;
  SerialLink& l = b.link;
  if (l.escaped || portHungUp(l))
    setMessage(b.messages, 2, "  " + receiveFailure(l));
  else
    setMessage(b.messages, 2,
               "Fehlerhafte \x9A"
               "bertragung");
  setMessage(b.messages, 4, kResetHint);
  return false;
}

void programEeprom(Workbench& wb, bool& startFlag) {
  startFlag = false;
  const BoardSession b = boardSession(wb);
  const Settings s = wb.settings;
  const std::string codeName = wb.files.codeName;
  if (!askForBoardReset(b, "EEPROM-Programmierung",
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
  if (!sendProgrammingBlock(b, loader)) {
    setMessage(wb.messages, 3,
               "\x9A"
               "bertragung der Datei " +
                   s.eepromFile + " nicht gelungen");
    return;
  }
  if (sendEepromCode(b, code))
    askForStart(b.link, wb.console, wb.messages, startFlag);
}
