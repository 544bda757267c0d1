#include "link/board_startup.h"

#include "image/code_image.h"
#include "image/runtime_top.h"
#include "link/board_reset.h"
#include "link/board_session.h"
#include "link/monitor_protocol.h"
#include "link/serial_port.h"
#include "platform/console.h"
#include "platform/hex_text.h"
#include "shell/message_lines.h"
#include "shell/settings.h"

namespace {

constexpr int kDataSize = 128;
// After the sync byte a running system answers within a character time at
// 1200 baud; three of them (25 ms) is the most we wait for it.
constexpr int kAnswerMs = 25;
constexpr int kBootAnswerMs = 999;
constexpr int kQuietReadLimit = 4096;
// The check sums up to 32 KB at about 25 us a byte (at an E clock of
// 2 MHz; twice that on a 4 MHz crystal).
constexpr int kCheckAnswerMs = 5000;

void toggleStep(ScreenGrid& s, Transfer& t) {
  writeText(s, t.phase ? "\b\b #" : "\b\b# ");
  t.phase = !t.phase;
}

// The start-up is left (Esc, a port that hung up): no reset would help.
bool leaveBoot(MessageLines& messages, const std::string& text) {
  setMessage(messages, 3, text);
  return false;
}

// A board that did not boot needs its reset. In interactive use the
// start-up asks for it (wantsReset) and tries again; in batch use the
// simulated board gets it at once, for the next try.
bool failBoot(const BoardSession& b, const std::string& text,
              bool& wantsReset) {
  SerialLink& l = b.link;
  setMessage(b.messages, 3, text);
  if (!b.batch) {
    wantsReset = true;
  } else if (portIsSimulated(l)) {
    resetSimulatedBoard(l);
    setMessage(b.messages, 4,
               "  Reset-Impuls an das simulierte Board gegeben - bitte noch "
               "einmal");
  }
  return false;
}

// A system that answered the sync byte as running sends its ready byte
// soon after; one that does not is something else (a program that took
// the sync byte for its own) and needs the reset.
// Our system says nothing between its answer and the ready byte (it drops
// what comes meanwhile); a program that took the sync byte for its own
// talks at once.
bool systemAnswers(SerialLink& l, Console& con) {
  constexpr int kSilentMs = 150, kReadyMs = 1000;
  uint8_t stray = 0;
  if (receiveByte(l, con, stray, kSilentMs)) return false;
  for (int i = kSilentMs; i < kReadyMs && !byteWaiting(l); ++i) pauseMs(l, 1);
  return byteWaiting(l);
}

bool startBoardOnce(const BoardSession& b, bool& wantsReset);

}  // namespace

uint8_t drain(SerialLink& l, Console& con, uint8_t last) {
  uint8_t v;
  while (byteWaiting(l) && receiveByte(l, con, v, 1)) last = v;
  return last;
}

uint8_t readUntilQuiet(SerialLink& l, Console& con, uint8_t last,
                       std::vector<uint8_t>* into) {
  // 30 bit times at 115200 / divisor baud, in whole milliseconds.
  int quietMs = static_cast<int>((30000u * l.divisor + 115199u) / 115200u);
  uint8_t v = 0;
  for (int n = 0; n < kQuietReadLimit && receiveByte(l, con, v, quietMs); ++n) {
    last = v;
    if (into) into->push_back(v);
  }
  return last;
}

bool readBoardFile(MessageLines& messages, CodeImage& image,
                   const std::string& name, int line) {
  ScreenGrid aside;
  if (readCodeFile(image, name, aside)) return true;
  std::string text;
  for (int r = 1; r < aside.row; ++r) text += rowText(aside, r);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  setMessage(messages, line, text);
  return false;
}

bool readRuntimeTop(MessageLines& messages, const CodeImage& system,
                    const std::string& systemFile, CodeImage& top, int line) {
  top = CodeImage{};
  if (!usesRuntimeTop(system)) return true;
  const std::string topFile = runtimeTopFile(systemFile);
  if (!readBoardFile(messages, top, topFile, 4)) {
    setMessage(messages, line, "keine Monitordatei " + topFile + " vorhanden");
    return false;
  }
  if (fitsRuntimeTop(top)) return true;
  setMessage(messages, line,
             "Monitordatei " + topFile + " liegt nicht bei $FE00-$FFBD");
  return false;
}

void sendSetAddress(SerialLink& l, uint16_t address) {
  sendByte(l, MonitorCommand::SetPointer);
  sendWord(l, address);
}

void sendStart(SerialLink& l, uint16_t address) {
  sendSetAddress(l, address);
  sendByte(l, MonitorCommand::Run);
}

// The data commands block b of the image goes in.
int dataCommands(const CodeImage& image, size_t b) {
  int bytes = b + 1 < image.blocks.size() ? kBlockSize : image.used;
  return (bytes + kDataSize - 1) / kDataSize;
}

bool transferInterrupted(SerialLink& l, Console& con) {
  if (keyWaiting(con) && con.keys.front() == Key::Esc) {
    con.keys.pop_front();
    l.escaped = true;
    return true;
  }
  l.escaped = false;
  return portHungUp(l);
}

bool sendCodeImage(SerialLink& l, Console& con, ProgressPath& progress,
                   const CodeImage& image, bool start, Transfer& transfer) {
  sendSetAddress(l, image.start);
  size_t blocks = image.blocks.size();
  for (size_t b = 0; b < blocks; ++b) {
    if (b > 0 && transferInterrupted(l, con)) return false;
    int commands = dataCommands(image, b);
    if (transfer.style == ProgressStyle::Indicator)
      progressStep(con.screen, progress);
    else
      toggleStep(con.screen, transfer);
    present(con);
    for (int c = 0; c < commands; ++c) {
      sendByte(l, MonitorCommand::Write);
      sendByte(l, kDataSize);
      for (int i = 0; i < kDataSize; ++i)
        sendByte(l, image.blocks[b][c * kDataSize + i]);
    }
  }
  if (start) sendStart(l, image.start);
  return true;
}

