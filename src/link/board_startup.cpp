#include "link/board_startup.h"

#include "link/board_reset.h"
#include "link/serial_port.h"
#include "shell/code_image.h"
#include "shell/workbench.h"

namespace {

constexpr uint8_t kSetAddress = 0x00, kData = 0x01, kStart = 0x06;
constexpr int kBootBlockSize = 256;
constexpr int kDataSize = 128;
// After the sync byte a running system answers within a character time at
// 1200 baud; three of them (25 ms) is the most we wait for it.
constexpr int kAnswerMs = 25;
constexpr int kBootAnswerMs = 999;

// Reads the bytes waiting; the last one read, or `last` if none waits.
uint8_t drain(Workbench& wb, uint8_t last) {
  uint8_t v;
  while (byteWaiting(wb) && receiveByte(wb, v, 1)) last = v;
  return last;
}

void toggleStep(Workbench& wb, Transfer& t) {
  writeText(wb.console.screen, t.phase ? "\b\b #" : "\b\b# ");
  t.phase = !t.phase;
}

// A board that did not boot needs its reset. In interactive use the
// start-up asks for it (wantsReset) and tries again; in batch use the
// simulated board gets it at once, for the next try.
bool failBoot(Workbench& wb, const char* text, bool& wantsReset) {
  setMessage(wb.messages, 3, text);
  if (!wb.batch) {
    wantsReset = true;
  } else if (portIsSimulated(wb)) {
    resetSimulatedBoard(wb);
    setMessage(wb.messages, 4,
               "  Reset-Impuls an das simulierte Board gegeben - bitte noch "
               "einmal");
  }
  return false;
}

// A system that answered the sync byte as running sends its ready byte
// soon after; one that does not is something else (a program that took
// the sync byte for its own) and needs the reset.
bool systemAnswers(Workbench& wb) {
  constexpr int kReadyMs = 1000;
  for (int i = 0; i < kReadyMs && !byteWaiting(wb); ++i) pauseMs(wb, 1);
  return byteWaiting(wb);
}

bool startBoardOnce(Workbench& wb, bool& wantsReset);

}  // namespace

void sendSetAddress(Workbench& wb, uint16_t address) {
  sendByte(wb, kSetAddress);
  sendWord(wb, address);
}

void sendStart(Workbench& wb, uint16_t address) {
  sendSetAddress(wb, address);
  sendByte(wb, kStart);
}

void sendCodeImage(Workbench& wb, const CodeImage& image, bool start,
                   Transfer& transfer) {
  sendSetAddress(wb, image.start);
  size_t blocks = image.blocks.size();
  for (size_t b = 0; b < blocks; ++b) {
    int bytes = b + 1 < blocks ? kBlockSize : image.used;
    int commands = (bytes + kDataSize - 1) / kDataSize;
    if (transfer.style == ProgressStyle::Indicator)
      progressStep(wb.console.screen, wb.progress);
    else
      toggleStep(wb, transfer);
    present(wb.console);
    for (int c = 0; c < commands; ++c) {
      sendByte(wb, kData);
      sendByte(wb, kDataSize);
      for (int i = 0; i < kDataSize; ++i)
        sendByte(wb, image.blocks[b][c * kDataSize + i]);
    }
  }
  if (start) sendStart(wb, image.start);
}

bool startBoard(Workbench& wb) {
  for (;;) {
    bool wantsReset = false;
    if (startBoardOnce(wb, wantsReset)) return true;
    if (!wantsReset || !offerBoardReset(wb)) return false;
  }
}

namespace {

bool startBoardOnce(Workbench& wb, bool& wantsReset) {
  const Settings s = wb.settings;
  ScreenGrid& screen = wb.console.screen;
  CodeImage boot;
  if (!readCodeFile(boot, s.bootFile, screen)) {
    setMessage(wb.messages, 5,
               "keine Datei " + s.bootFile + " auf Diskette gefunden");
    showMessages(screen, wb.messages);
    return false;
  }
  if (!openPort(wb, kSlowSpeed)) return false;
  drain(wb, 0);
  pauseMs(wb, s.delay);
  setMessage(wb.messages, 3, "        Sende Boot-Block");
  showMessages(screen, wb.messages);
  present(wb.console);

  // The loader's sync byte. A runtime system that runs already sees it at
  // 9600 baud as $80 and answers $00, which arrives here as $FF.
  sendByte(wb, 0xFF);
  uint8_t last = 34;
  if (receiveByte(wb, last, kAnswerMs)) last = drain(wb, last);
  if (serialLink(wb).escaped) {
    setMessage(wb.messages, 3, "  Abbruch mit Esc");
    return false;
  }
  if (last == 0xFF) {
    pauseMs(wb, 2 * s.delay);
    drain(wb, 0);
    if (!openPort(wb, kWorkingSpeed)) return false;
    return systemAnswers(wb) ||
           failBoot(wb, "  Das Laufzeitsystem meldet sich nicht", wantsReset);
  }

  std::vector<uint8_t> bytes = imageBytes(boot);
  bytes.resize(kBootBlockSize, 0xFF);
  last = 34;
  for (uint8_t v : bytes) {
    sendByte(wb, v);
    progressStep(screen, wb.progress);
    present(wb.console);
    if (byteWaiting(wb)) receiveByte(wb, last, 1);
  }
  pauseMs(wb, 2 * s.delay);
  last = drain(wb, last);
  if (last != bytes[kBootBlockSize - 1])
    return failBoot(wb,
                    "  Bootdaten konnten nicht \x81"
                    "bertragen werden",
                    wantsReset);

  if (!openPort(wb, kWorkingSpeed)) return false;
  uint8_t answer = 0;
  if (!receiveByte(wb, answer, kBootAnswerMs)) {
    if (serialLink(wb).escaped) {
      setMessage(wb.messages, 3, "  Abbruch mit Esc");
      return false;
    }
    pauseMs(wb, 1);
    return failBoot(wb,
                    " Bootdaten konnten nicht \x81"
                    "bertragen werden",
                    wantsReset);
  }
  if (answer != 0x00) return false;

  if (s.memory != "RAM") {
    sendStart(wb, 0x8000);  // the runtime system in the EEPROM
    return true;
  }
  setMessage(wb.messages, 3, "        Lade Monitor " + s.monitorFile);
  showMessages(screen, wb.messages);
  CodeImage system;
  if (!readCodeFile(system, s.monitorFile, screen)) {
    setMessage(wb.messages, 5,
               "keine Monitordatei " + s.monitorFile + " vorhanden");
    return false;
  }
  Transfer t;
  sendCodeImage(wb, system, true, t);
  return true;
}

}  // namespace
