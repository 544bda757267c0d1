// The simulated DRAL-light board: a 68HC11 in its board with 32 KB of
// external memory, seen through its register block, its pins and its
// serial line. Time is counted in E cycles (crystal / 4) from the
// board's creation; the peripherals compute their state from the cycle
// count and schedule their next event, and the core runs in slices up
// to the next event.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/cpu.h"
#include "board/serial_line.h"

enum class ExternalMemory : uint8_t { Ram, Eepr256, Eepr256s };

struct BoardOptions {
  uint32_t crystal = 8000000;  // Hz; the E clock is a quarter of it
  ExternalMemory memory = ExternalMemory::Ram;
  bool normalModeJumper = false;  // reset enters normal expanded mode
};

// Register offsets in the block at $1000.
namespace Reg {
constexpr uint8_t PORTA = 0x00, PIOC = 0x02, PORTC = 0x03, PORTB = 0x04,
                  PORTCL = 0x05, DDRC = 0x07, PORTD = 0x08, DDRD = 0x09,
                  PORTE = 0x0A, CFORC = 0x0B, OC1M = 0x0C, OC1D = 0x0D,
                  TCNT = 0x0E, TIC1 = 0x10, TOC1 = 0x16, TCTL1 = 0x20,
                  TCTL2 = 0x21, TMSK1 = 0x22, TFLG1 = 0x23, TMSK2 = 0x24,
                  TFLG2 = 0x25, PACTL = 0x26, PACNT = 0x27, SPCR = 0x28,
                  SPSR = 0x29, SPDR = 0x2A, BAUD = 0x2B, SCCR1 = 0x2C,
                  SCCR2 = 0x2D, SCSR = 0x2E, SCDR = 0x2F, ADCTL = 0x30,
                  ADR1 = 0x31, OPTION = 0x39, COPRST = 0x3A, PPROG = 0x3B,
                  HPRIO = 0x3C, INIT = 0x3D, TEST1 = 0x3E, CONFIG = 0x3F;
}

// SCSR and SCCR2 bits.
namespace Sci {
constexpr uint8_t TDRE = 0x80, TC = 0x40, RDRF = 0x20, IDLE = 0x10, OR = 0x08,
                  NF = 0x04, FE = 0x02;
constexpr uint8_t TIE = 0x80, TCIE = 0x40, RIE = 0x20, ILIE = 0x10, TE = 0x08,
                  RE = 0x04, RWU = 0x02, SBK = 0x01;
}  // namespace Sci

// CONFIG bits.
namespace Config {
constexpr uint8_t NOSEC = 0x08, NOCOP = 0x04, ROMON = 0x02, EEON = 0x01;
constexpr uint8_t kErased = 0x0F;     // all implemented bits erased
constexpr uint8_t kDelivered = 0x0D;  // as the board comes: COP off, EEPROM on
}  // namespace Config

