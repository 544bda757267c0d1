#include "link/eeprom_programming.h"

#include <algorithm>

#include "image/code_image.h"
#include "image/runtime_top.h"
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

// The address arrived as sent: the block's check answers where its next
// packet would go. Asked before the first packet, so that nothing is
// burnt at an address the host did not send.
bool checkAddress(SerialLink& l, Console& con, MessageLines& messages,
                  uint16_t address) {
  sendByte(l, EepromBlock::Check);
  uint16_t held = 0;
  if (!receiveWord(l, con, held, kAckWaitMs)) {
    if (!l.escaped) setMessage(messages, 3, "  " + receiveFailure(l));
    return false;
  }
  if (held == address) return true;
  setMessage(messages, 3,
             "  Das Board erhielt die Startadresse $" + hexWord(held) +
                 " statt $" + hexWord(address));
  return false;
}

// One packet: the 64 bytes of an image from `offset` on, for `address`.
struct Packet {
  const CodeImage* image;
  uint32_t offset;
  uint16_t address;
};

// The code's packets: every one up to the one in which the byte count
// (its low 16 bits) is reached, at least one, at most its blocks' worth.
void addCodePackets(std::vector<Packet>& out, const CodeImage& code) {
  const long all = static_cast<long>(code.blocks.size()) * kPacketsPerBlock;
  const long wanted = std::max(1L, ((code.count & 0xFFFF) + 63L) / 64);
  for (long p = 0; p < std::min(all, wanted); ++p) {
    uint32_t offset = static_cast<uint32_t>(p) * kPacketSize;
    out.push_back({&code, offset, static_cast<uint16_t>(code.start + offset)});
  }
}

// The top page's packets (it begins at $FE00 and ends by $FFBD): the last
// one moved back to end at $FFBD, overlapping the one before it.
void addTopPackets(std::vector<Packet>& out, const CodeImage& top) {
  for (uint32_t offset = 0; offset < top.count; offset += kPacketSize) {
    uint32_t at = std::min<uint32_t>(
        offset, kRuntimeTopLast + 1u - kPacketSize - top.start);
    out.push_back({&top, at, static_cast<uint16_t>(top.start + at)});
  }
}

// Sends the packet and waits for its acknowledgement.
bool sendPacket(const BoardSession& b, const Packet& p) {
  SerialLink& l = b.link;
  sendByte(l, EepromBlock::Packet);
  progressStep(b.console.screen, b.progress);
  unsigned sum = 0;
  for (int i = 0; i < kPacketSize; ++i) {
    uint8_t v = byteAt(*p.image, p.offset + i);
    sendByte(l, v);
    sum += v;
  }
  uint8_t ack = 0;
  if (!receiveByte(l, b.console, ack, kAckWaitMs)) {
    if (!l.escaped) setMessage(b.messages, 3, "  " + receiveFailure(l));
    return false;
  }
  return ack == (sum & 0xFF);
}

// The address for the next packets, and its check.
bool sendNewAddress(const BoardSession& b, uint16_t address) {
  sendByte(b.link, EepromBlock::NewAddress);
  sendWord(b.link, address);
  return checkAddress(b.link, b.console, b.messages, address);
}

// The check of the start address, then the packets; a packet that does
// not follow the one before goes to its address after a new address.
bool sendPackets(const BoardSession& b, const CodeImage& code,
                 const CodeImage& top) {
  SerialLink& l = b.link;
  if (!openPort(l, b.settings, kWorkingSpeed, b.messages)) return false;
  setMessage(b.messages, 3, "        Sende EEprom-Code-Datei");
  showMessages(b.console.screen, b.messages);
  sendWord(l, code.start);
  if (!checkAddress(l, b.console, b.messages, code.start)) return false;
  std::vector<Packet> packets;
  addCodePackets(packets, code);
  if (top.count > 0) addTopPackets(packets, top);
  uint16_t next = code.start;
  for (size_t i = 0; i < packets.size(); ++i) {
    const Packet& p = packets[i];
    if (i > 0 && transferInterrupted(l, b.console)) return false;
    if (p.address != next && !sendNewAddress(b, p.address)) return false;
    if (!sendPacket(b, p)) return false;
    next = static_cast<uint16_t>(p.address + kPacketSize);
  }
  return top.count == 0 || sendNewAddress(b, code.start);
}

}  // namespace

bool sendEepromCode(const BoardSession& b, const CodeImage& code,
                    const CodeImage& top) {
  if (sendPackets(b, code, top)) return true;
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
  CodeImage loader, code, top;
  if (!readBoardFile(wb.messages, loader, s.eepromFile, 4)) {
    setMessage(wb.messages, 3, "Fehler beim Lesen der Datei " + s.eepromFile);
    return;
  }
  if (!readBoardFile(wb.messages, code, codeName, 4)) {
    setMessage(wb.messages, 3, "Fehler beim Einlesen");
    return;
  }
  // A runtime system with a part in the top page is burnt whole, so that
  // the board standing alone has all of it.
  if (!readRuntimeTop(wb.messages, code, codeName, top, 3)) return;
  if (!sendProgrammingBlock(b, loader)) {
    setMessage(wb.messages, 3,
               "\x9A"
               "bertragung der Datei " +
                   s.eepromFile + " nicht gelungen");
    return;
  }
  if (sendEepromCode(b, code, top))
    askForStart(b.link, wb.console, wb.messages, startFlag);
}
