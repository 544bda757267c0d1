// The runtime entries: the 93 jump entries of the runtime system's table
// at RUNTIME, three bytes each. Translated programs call the runtime
// system only through them, by JSR, with their arguments pushed in order
// below the return address (the last one on top); an entry removes its
// arguments and leaves a function's result in their place. Values: an
// integer 2 bytes, a byte or character 1, a real 4, a string its length
// byte on top of its characters, a set 32 bytes, a VAR argument its
// address. firmware/rt_table.asm names the routine of each entry, with
// the same names; tests/translators/common/runtime_entries_test.cpp keeps
// the two in step.
#pragma once
#include <cstdint>

namespace Rt {
enum : int {
  Cold = 0,               // the system's cold start
  Launch = 1,             // cold start, then the program at X
  Reserved2 = 2,          // reports "not implemented"
  Stop = 3,               // the MCU's STOP mode until an interrupt
  Restart = 4,            // back to entry 0
  Mul = 5,                // (a, b) -> a * b, the low 16 bits
  Div = 6,                // (a, b) -> a DIV b, toward zero; DIV 0 gives 0
  Mod = 7,                // (a, b) -> a MOD b, sign of a; MOD 0 gives a
  IntegerTruth = 8,       // (i) -> 1 if i <> 0, else 0
  RealTruth = 9,          // (x real) -> integer 1 if x <> 0, else 0
  WriteLn = 10,           // the line end
  WriteChr = 11,          // (c byte)
  WriteInt = 12,          // (i, w): right-aligned in w columns
  WriteReal = 13,         // (x, mode, w, d): the text of entry 25
  WriteStr = 14,          // (s, w): right-aligned in w columns
  GotoXY = 15,            // (column, line)
  UpCase = 16,            // (c byte) -> byte
  ReadChr = 17,           // -> the key (byte)
  ReadStr = 18,           // -> one line read (string)
  KeyPressed = 19,        // -> byte, 1 when a key waits
  Load = 20,              // (address), size in B -> the B bytes there
  LoadLong = 21,          // (address, size) -> the bytes there
  Store = 22,             // (address, bytes), size in B
  StoreLong = 23,         // (address, bytes, size)
  CompareBlock = 24,      // (left, right, size): condition codes only
  RealToString = 25,      // (x, mode, w, d) -> STR/STR$ text
  Val = 26,               // (s) -> the real it spells, 0 if none
  RealAdd = 27,           // (x, y) -> x + y
  RealSub = 28,           // (x, y) -> x - y
  RealMul = 29,           // (x, y) -> x * y
  RealDiv = 30,           // (x, y) -> x / y
  Trunc = 31,             // (x real) -> integer, toward zero
  Float = 32,             // (i) -> real, i signed
  Sqr = 33,               // (x) -> x * x
  Sqrt = 34,              // (x) -> square root, 0 for x < 0
  WholePart = 35,         // (x) -> x without its fraction
  Frac = 36,              // (x) -> x minus its whole part
  Fak = 37,               // (n) -> n! as a real
  Sin = 38,               // (x) -> real, radians
  Cos = 39,               // (x) -> real
  Tan = 40,               // (x) -> real
  ArcSin = 41,            // (x) -> real
  ArcCos = 42,            // (x) -> real
  ArcTan = 43,            // (x) -> real
  Exp = 44,               // (x) -> real
  Ln = 45,                // (x) -> real
  RealCompare = 46,       // (x, y): condition codes only
  BitOr = 47,             // (a, b) -> a OR b, bitwise
  BitAnd = 48,            // (a, b) -> a AND b, bitwise
  Length = 49,            // (s) -> integer
  LoadString = 50,        // (address) -> the string stored there
  StoreString = 51,       // (address, s, capacity): at most capacity chars
  Concat = 52,            // (s, t) -> s followed by t, at most 255
  Copy = 53,              // (s, start, count) -> part of s
  Pos = 54,               // (pattern, s) -> first position, 0 if none
  StringCompare = 55,     // (s, t): condition codes only
  Allocate = 56,          // (VAR p, n): n heap bytes, NIL if no room
  Mark = 57,              // (VAR p): the heap's next free byte
  Release = 58,           // (VAR p): frees the heap from p on
  MemAvail = 59,          // -> free heap bytes
  SetUnion = 60,          // (set, set) -> set
  SetDifference = 61,     // (set, set) -> set
  SetIntersection = 62,   // (set, set) -> set
  SetSubset = 63,         // (set, set) -> boolean, below <= top
  SetSuperset = 64,       // (set, set) -> boolean, below >= top
  SetIn = 65,             // (element word, set) -> boolean
  SetElement = 66,        // (set, element byte) -> set
  SetRange = 67,          // (set, low byte, high byte) -> set
  GetPort = 68,           // (n) -> the port's pins, or the byte at n
  SetPort = 69,           // (n, v)
  ReadTimer = 70,         // -> TCNT
  Delay = 71,             // (ms)
  SetClock = 72,          // (VAR t): four integers, starts the clock
  ReadClock = 73,         // (VAR t)
  LcdInit = 74,           // the LCD on the bus
  EepromProg = 75,        // (address, byte): into the internal EEPROM
  CopReset = 76,          // serves the COP watchdog; touches no stack byte
  EepromRead = 77,        // (address) -> byte of the internal EEPROM
  StringParam = 78,       // (s) -> the 21-byte block of a STRING parameter
  StringResult = 79,      // 21-byte result block -> string; keeps Y
  BitEor = 80,            // (a, b) -> a XOR b, bitwise
  BitNot = 81,            // (a) -> NOT a, bitwise
  SetDPort = 82,          // (n, v): data directions
  GetDPort = 83,          // (n) -> data directions
  Reserved84 = 84,        // reports "not implemented"
  Reserved85 = 85,        // reports "not implemented"
  Reserved86 = 86,        // reports "not implemented"
  EndTask = 87,           // no tasks: returns at once
  Reserved88 = 88,        // reports "not implemented"
  Reserved89 = 89,        // reports "not implemented"
  Reserved90 = 90,        // reports "not implemented"
  Reserved91 = 91,        // reports "not implemented"
  InstallInterrupt = 92,  // (address, w): w written there (RAM, EEPROM)
};
}  // namespace Rt

constexpr int kRuntimeEntryCount = 93;

// Entry k lies at RUNTIME + 3k (16-bit arithmetic: it wraps at $FFFF).
constexpr uint16_t runtimeEntryAddress(uint16_t runtime, int k) {
  return static_cast<uint16_t>(runtime + 3 * k);
}
