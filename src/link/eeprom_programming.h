// EEPROM programming (menu key S on boards with a 28C256): the programming
// block (EEPR256.DCD or EEPR256S.DCD) goes to the 68HC11's bootstrap
// loader, then the code in packets of 64 bytes, each acknowledged with the
// low byte of its sum, and finally the start choice.
//   board: 0x99 ready          host: start address (16 bits)
//   host:  0x40, 64 bytes      board: the packet's sum (low 8 bits)
//   host:  0x0A check             board: the address of the next packet
//          (asked right after the start address)
//   host:  0x0B, address (16 bits): the next packets go there; a start
//          starts the program at the address set last
//   host:  0xFF standalone, 0xF0 with the PC as host, 0x00 no start;
//          the board sends the command back as it arrived
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/code_image.h"

struct BoardSession;
struct Workbench;

// The bytes of the exchange with the programming block, named once; the
// block names the same in its EQU lines (firmware/eepr_body.asm).
namespace EepromBlock {
inline constexpr uint8_t Ready = 0x99;   // board to host
inline constexpr uint8_t Packet = 0x40;  // PacketSize bytes follow
inline constexpr int PacketSize = 64;
inline constexpr uint8_t Check = 0x0A;  // the next packet's address comes back
inline constexpr uint8_t NewAddress = 0x0B;  // an address follows
inline constexpr uint8_t StartStandalone = 0xFF;
inline constexpr uint8_t StartWithHost = 0xF0;
inline constexpr uint8_t NoStart = 0x00;
}  // namespace EepromBlock

// Menu key S: burns the current code file; startFlag is set if the user
// chose H(ostrechner) (the menu then runs the host service loop).
void programEeprom(Workbench& wb, bool& startFlag);

// Shared with the CONFIG programming: the message box with the title
// (line 2), the request to reset the board (line 3) and "<RET> oder ESC
// zum Abbruch"; waits for Enter (true) or Esc (false), other keys are
// ignored. On the simulated board Enter is the reset: the board comes up
// in bootstrap mode.
bool askForBoardReset(const BoardSession& b, const std::string& title,
                      const std::string& request);
// The bootstrap loader's sync byte 0xFF, then the bytes, each with a
// progress step, at the slow speed; echoes gets what came back, up to
// the loader's last echo (readUntilQuiet). False if the port cannot be
// opened or Esc ended the wait.
bool sendToBootstrapLoader(const BoardSession& b,
                           const std::vector<uint8_t>& bytes,
                           std::vector<uint8_t>& echoes);

// The steps of programEeprom, for tests.
// Sends the programming block and waits for its ready byte.
bool sendProgrammingBlock(const BoardSession& b, const CodeImage& loader);
// Sends the start address and checks it, then the code in acknowledged
// packets; true if every packet was acknowledged. Otherwise the
// message lines say why: "Fehlerhafte Übertragung", or "Abbruch mit Esc"
// (Esc between two packets, or in a wait) and "Board antwortet nicht"
// (the port hung up), with the reset hint. A runtime system's top page
// (`top`, not empty) follows the code at its own address, its last
// packet ending at $FFBD, so that the burnt program's start address at
// $FFBE stays; then the code's start address is set again, for the
// start.
bool sendEepromCode(const BoardSession& b, const CodeImage& code,
                    const CodeImage& top = CodeImage{});