uint16_t codeImageSum(const CodeImage& image) {
  uint16_t sum = 0;
  for (size_t b = 0; b < image.blocks.size(); ++b) {
    int n = dataCommands(image, b) * kDataSize;
    for (int i = 0; i < n; ++i) sum += image.blocks[b][i];
  }
  return sum;
}

CheckResult verifyCodeImage(SerialLink& l, Console& con,
                            const CodeImage& image) {
  sendByte(l, MonitorCommand::Check);
  uint16_t held = 0;
  if (!receiveWord(l, con, held, kCheckAnswerMs)) return CheckResult::NoAnswer;
  return held == codeImageSum(image) ? CheckResult::Same
                                     : CheckResult::Different;
}

bool startBoard(const BoardSession& b) {
  SerialLink& l = b.link;
  for (;;) {
    bool wantsReset = false;
    if (startBoardOnce(b, wantsReset)) return true;
    if (!wantsReset) return false;
    if (!offerBoardReset(l, b.console, b.messages)) {
      l.escaped = true;  // the user gave up with Esc
      return false;
    }
  }
}

namespace {

bool startBoardOnce(const BoardSession& b, bool& wantsReset) {
  SerialLink& l = b.link;
  const Settings s = b.settings;
  ScreenGrid& screen = b.console.screen;
  CodeImage boot;
  if (!readBoardFile(b.messages, boot, s.bootFile, 4)) {
    setMessage(b.messages, 5,
               "keine Datei " + s.bootFile + " auf Diskette gefunden");
    showMessages(screen, b.messages);
    return false;
  }
  if (!openPort(l, b.settings, kSlowSpeed, b.messages)) return false;
  drain(l, b.console, 0);
  pauseMs(l, s.delay);
  setMessage(b.messages, 3, "        Sende Boot-Block");
  showMessages(screen, b.messages);
  present(b.console);

  // The loader's sync byte. A runtime system that runs already sees it at
  // 9600 baud as $80 and answers $00, which arrives here as $FF.
  sendByte(l, kBootstrapSync);
  // It sends its ready byte at 9600 baud about 250 ms later: the host
  // switches at once, whatever DELAY says. (A bootstrap loader waits for
  // the boot block meanwhile, no longer than four character times.)
  uint8_t last = 34;
  if (receiveByte(l, b.console, last, kAnswerMs))
    last = drain(l, b.console, last);
  if (l.escaped) return leaveBoot(b.messages, "  Abbruch mit Esc");
  if (last == kRunningSystemAnswer) {
    if (!openPort(l, b.settings, kWorkingSpeed, b.messages)) return false;
    return systemAnswers(l, b.console) ||
           failBoot(b, "  Das Laufzeitsystem meldet sich nicht", wantsReset);
  }

  std::vector<uint8_t> bytes = imageBytes(boot);
  bytes.resize(kBootBlockSize, 0xFF);
  last = 34;
  for (uint8_t v : bytes) {
    if (transferInterrupted(l, b.console))
      return leaveBoot(b.messages, "  " + receiveFailure(l));
    sendByte(l, v);
    progressStep(screen, b.progress);
    present(b.console);
    if (byteWaiting(l)) receiveByte(l, b.console, last, 1);
  }
  // Up to the last echo, and no longer: the boot block answers at 9600
  // baud about 150 ms after it.
  last = readUntilQuiet(l, b.console, last);
  if (l.escaped) return leaveBoot(b.messages, "  Abbruch mit Esc");
  if (last != bytes[kBootBlockSize - 1])
    return failBoot(b,
                    "  Bootdaten konnten nicht \x81"
                    "bertragen werden",
                    wantsReset);

  if (!openPort(l, b.settings, kWorkingSpeed, b.messages)) return false;
  uint8_t answer = 0;
  if (!receiveByte(l, b.console, answer, kBootAnswerMs)) {
    if (l.escaped) return leaveBoot(b.messages, "  Abbruch mit Esc");
    pauseMs(l, 1);
    return failBoot(b,
                    " Bootdaten konnten nicht \x81"
                    "bertragen werden",
                    wantsReset);
  }
  if (answer != kBootBlockReady)
    return failBoot(b,
                    "  Der Boot-Block meldet sich falsch: $" +
                        hexWord(answer).substr(2) + " statt $00",
                    wantsReset);

  if (s.memory != "RAM") {
    sendStart(l, kRuntimeStart);  // the runtime system in the EEPROM
    return true;
  }
  setMessage(b.messages, 3, "        Lade Monitor " + s.monitorFile);
  showMessages(screen, b.messages);
  CodeImage system;
  if (!readBoardFile(b.messages, system, s.monitorFile, 4)) {
    setMessage(b.messages, 5,
               "keine Monitordatei " + s.monitorFile + " vorhanden");
    return false;
  }
  // The part of the runtime system in the top page goes first, so that
  // the system starts whole.
  CodeImage top;
  if (!readRuntimeTop(b.messages, system, s.monitorFile, top, 5)) return false;
  Transfer t;
  if ((top.count == 0 ||
       sendCodeImage(l, b.console, b.progress, top, false, t)) &&
      sendCodeImage(l, b.console, b.progress, system, true, t))
    return true;
  return failBoot(b, "  " + receiveFailure(l), wantsReset);
}

}  // namespace