struct TimerUnit {
  int64_t origin = 0;     // cycle at which TCNT read $0000
  uint32_t prescale = 1;  // 1, 4, 8 or 16 E cycles per count
  std::array<uint16_t, 5> toc{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  std::array<uint16_t, 3> tic{};
  std::array<uint64_t, 5> nextCompare{};
  uint64_t nextOverflow = 0;
  uint64_t rtiOrigin = 0;
  uint64_t nextRti = 0;
  uint8_t tctl1 = 0, tctl2 = 0, tmsk1 = 0, tflg1 = 0, tmsk2 = 0, tflg2 = 0;
  uint8_t pactl = 0, oc1m = 0, oc1d = 0;
  // Reading TCNT's high byte holds the low byte for the next cycle, so
  // that a 16-bit read sees one value.
  uint8_t tcntLowLatch = 0;
  uint64_t tcntLatchedAt = UINT64_MAX;
  // Pulse accumulator: PACNT, and in gated mode the E/64 ticks counted
  // from gateBase while the gate is open.
  uint8_t pacnt = 0;
  uint64_t gateBase = 0;
  uint64_t nextPacntOverflow = 0;
};

struct SciUnit {
  uint8_t baud = 0, sccr1 = 0, sccr2 = 0;
  uint8_t flags = Sci::TDRE | Sci::TC;  // RDRF, IDLE, OR, NF, FE as latched
  uint8_t flagsSeen = 0;  // SCSR bits read, for the clearing sequences
  uint8_t rdr = 0, tdr = 0;
  bool rdr8 = false;
  bool tdrFull = false;
  double shiftBusyUntil = 0;  // the transmitter's shift register
  UartReceiver rx;
  bool idleArmed = false;  // a character arrived since IDLE was cleared
};

struct EepromUnit {
  uint8_t pprog = 0;
  bool latched = false;  // an EEPROM address and datum were written
  uint16_t address = 0;
  uint8_t data = 0;
  uint64_t programStart = 0;  // when EEPGM was set
};

// The 28C256 at $8000-$FFFF.
struct Ext28c256 {
  bool protectedWrites = false;        // software data protection is on
  int commandStep = 0;                 // progress through a command sequence
  bool unlocked = false;               // the protect sequence opened one write
  bool loading = false;                // a page is being loaded
  uint16_t page = 0;                   // chip address of the page (A14-A6)
  std::array<int16_t, 64> pageData{};  // -1: byte not loaded
  uint64_t lastLoad = 0;
  bool writing = false;  // the internal write cycle
  uint64_t writeEnd = 0;
  uint8_t lastData = 0;
  bool toggle = false;
  // Writes held back while they may be the start of a command sequence
  // (chip address, datum); written as data if the sequence breaks off.
  std::vector<std::pair<uint16_t, uint8_t>> held;
};

struct AdcUnit {
  uint8_t adctl = 0;
  uint64_t start = 0;
  bool converting = false;
  std::array<uint8_t, 4> adr{};
  std::array<uint8_t, 8> input{};  // levels of PE0-PE7, 0-255
};

struct Board {
  Cpu cpu;
  BoardOptions options;
  std::array<uint8_t, 1024> ram{};
  std::array<uint8_t, 32768> ext{};
  std::array<uint8_t, 512> eeprom{};
  std::array<uint8_t, 256> bootRom{};
  std::array<uint8_t, 256> openBus{};  // reads of unused pages
  std::array<uint8_t, 256> sink{};     // writes to read-only pages
  uint8_t configEeprom = Config::kDelivered;
  uint8_t config = Config::kDelivered;  // latched at the last reset
  uint8_t hprio = 0, option = 0, pioc = 0;
  uint8_t porta = 0, portb = 0, portc = 0, ddrc = 0, portd = 0, ddrd = 0;
  uint8_t spcr = 0, spsr = 0, spdr = 0;
  uint64_t spiDoneAt = 0;  // a transfer under way ends here (0: none)
  bool spifSeen = false;   // SPSR was read with SPIF set
  uint8_t pinsA = 0, pinsC = 0, pinsD = 0xFF;  // levels driven from outside
  bool irqPin = true, xirqPin = true;          // high: not asserted
  bool copArmed = false;                       // $55 seen at COPRST
  uint64_t copClearedAt = 0;  // the COP counter was cleared here
  uint64_t resetAt = 0;       // cycle of the last reset
  TimerUnit timer;
  SciUnit sci;
  EepromUnit eep;
  Ext28c256 chip;
  AdcUnit adc;
  LineWire rxLine;                  // host to board (PD0/RxD)
  LineWire txLine;                  // board to host (PD1/TxD)
  uint64_t sliceEnd = 0;            // where the core's current run ends
  bool stateChanged = false;        // EEPROM, CONFIG or 28C256 written
  std::vector<uint8_t> storedChip;  // 28C256 contents kept while on RAM
  uint16_t exitAddress = 0;         // fetching it ends runBoard (0: none)
  bool exitReached = false;
  uint64_t exitCycle = 0;  // cycle of the fetch from the exit address
  bool endOnStop = false;  // runBoard returns when the core has stopped
  // runBoard returns as soon as a frame goes onto the line to the host, so
  // that the host can take the byte the moment it is complete.
  bool endOnTransmit = false;
  bool irqLatched = false;  // a falling IRQ edge (OPTION IRQE)
  uint64_t resets = 0;      // resets so far (pin and COP)
};

// A board with its boot ROM (256 bytes for $BF00-$BFFF), reset.
std::unique_ptr<Board> createBoard(const BoardOptions& options,
                                   const std::vector<uint8_t>& bootRom);
// A reset: the pin (vector $FFFE), or the COP ($FFFA). CONFIG is latched,
// the mode comes from the jumper.
void resetBoard(Board& b, uint16_t vector = 0xFFFE);
// A reset into normal expanded mode whatever the jumper says (the caller
// then sets PC and SP).
void resetIntoNormalMode(Board& b);
// Fetching from addr ends runBoard (0: nothing does); for running a
// program as a subroutine.
void setExitAddress(Board& b, uint16_t addr);
// Runs the board until cycle `until` (the core may pass it by the rest of
// an instruction), or until the exit address is fetched, or, with
// endOnStop, until the core has stopped with nothing to wake it, or, with
// endOnTransmit, once the SCI has begun a frame or break on TxD.
void runBoard(Board& b, uint64_t until);

// Whether the board is writing its non-volatile memory: the internal
// EEPROM or CONFIG under PPROG, or the 28C256 loading or writing a page.
bool writingNonVolatile(Board& b);

double eClockHz(const Board& b);
// E cycles per bit of the SCI at its current BAUD setting.
double sciBitTime(const Board& b);

// Memory as the core sees it, and the storage under it (for loading code
// files: writes reach RAM, external memory of either kind and the internal
// EEPROM directly).
uint8_t peek(Board& b, uint16_t addr);
void poke(Board& b, uint16_t addr, uint8_t value);
void storeDirect(Board& b, uint16_t addr, uint8_t value);

// Pins: levels driven from outside (port A inputs with their capture and
// pulse accumulator edges, the IRQ and XIRQ pins, the A/D inputs) and the
// levels the board drives.
void drivePortA(Board& b, uint8_t levels);
uint8_t portAPins(Board& b);
void drivePortC(Board& b, uint8_t levels);
uint8_t portCPins(Board& b);
void setIrqPin(Board& b, bool low);
void setXirqPin(Board& b, bool low);
void setAnalogInput(Board& b, int channel, uint8_t level);

// The board's mode, from HPRIO.
bool inSpecialMode(const Board& b);
bool externalBusOn(const Board& b);
