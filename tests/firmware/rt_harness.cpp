#include "rt_harness.h"

#include <fstream>
#include <map>
#include <sstream>

#include "image/code_image.h"
#include "translators/assembler/standalone.h"
#include "translators/common/real_format.h"
#include "translators/common/source_reader.h"

namespace {

const char* const kFiles[] = {
    "rt_cells.asm", "rt_int.asm",  "rt_str.asm", "rt_out.asm",  "rt_real.asm",
    "rt_math.asm",  "rt_conv.asm", "rt_set.asm", "rt_heap.asm", "rt_board.asm",
    "rt_lnk.asm",   "rt_atk.asm",  "rt_ask.asm"};

// Stand-ins: entry 10 writes CR LF, entry 11 its character, into a
// buffer at $D000 whose pointer is at $CFFE; SWRBYTE is a plain store.
const char* const kStubs = R"(
R10      LDAA #13
         BSR RTOUT
         LDAA #10
         BSR RTOUT
         RTS
R11      TSX
         LDAA 2,X
         BSR RTOUT
         PULX
         INS
         JMP 0,X
RTOUT    LDX $CFFE
         STAA 0,X
         INX
         STX $CFFE
         RTS
SWRBYTE  STAA 0,X
         CMPA 0,X
         RTS
RNONE    BRA RNONE
)";

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The text has a line that starts with the label.
bool definesLabel(const std::string& text, const std::string& label) {
  for (size_t p = text.find(label); p != std::string::npos;
       p = text.find(label, p + 1)) {
    bool lineStart = p == 0 || text[p - 1] == '\n';
    char after = p + label.size() < text.size() ? text[p + label.size()] : '\n';
    if (lineStart && (after == ' ' || after == '\r' || after == '\n'))
      return true;
  }
  return false;
}

// The entries that the entry table names by another routine's name
// ("R45      EQU RLNK"): entry name to routine name. The harness takes
// those names too, as SYS6811L does.
std::map<std::string, std::string> entryNames(const std::string& table) {
  std::map<std::string, std::string> named;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string entry, op, name;
    if (words >> entry >> op >> name && op == "EQU" && entry.size() == 3 &&
        entry[0] == 'R')
      named[entry] = name;
  }
  return named;
}

struct Image {
  std::vector<uint8_t> bytes;
  std::string error;
};

const Image& image() {
  static Image img = [] {
    Image r;
    std::string body;
    for (const char* f : kFiles)
      body += readFile(std::string(WB_SOURCE_DIR) + "/firmware/" + f) + "\n";
    const std::map<std::string, std::string> named = entryNames(
        readFile(std::string(WB_SOURCE_DIR) + "/firmware/rt_table.asm"));
    std::string src = "         ORG $8000\n";
    for (int k = 0; k <= 92; ++k) {
      char entry[8];
      std::snprintf(entry, sizeof entry, "R%02d", k);
      auto other = named.find(entry);
      bool has = k == 10 || k == 11 || definesLabel(body, entry);
      if (other != named.end() && definesLabel(body, other->second)) {
        body += std::string(entry) + " EQU " + other->second + "\n";
        has = true;
      }
      src += std::string("         JMP ") + (has ? entry : "RNONE") + "\n";
    }
    src += body + kStubs + "         END\n";
    SourceReader rd;
    startReading(rd, prepareSourceText(src));
    CodeImage ci;
    std::string message;
    if (!assembleProgram(rd, ci, message)) {
      r.error = message;
      for (int i = 0; i < 6; ++i) r.error += "\n" + rd.errorBlock.line[i];
      return r;
    }
    r.bytes = imageBytes(ci);
    return r;
  }();
  return img;
}

}  // namespace

size_t rtImageSize() { return image().bytes.size(); }

RtBoard makeRtBoard() {
  RtBoard rb;
  const Image& img = image();
  rb.listingError = img.error;
  BoardOptions o;
  rb.board = createBoard(o, std::vector<uint8_t>(256, 0));
  Board& b = *rb.board;
  resetIntoNormalMode(b);
  for (size_t i = 0; i < img.bytes.size(); ++i)
    storeDirect(b, static_cast<uint16_t>(0x8000 + i), img.bytes[i]);
  return rb;
}

RtRun callEntry(RtBoard& rb, int k, const std::vector<uint8_t>& args,
                uint8_t regB, uint64_t maxCycles) {
  Board& b = *rb.board;
  RtRun r;
  uint16_t top = static_cast<uint16_t>(kRtStackBase - args.size());
  for (size_t i = 0; i < args.size(); ++i)
    poke(b, static_cast<uint16_t>(top + i), args[i]);
  poke(b, static_cast<uint16_t>(top - 2), kRtReturn >> 8);
  poke(b, static_cast<uint16_t>(top - 1), kRtReturn & 0xFF);
  poke(b, 0xCFFE, 0xD0);
  poke(b, 0xCFFF, 0x00);
  b.cpu.sp = static_cast<uint16_t>(top - 3);
  b.cpu.pc = static_cast<uint16_t>(0x8000 + 3 * k);
  b.cpu.b = regB;
  b.cpu.ccr = Ccr::X | (rb.interrupts ? 0 : Ccr::I);
  setExitAddress(b, kRtReturn);
  uint64_t begin = b.cpu.cycles;
  runBoard(b, begin + maxCycles);
  r.returned = b.exitReached;
  r.cycles = (b.exitReached ? b.exitCycle : b.cpu.cycles) - begin;
  setExitAddress(b, 0);
  r.sp = b.cpu.sp;
  r.ccr = b.cpu.ccr;
  for (uint16_t a = static_cast<uint16_t>(r.sp + 1); a < kRtStackBase; ++a)
    r.result.push_back(peek(b, a));
  uint16_t end = static_cast<uint16_t>(peek(b, 0xCFFE) << 8 | peek(b, 0xCFFF));
  for (uint16_t a = 0xD000; a < end && a < 0xE000; ++a)
    r.output.push_back(static_cast<char>(peek(b, a)));
  return r;
}

std::vector<uint8_t> word(int v) {
  return {static_cast<uint8_t>((v >> 8) & 0xFF),
          static_cast<uint8_t>(v & 0xFF)};
}
std::vector<uint8_t> real(double v) {
  TargetReal t = realToTarget(v);
  return {t[0], t[1], t[2], t[3]};
}
std::vector<uint8_t> str(const std::string& s) {
  std::vector<uint8_t> r{static_cast<uint8_t>(s.size())};
  for (char c : s) r.push_back(static_cast<uint8_t>(c));
  return r;
}
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> r;
  for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}
int wordAt(const std::vector<uint8_t>& b, size_t i) {
  if (i + 1 >= b.size()) return -99999;
  return static_cast<int16_t>(b[i] << 8 | b[i + 1]);
}
double realAt(const std::vector<uint8_t>& b, size_t i) {
  if (i + 3 >= b.size()) return -1e99;
  return targetToReal(TargetReal{b[i], b[i + 1], b[i + 2], b[i + 3]});
}
std::string strAt(const std::vector<uint8_t>& b, size_t i) {
  if (i >= b.size() || i + b[i] >= b.size()) return "<bad>";
  return std::string(b.begin() + i + 1, b.begin() + i + 1 + b[i]);
}
