// The bytes the host and the runtime system's monitor exchange, named
// once. The firmware names the same bytes in firmware/sys_cmd.asm; a test
// holds the two side by side. The boot block serves the load protocol's
// subset of the commands (set pointer, write, run) with the same bytes.
//
// Operands of 16 bits go high byte first. docs/firmware.md describes what
// each command does.
#pragma once
#include <cstdint>

// Host to board, in command mode.
namespace MonitorCommand {
inline constexpr uint8_t SetPointer = 0x00;     // address
inline constexpr uint8_t Write = 0x01;          // n, n bytes at the pointer
inline constexpr uint8_t Read = 0x02;           // n: n bytes come back
inline constexpr uint8_t SetRegisters = 0x03;   // D X Y S CCR
inline constexpr uint8_t SendRegisters = 0x04;  // PC D X Y S CCR come back
inline constexpr uint8_t Leave = 0x05;          // the host goes
inline constexpr uint8_t Run = 0x06;            // from the pointer
inline constexpr uint8_t Move = 0x07;           // end, destination
inline constexpr uint8_t Compare = 0x08;        // end, destination
inline constexpr uint8_t Continue = 0x09;       // the stopped program
inline constexpr uint8_t Check = 0x0A;          // the sum comes back
}  // namespace MonitorCommand

// Host to board: the answer to a difference the compare reports.
namespace CompareAnswer {
inline constexpr uint8_t Stop = 0x00;
inline constexpr uint8_t Show = 0x01;  // both addresses and bytes come back
}  // namespace CompareAnswer

// Host to board: the answer to a trace step.
namespace TraceAnswer {
inline constexpr uint8_t Stop = 0xFD;      // command mode ($00 follows)
inline constexpr uint8_t TraceOff = 0xFE;  // the program runs on
inline constexpr uint8_t NextStep = 0xFF;
}  // namespace TraceAnswer

// Host to board: the answer to a key query.
namespace KeyAnswer {
inline constexpr uint8_t NoKey = 0x00;
inline constexpr uint8_t KeyWaiting = 0x01;  // a key read gets it at once
}  // namespace KeyAnswer

// Board to host: the requests of the host service. Any other byte is a
// character of the program, which the host echoes.
namespace HostRequest {
inline constexpr uint8_t Ready = 0x00;  // the command interpreter has it
inline constexpr uint8_t KeyQuery = 0x01;
inline constexpr uint8_t KeyRead = 0x02;
inline constexpr uint8_t TraceStep = 0x03;
inline constexpr uint8_t IllegalOpcode = 0x04;
inline constexpr uint8_t Interrupt = 0x05;   // n, then bytes up to $00
inline constexpr uint8_t Breakpoint = 0x06;  // n
inline constexpr uint8_t Cursor = 0x1E;      // row, column
}  // namespace HostRequest
