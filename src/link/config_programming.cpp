#include "link/config_programming.h"

#include <algorithm>

#include "image/code_image.h"
#include "link/board_session.h"
#include "link/board_startup.h"
#include "link/eeprom_programming.h"
#include "link/serial_port.h"
#include "platform/ascii.h"
#include "platform/hex_text.h"
#include "shell/workbench.h"

namespace {

constexpr size_t kValueLength = 6;
// The loader erases and programs CONFIG (10 ms each) after the bootstrap
// loader's idle gap, then sends the value back.
constexpr int kDoneWaitMs = 1000;

// False with the reason in message line 6 (a missing file in line 3).
bool sendConfigLoader(const BoardSession& b, uint8_t value) {
  SerialLink& l = b.link;
  const std::string& name = b.settings.configFile;
  CodeImage loader;
  if (!readBoardFile(b.messages, loader, name, 4)) {
    setMessage(b.messages, 3, "keine Datei " + name + " gefunden");
    return false;
  }
  std::vector<uint8_t> bytes = imageBytes(loader);
  bytes.resize(loader.count);
  if (bytes.size() > 1) bytes[1] = value;
  std::vector<uint8_t> echoes;
  if (!sendToBootstrapLoader(b, bytes, echoes)) {
    setMessage(b.messages, 6, "  " + (l.escaped ? receiveFailure(l) : l.error));
    return false;
  }
  // Every byte echoed as sent (a break or noise before them aside).
  if (echoes.size() < bytes.size() ||
      !std::equal(bytes.begin(), bytes.end(),
                  echoes.end() - static_cast<long>(bytes.size()))) {
    setMessage(b.messages, 6,
               echoes.empty() ? "  Der Bootstrap-Lader antwortet nicht"
                              : "  Der Bootstrap-Lader gibt den Lader "
                                "falsch zur\x81"
                                "ck");
    return false;
  }
  uint8_t done = 0;
  if (!receiveByte(l, b.console, done, kDoneWaitMs) || done != value) {
    setMessage(b.messages, 6,
               l.escaped ? "  " + receiveFailure(l)
                         : "  " + name + " meldet die Programmierung nicht");
    return false;
  }
  return true;
}

}  // namespace

bool configValue(const std::string& text, uint8_t& value) {
  bool valid = !text.empty();
  unsigned v = 0;
  for (char c : text) {
    int d = hexDigitValue(static_cast<uint8_t>(c));
    if (d >= 0)
      v = (v * 16 + static_cast<unsigned>(d)) & 0xFFFF;
    else
      valid = false;
  }
  value = static_cast<uint8_t>(v);
  return valid && v <= 0xFF;
}

void programConfig(Workbench& wb) {
  const BoardSession b = boardSession(wb);
  ScreenGrid& screen = wb.console.screen;
  if (!askForBoardReset(b, "CONFIG-Programmierung",
                        "DRAL-System einschalten oder Reset-Impuls geben")) {
    setMessage(wb.messages, 3, "Config-Register wird nicht programmiert");
    return;
  }
  setMessage(wb.messages, 3,
             "    Welchen Hex-Wert soll das Config-Register erhalten: $");
  showMessages(screen, wb.messages);
  gotoXY(screen, 61, 13);
  uint8_t value = 0;
  if (!configValue(readLine(wb.console, kValueLength), value)) {
    setMessage(wb.messages, 3,
               "\afalsche Wertzuweisung f\x81r CONFIG-Register");
    return;
  }
  // the digits and a blank, so that two blanks follow them in line 4
  std::string h = hexByte(value) + ' ';
  setMessage(wb.messages, 3, "        Programmiere Configregister mit $" + h);
  showMessages(screen, wb.messages);
  if (!sendConfigLoader(b, value)) {
    setMessage(wb.messages, 5, "\aConfigprogrammierung nicht m\x94glich");
    return;
  }
  setMessage(wb.messages, 2, "Configprogrammierung durchgef\x81hrt");
  setMessage(
      wb.messages, 4,
      "Der neue Wert $" + h + " wird erst nach einem RESET des Dral g\x81ltig");
}
