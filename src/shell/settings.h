// The installation's settings, read from DRALINFO.DTX: lines of the form
// key=value. Numbers are decimal or $hex; path values (BOOT, MONITOR,
// EDITOR, PORT, PRINTER, DRIVEA to DRIVEE) keep the case they are written
// in, other text values are upper-cased.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct MessageLines;

struct Settings {
  uint8_t com = 1;             // COM: serial port number
  uint16_t code = 0xA000;      // CODE: start of translated programs
  uint16_t runtime = 0x8000;   // RUNTIME: runtime entry table on the board
  uint16_t delay = 18;         // DELAY: settling pause in milliseconds
  int32_t speed = 8000000;     // SPEED: board crystal in hertz
  std::string bootFile;        // BOOT
  std::string monitorFile;     // MONITOR
  std::string configFile;      // CONFIGF1.DCD beside the program
  std::string eepromFile;      // EEPR256.DCD or EEPR256S.DCD
  std::string memory = "RAM";  // MEMORY: RAM, EEPR256 or EEPR256S
  std::string editor;          // EDITOR: external editor, empty: built-in
  std::string port;            // PORT: device path, "SIM" or empty (use COM)
  std::string jumper;   // JUMPER: NORMAL: the simulated board starts in normal
                        // expanded mode (through $FFFE), else bootstrap mode
  std::string printer;  // PRINTER: file, or "|command"; empty: LPT1.PRN
  std::string programDir;  // directory of the program, with its '/'
  // DRIVEA to DRIVEE: the directories the drive letters A: to E: stand
  // for in the Filer; empty: the drive is not mapped.
  std::array<std::string, 5> drives{"", "", "/", "", ""};
};

// The name of the settings file in the program directory.
inline constexpr const char* kSettingsFileName = "DRALINFO.DTX";

// The pause default from two clock readings (seconds x 100 + hundredths)
// taken before and after a 500 ms pause: 900 / (b - a), 18 if the clock
// did not move.
uint16_t pauseFromReadings(unsigned a, unsigned b);
// Measures the host's millisecond pause against the clock (takes 500 ms)
// and gives pauseFromReadings of the two readings.
uint16_t calibratePause();

// The defaults for a program in programDir (with its trailing '/'), with
// the calibrated pause.
void defaultSettings(Settings& s, const std::string& programDir,
                     uint16_t calibratedPause);
// Reads the entries of a settings text into s; unknown keys and bad values
// are reported in the message lines. Does not finish the derived values.
void readSettingsEntries(Settings& s, MessageLines& m, std::string_view text);
// Load settings: the defaults, then the entries of the settings file if it
// can be opened (the pause scaled to the board clock), then the EEPROM
// loader file from MEMORY. The file is programDir + DRALINFO.DTX unless
// settingsFile names another one. A missing file is no error.
void loadSettings(Settings& s, MessageLines& m, const std::string& programDir,
                  uint16_t calibratedPause,
                  const std::string& settingsFile = {});
