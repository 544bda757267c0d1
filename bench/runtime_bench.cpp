// E cycles of the runtime library's entries for typical operands, run on
// the simulated board from SYS6811L.DCD, and the size of SYS6811L. The
// character output (entry 11) is replaced by a sink, so the output
// entries are measured without the serial line. A code file named as
// the argument is measured in place of the one built (with the top page
// beside it, SYS6811H.DCD, when its entries jump there).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "system_board.h"
#include "translators/common/real_format.h"

namespace {

std::vector<uint8_t> w(int v) {
  return {static_cast<uint8_t>((v >> 8) & 0xFF),
          static_cast<uint8_t>(v & 0xFF)};
}
std::vector<uint8_t> r(double v) {
  TargetReal t = realToTarget(v);
  return {t[0], t[1], t[2], t[3]};
}
std::vector<uint8_t> s(const std::string& t) {
  std::vector<uint8_t> b{static_cast<uint8_t>(t.size())};
  b.insert(b.end(), t.begin(), t.end());
  return b;
}
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> b;
  for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

struct Case {
  int entry;
  const char* what;
  std::vector<uint8_t> args;
  uint8_t regB = 0;
};

// STR in the free form (entry 25, mode 1) for typical operands: measured
// values, results of arithmetic, counts, and one of each exponent form.
void strFreeFormCycles(Board& b) {
  const double operands[] = {3.1415927, 2.3,   -0.25,     23.4,   1234.567,
                             0.001234,  65535, 109.75143, 1.5e-7, 1e10};
  std::printf("\nSTR in the free form (entry 25)     E cycles\n");
  uint64_t sum = 0;
  for (double x : operands) {
    uint64_t c = callSystemEntry(b, 25, cat({w(1), w(1), w(1), r(x)}), 0);
    sum += c;
    std::printf("  %-32.9g %10llu\n", x, static_cast<unsigned long long>(c));
  }
  std::printf("  %-32s %10llu\n", "mean",
              static_cast<unsigned long long>(
                  sum / (sizeof operands / sizeof operands[0])));
  // Beyond the typical: the work grows with the digits of the exact
  // expansion, so the mean depends on how far the operands spread.
  const struct {
    const char* what;
    int low, high;  // decimal exponents
  } spreads[] = {{"1E-02 to 1E+04", -2, 4}, {"1E-06 to 1E+09", -6, 9}};
  for (const auto& s : spreads) {
    const int n = 240;
    sum = 0;
    for (int i = 0; i < n; ++i) {
      double x = 1.2345 * std::pow(10.0, s.low + (s.high - s.low) * i /
                                                     static_cast<double>(n));
      sum +=
          callSystemEntry(b, 25, cat({w(1), w(1), w(1), r(i % 2 ? -x : x)}), 0);
    }
    std::printf("  mean, %d spread %-16s %10llu\n", n, s.what,
                static_cast<unsigned long long>(sum / n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  RuntimeSystemFiles files;
  auto board = boardWithSystem(files, argc > 1 ? argv[1] : "");
  if (!board) return 1;
  Board& b = *board;
  // entry 11 -> a sink at $C000: PULX, INS, JMP 0,X
  const uint8_t sink[] = {0x38, 0x31, 0x6E, 0x00};
  for (int i = 0; i < 4; ++i) poke(b, 0xC000 + i, sink[i]);
  poke(b, 0x8021, 0x7E);
  poke(b, 0x8022, 0xC0);
  poke(b, 0x8023, 0x00);
  const CodeImage& img = files.system;
  std::printf(
      "SYS6811L: %u bytes from $%04X to $%04X (CODE at $A000: %s, "
      "%d free)\n",
      static_cast<unsigned>(img.count), img.start,
      static_cast<unsigned>(img.start + img.count - 1),
      img.start + img.count <= 0xA000 ? "fits" : "DOES NOT FIT",
      0xA000 - static_cast<int>(img.start + img.count));
  const CodeImage& top = files.top;
  if (top.count == 0)
    std::printf("top page: not used\n");
  else
    std::printf(
        "top page: %u bytes from $%04X to $%04X (up to $FFBD: %s, "
        "%d free)\n",
        static_cast<unsigned>(top.count), top.start,
        static_cast<unsigned>(top.start + top.count - 1),
        fitsRuntimeTop(top) ? "fits" : "DOES NOT FIT",
        kRuntimeTopLast + 1 - static_cast<int>(top.start + top.count));
  std::vector<uint8_t> set(32, 0x55);
  const Case cases[] = {
      {5, "integer product 1234*-56", cat({w(-56), w(1234)})},
      {6, "integer quotient -31000 DIV 7", cat({w(7), w(-31000)})},
      {7, "integer remainder", cat({w(7), w(-31000)})},
      {27, "real sum 3.25+1e3", cat({r(1e3), r(3.25)})},
      {28, "real difference", cat({r(1e3), r(3.25)})},
      {29, "real product", cat({r(1.7), r(3.25)})},
      {30, "real quotient", cat({r(1.7), r(3.25)})},
      {46, "real comparison", cat({r(1.7), r(3.25)})},
      {31, "TRUNC 1234.5", r(1234.5)},
      {32, "FLOAT 1234", w(1234)},
      {34, "SQRT 2", r(2)},
      {38, "SIN 1", r(1)},
      {39, "COS 1", r(1)},
      {40, "TAN 1", r(1)},
      {41, "ARCSIN 0.5", r(0.5)},
      {42, "ARCCOS 0.5", r(0.5)},
      {43, "ARCTAN 0.5", r(0.5)},
      {44, "EXP 1", r(1)},
      {45, "LN 2", r(2)},
      {37, "FAK 10", w(10)},
      {25, "STR 3.141593 (free form)", cat({w(1), w(1), w(1), r(3.1415927)})},
      {25, "STR 3.14 (fixed 8:2)", cat({w(2), w(8), w(2), r(3.1415927)})},
      {26, "VAL '3.14159'", s("3.14159")},
      {12, "WRITEINT -12345, 8", cat({w(8), w(-12345)})},
      {13, "WRITEREAL 2.5 free", cat({w(1), w(1), w(1), r(2.5)})},
      {14, "WRITESTR 'HALLO', 10", cat({w(10), s("HALLO")})},
      {49, "LENGTH of 10 chars", s("0123456789")},
      {52, "CONCAT 10 + 10 chars", cat({s("0123456789"), s("abcdefghij")})},
      {53, "COPY(s, 3, 5) of 10 chars", cat({w(5), w(3), s("0123456789")})},
      {54, "POS of 2 in 10 chars", cat({s("0123456789"), s("78")})},
      {55, "compare 10 chars", cat({s("0123456789"), s("0123456788")})},
      {78, "STRING argument, 10 chars", s("0123456789")},
      {60, "set union", cat({set, set})},
      {65, "IN", cat({set, w(77)})},
      {67, "set range 10..20", cat({{20}, {10}, set})},
      {56, "ALLOCATE 100", cat({w(100), w(0xC100)})},
      {59, "MEMAVAIL", {}},
      {71, "DELAY 1", w(1)},
      {75, "EEPROMPROG", cat({w(0x12), w(5)})},
      {92, "word into RAM", cat({w(0x1234), w(0xC200)})},
  };
  std::printf("%-32s %5s %10s\n", "entry", "no.", "E cycles");
  for (const Case& c : cases)
    std::printf("%-32s %5d %10llu\n", c.what, c.entry,
                static_cast<unsigned long long>(
                    callSystemEntry(b, c.entry, c.args, c.regB)));
  strFreeFormCycles(b);
  return 0;
}
