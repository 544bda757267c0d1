// Board start-up and code transfer: the boot block through the 68HC11's
// bootstrap loader, the runtime system with the monitor, and the load
// protocol that carries every code image to the board:
//   set address  address (16 bits, high byte first)
//   data         0x80, 128 bytes from the current address on
//   start        run the code at the address last set
// The board answers nothing in this protocol. The runtime system (not the
// boot block) also takes
//   check        answers the sum (16 bits, high byte first) of the
//                bytes from the address last set, or from the pointer of
//                the last check, up to its pointer
// so that what arrived can be compared with what was sent before it runs.
// The command bytes are those of the monitor (link/monitor_protocol.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BoardSession;
struct CodeImage;
struct Console;
struct MessageLines;
struct ProgressPath;
struct SerialLink;

// The 68HC11's bootstrap loader: its sync byte, then the block it takes.
constexpr uint8_t kBootstrapSync = 0xFF;
constexpr int kBootBlockSize = 256;
// A runtime system that runs already answers the sync byte with $00 at
// 9600 baud; at 1200 baud it arrives as this.
constexpr uint8_t kRunningSystemAnswer = 0xFF;
// The boot block's answer at 9600 baud once it runs.
constexpr uint8_t kBootBlockReady = 0x00;

enum class ProgressStyle : uint8_t {
  Indicator,  // a progress step of the message box per block
  Toggle,     // "#" alternating between two columns at the cursor
};

struct Transfer {
  ProgressStyle style = ProgressStyle::Indicator;
  bool phase = false;  // of the toggle
};

// Reads the bytes waiting; the last one read, or `last` if none waits.
uint8_t drain(SerialLink& link, Console& con, uint8_t last = 0);

// Reads what arrives at the slow speed until the line has been quiet for
// three character times (the bootstrap loader's last echo comes up to two
// character times after the last byte was handed to the port), at most
// 4096 bytes, and appends it; Esc ends it (link.escaped).
// Returns the last byte read, or `last`.
uint8_t readUntilQuiet(SerialLink& link, Console& con, uint8_t last,
                       std::vector<uint8_t>* into = nullptr);

// Reads a code file for a board operation. Its own message ("File …
// nicht vorhanden", "Lesefehler") goes into message line `line` of the
// message box, not at the cursor, where it would break the box's frame
// and be gone with the next page.
bool readBoardFile(MessageLines& messages, CodeImage& image,
                   const std::string& name, int line);
// The part of the runtime system `system` (read from systemFile) in the
// top page, SYS6811H.DCD beside it, if its entries jump there; `top`
// stays empty if they do not. False if it is needed and missing
// ("keine Monitordatei NAME vorhanden" in message line `line`, the code
// file's own message in line 4) or does not lie at $FE00-$FFBD.
bool readRuntimeTop(MessageLines& messages, const CodeImage& system,
                    const std::string& systemFile, CodeImage& top, int line);

// The load protocol's commands.
void sendSetAddress(SerialLink& link, uint16_t address);
void sendStart(SerialLink& link, uint16_t address);  // set address, then start

// Whether a transfer must end before its next packet: Esc was typed (it
// is taken, and link.escaped set) or the port has hung up.
// receiveFailure() then gives the message.
bool transferInterrupted(SerialLink& link, Console& con);

// Sends the image with the load protocol from its start address: whole
// blocks as four data commands, the last block as many as its used bytes
// need (the last one with the code file's filler). With start, the image
// is then started at its start address. False if the transfer was
// interrupted between two blocks (transferInterrupted; a key typed before
// the first block stays for the program).
bool sendCodeImage(SerialLink& link, Console& con, ProgressPath& progress,
                   const CodeImage& image, bool start, Transfer& transfer);

// The sum the check answers after the image has been sent.
uint16_t codeImageSum(const CodeImage& image);
enum class CheckResult : uint8_t { Same, Different, NoAnswer };
// The runtime system's check after the image has been sent without start:
// whether the board holds what was sent. NoAnswer: receiveFailure() says
// why.
CheckResult verifyCodeImage(SerialLink& link, Console& con,
                            const CodeImage& image);

// Starts the board: the boot block at 1200 baud (or nothing, if the
// board's software answers as already running), its answer at 9600 baud,
// then the runtime system (RAM boards) or its start at $8000 (EEPROM
// boards). Failures set the message lines. Afterwards the port is open
// at the working speed and the board's next byte is the runtime system's
// "ready".
bool startBoard(const BoardSession& b);
