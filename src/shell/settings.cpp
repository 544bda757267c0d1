#include "shell/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/message_lines.h"

namespace {

constexpr int32_t kDefaultSpeed = 8000000;
constexpr size_t kMaxValue = 255;  // the longest value read from a line
constexpr size_t kMaxText = 79;    // the longest non-path text value

// The standard integer conversion: leading blanks, an optional sign, then
// decimal digits or "$" and hexadecimal digits, and nothing after them.
// Decimal values must fit in 32 bits signed; up to 8 hex digits are taken
// as the 32-bit pattern.
std::optional<int32_t> toNumber(std::string_view v) {
  size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  if (i == v.size()) return std::nullopt;
  int64_t value = 0;
  if (v[i] == '$') {
    ++i;
    size_t digits = 0;
    uint32_t bits = 0;
    for (; i < v.size(); ++i, ++digits) {
      int d = hexDigitValue(static_cast<uint8_t>(v[i]));
      if (d < 0 || digits == 8) return std::nullopt;
      bits = bits << 4 | static_cast<uint32_t>(d);
    }
    if (digits == 0) return std::nullopt;
    value = static_cast<int32_t>(bits);
  } else {
    for (; i < v.size(); ++i) {
      if (v[i] < '0' || v[i] > '9') return std::nullopt;
      value = value * 10 + (v[i] - '0');
      if (value > 2147483648LL) return std::nullopt;
    }
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

// A path value: the value as written, leading and trailing blanks removed.
std::string pathValue(std::string_view raw) {
  size_t b = raw.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = raw.find_last_not_of(" \t");
  return std::string(raw.substr(b, e - b + 1));
}

// Reads a settings text one entry at a time, character by character.
struct EntryReader {
  std::string_view text;
  size_t pos = 0;

  bool atEnd() const { return pos >= text.size(); }

  // The key, folded to upper case, up to a blank, "=" or line end; if that
  // was not "=", everything up to the next "=" is skipped, across lines.
  std::string readKey() {
    std::string key;
    char stop = 0;
    while (!atEnd()) {
      char c = text[pos++];
      if (c == ' ' || c == '=' || c == '\r' || c == '\n') {
        stop = c;
        break;
      }
      key += asciiUpper(c);
    }
    while (stop != '=' && !atEnd()) stop = text[pos++];
    return key;
  }

  // The rest of the line (at most 255 characters); the line end (CR LF,
  // CR or LF) is consumed. Empty at the end of the text.
  std::string readValue() {
    size_t start = pos;
    while (!atEnd() && text[pos] != '\r' && text[pos] != '\n') ++pos;
    std::string value(text.substr(start, std::min(pos - start, kMaxValue)));
    if (!atEnd() && text[pos] == '\r') ++pos;
    if (!atEnd() && text[pos] == '\n') ++pos;
    return value;
  }
};

bool setNumber(Settings& s, MessageLines& m, const std::string& key, int32_t n,
               const std::string& value) {
  if (key == "COM") {
    s.com = static_cast<uint8_t>(n);
  } else if (key == "RUNTIME") {
    s.runtime = static_cast<uint16_t>(n);
  } else if (key == "CODE") {
    s.code = static_cast<uint16_t>(n);
  } else if (key == "DELAY") {
    s.delay = static_cast<uint16_t>(n);
  } else if (key == "SPEED") {
    // The clock divides the pause and the serial divisors.
    if (n > 0)
      s.speed = n;
    else
      setMessage(m, 4,
                 " ung\x81ltiger Wert <SPEED=" + value +
                     "> in DRALINFO, muss gr\x94\xE1"
                     "er als 0 sein");
  } else {
    return false;
  }
  return true;
}

bool setText(Settings& s, const std::string& key, const std::string& value,
             const std::string& raw) {
  if (key == "BOOT") {
    s.bootFile = pathValue(raw);
  } else if (key == "MONITOR") {
    s.monitorFile = pathValue(raw);
  } else if (key == "MEMORY") {
    s.memory = value.substr(0, kMaxText);
  } else if (key == "EDITOR") {
    s.editor = pathValue(raw);
  } else if (key == "EEPR256" || key == "EEPR256S") {
    s.eepromFile = pathValue(raw);  // replaced by the MEMORY rule below
  } else if (key == "PORT") {
    s.port = pathValue(raw);
    if (equalsIgnoreCase(s.port, "SIM")) s.port = "SIM";
  } else if (key == "JUMPER") {
    s.jumper = value.substr(0, kMaxText);
  } else if (key == "PRINTER") {
    s.printer = pathValue(raw);
  } else if (key.size() == 6 && key.compare(0, 5, "DRIVE") == 0 &&
             key[5] >= 'A' && key[5] <= 'E') {
    s.drives[key[5] - 'A'] = pathValue(raw);
  } else if (key != "REM") {
    return false;
  }
  return true;
}

}  // namespace

uint16_t pauseFromReadings(unsigned a, unsigned b) {
  if (b < a) b += 6000;  // the minute turned over
  if (b == a) return 18;
  return static_cast<uint16_t>(900u / (b - a));
}

uint16_t calibratePause() {
  auto reading = [] {
    TimeOfDay t = timeOfDay();
    return static_cast<unsigned>(t.second * 100 + t.hundredths);
  };
  unsigned a = reading();
  pauseMilliseconds(500);
  unsigned b = reading();
  return pauseFromReadings(a, b);
}

void defaultSettings(Settings& s, const std::string& programDir,
                     uint16_t calibratedPause) {
  s = Settings{};
  s.delay = calibratedPause;
  s.speed = kDefaultSpeed;
  s.programDir = programDir;
  s.bootFile = programDir + "BOOT6811.DCD";
  s.monitorFile = programDir + "SYS6811L.DCD";
  s.configFile = programDir + "CONFIGF1.DCD";
  s.memory = "RAM";
}

void readSettingsEntries(Settings& s, MessageLines& m, std::string_view text) {
  // A Ctrl-Z ends a DOS text file.
  text = text.substr(0, text.find('\x1A'));
  EntryReader r{text};
  while (!r.atEnd()) {
    std::string key = r.readKey();
    std::string raw = r.atEnd() ? std::string() : r.readValue();
    std::string value = asciiUpper(raw);
    std::optional<int32_t> number = toNumber(value);
    value = value.substr(std::min(value.find_first_not_of(' '), value.size()));
    if (number) {
      setNumber(s, m, key, *number, value);  // other keys: ignored
    } else if (!setText(s, key, value, raw)) {
      setMessage(m, 5, " unbekannter Befehl <" + key + "> in DRALINFO");
    }
  }
}

void loadSettings(Settings& s, MessageLines& m, const std::string& programDir,
                  uint16_t calibratedPause, const std::string& settingsFile) {
  defaultSettings(s, programDir, calibratedPause);
  std::string path =
      settingsFile.empty() ? programDir + kSettingsFileName : settingsFile;
  if (FILE* f = openForReading(path)) {
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    readSettingsEntries(s, m, text);
    // Scaled to the board clock. Computed in 64 bits: the product
    // overflows 32 bits for pauses above 268 ms.
    int64_t pause = int64_t{s.delay} * kDefaultSpeed / s.speed;
    s.delay = static_cast<uint16_t>(pause > 0xFFFF ? 0xFFFF : pause);
  }
  s.eepromFile =
      programDir + (s.memory == "EEPR256S" ? "EEPR256S.DCD" : "EEPR256.DCD");
}
