#include "platform/console.h"

#include "platform/terminal.h"

void pushKeys(Console& con, std::string_view keys) {
  for (unsigned char c : keys) con.keys.push_back(c);
}

void pushExtendedKey(Console& con, uint8_t scanCode) {
  con.keys.push_back(0);
  con.keys.push_back(scanCode);
}

void present(Console& con) {
  if (con.terminal) terminalPresent(*con.terminal, con.screen);
}

bool keyWaiting(Console& con) {
  if (con.keys.empty() && con.terminal) {
    present(con);
    terminalPoll(*con.terminal, false, con.keys);
  }
  return !con.keys.empty();
}

bool takeTypedKey(Console& con, uint8_t key) {
  if (con.terminal) terminalPoll(*con.terminal, false, con.keys);
  for (size_t i = 0; i < con.keys.size(); ++i) {
    if (con.keys[i] == 0) {
      ++i;  // an extended key: 0 and its scan code
    } else if (con.keys[i] == key) {
      con.keys.erase(con.keys.begin(), con.keys.begin() + i + 1);
      return true;
    }
  }
  return false;
}

void pushKeysLater(Console& con, std::string_view keys) {
  con.laterKeys.emplace_back(keys);
}

uint8_t readKey(Console& con) {
  if (con.keys.empty() && !con.laterKeys.empty()) {
    pushKeys(con, con.laterKeys.front());
    con.laterKeys.pop_front();
  }
  if (con.keys.empty()) {
    if (!con.terminal) throw KeyScriptEnded();
    present(con);
    while (con.keys.empty()) terminalPoll(*con.terminal, true, con.keys);
  }
  uint8_t k = con.keys.front();
  con.keys.pop_front();
  return k;
}

namespace {
// The line editing of both readers; false if Esc ended it (when Esc
// counts).
bool editLine(Console& con, size_t maxLen, bool escCancels, std::string& line) {
  line.clear();
  for (;;) {
    uint8_t k = readKey(con);
    if (k == 0) {
      readKey(con);  // the scan code of an extended key
      continue;
    }
    if (k == '\r') break;
    if (k == 27 && escCancels) {
      writeLine(con.screen);
      return false;
    }
    if (k == 8) {
      if (!line.empty()) {
        line.pop_back();
        writeText(con.screen, "\b \b");
      }
      continue;
    }
    if (k < 32 || line.size() >= maxLen) continue;
    line += static_cast<char>(k);
    writeChar(con.screen, k);
  }
  writeLine(con.screen);
  return true;
}
}  // namespace

std::string readLine(Console& con, size_t maxLen) {
  std::string line;
  editLine(con, maxLen, false, line);
  return line;
}

std::optional<std::string> readLineOrEsc(Console& con, size_t maxLen) {
  std::string line;
  if (!editLine(con, maxLen, true, line)) return std::nullopt;
  return line;
}
