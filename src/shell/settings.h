// The installation's settings, read from DRALINFO.DTX.
#pragma once
#include <array>
#include <cstdint>
#include <string>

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
  std::string printer;         // PRINTER: file, or "|command"
  std::string programDir;      // directory of the program, with its '/'
  // DRIVEA to DRIVEE: the directories the drive letters A: to E: stand
  // for in the Filer; empty: the drive is not mapped.
  std::array<std::string, 5> drives{"", "", "/", "", ""};
};
