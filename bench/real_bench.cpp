// The real entries of SYS6811L on the simulated board: E cycles per call
// (JSR included, the mean over typical operands: magnitudes from 0.001 to
// 1000 with either sign, the functions over their usual arguments) and
// the accuracy: + - * / and SQRT against the exactly rounded results, the
// functions against the host's libm in units of the last mantissa place.
// An argument names another SYS6811L code file to measure (with the top
// page beside it, SYS6811H.DCD, when its entries jump there).
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../tests/firmware/real_reference.h"
#include "system_board.h"

namespace {

struct Runner {
  std::unique_ptr<Board> board;
  uint64_t cycles = 0;
  uint64_t calls = 0;
};

// Calls entry k; the bytes left in the arguments' place are the result.
std::vector<uint8_t> call(Runner& rn, int k, const std::vector<uint8_t>& args) {
  std::vector<uint8_t> out;
  rn.cycles += callSystemEntry(*rn.board, k, args, 0, &out);
  ++rn.calls;
  return out;
}

TargetReal toReal(const std::vector<uint8_t>& v) {
  if (v.size() != 4) return {0xFF, 0xFF, 0xFF, 0x7F};
  return {v[0], v[1], v[2], v[3]};
}
std::vector<uint8_t> bytes(const TargetReal& r) {
  return {r[0], r[1], r[2], r[3]};
}

// The nearest real to v (rounded; v inside the range).
TargetReal nearest(double v) {
  if (v == 0) return {0, 0, 0, 0};
  int e;
  double f = std::frexp(std::fabs(v), &e);
  auto m = static_cast<uint32_t>(std::nearbyint(std::ldexp(f, 23)));
  if (m == 1u << 23) {
    m >>= 1;
    ++e;
  }
  return {static_cast<uint8_t>((v < 0 ? 0x80 : 0) | m >> 16),
          static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m),
          static_cast<uint8_t>(e)};
}

// A typical operand: magnitude from 0.001 to 1000, either sign.
TargetReal typical(std::mt19937& g) {
  std::uniform_real_distribution<double> lg(-3, 3);
  return nearest((g() % 2 ? -1 : 1) * std::pow(10.0, lg(g)));
}

void operations(Runner& rn) {
  using Op = TargetReal (*)(const TargetReal&, const TargetReal&);
  struct {
    int entry;
    const char* name;
    Op op;
    int goal;
  } ops[] = {{27, "+ (27)", realref::add, 300},
             {28, "- (28)", realref::sub, 300},
             {29, "* (29)", realref::mul, 350},
             {30, "/ (30)", realref::div, 700}};
  const int n = 4000;
  for (const auto& o : ops) {
    std::mt19937 g(27);
    rn.cycles = rn.calls = 0;
    int wrong = 0;
    for (int i = 0; i < n; ++i) {
      TargetReal a = typical(g), b = typical(g);
      if (toReal(call(rn, o.entry,
                      {b[0], b[1], b[2], b[3], a[0], a[1], a[2], a[3]})) !=
          o.op(a, b))
        ++wrong;
    }
    std::printf("%-12s %7.0f %6d   %d of %d results not correctly rounded\n",
                o.name, double(rn.cycles) / rn.calls, o.goal, wrong, n);
  }
  std::mt19937 g(34);
  rn.cycles = rn.calls = 0;
  int wrong = 0;
  for (int i = 0; i < n; ++i) {
    TargetReal a = typical(g);
    a[0] &= 0x7F;
    if (toReal(call(rn, 34, bytes(a))) != realref::sqrt(a)) ++wrong;
  }
  std::printf("%-12s %7.0f %6d   %d of %d results not correctly rounded\n",
              "SQRT (34)", double(rn.cycles) / rn.calls, 1500, wrong, n);
}

// Distance of got from the exact value in units of the last place of the
// real nearest to it.
double ulps(double got, double exact) {
  if (exact == 0) return got == 0 ? 0 : 1e9;
  int e;
  std::frexp(exact, &e);
  return std::fabs(got - exact) / std::ldexp(1.0, e - 23);
}

void functions(Runner& rn) {
  struct Fn {
    int entry;
    const char* name;
    std::function<double(double)> f;
    double low, high;
    const char* goal;
  } fns[] = {
      {38, "SIN (38)", [](double x) { return std::sin(x); }, -10, 10, "3500"},
      {39, "COS (39)", [](double x) { return std::cos(x); }, -10, 10, "3500"},
      {40, "TAN (40)", [](double x) { return std::tan(x); }, -10, 10, ""},
      {41, "ARCSIN (41)", [](double x) { return std::asin(x); }, -1, 1, ""},
      {42, "ARCCOS (42)", [](double x) { return std::acos(x); }, -1, 1, ""},
      {43, "ARCTAN (43)", [](double x) { return std::atan(x); }, -10, 10, ""},
      {44, "EXP (44)", [](double x) { return std::exp(x); }, -10, 10, "4000"},
      {45, "LN (45)", [](double x) { return std::log(x); }, 0.001, 10, "4000"},
  };
  const int n = 2000;
  for (const Fn& fn : fns) {
    std::mt19937 g(38);
    std::uniform_real_distribution<double> u(fn.low, fn.high);
    rn.cycles = rn.calls = 0;
    double worst = 0, worstAbs = 0, worstAt = 0, nearOne = 0;
    for (int i = 0; i < n; ++i) {
      TargetReal a = nearest(u(g));
      double x = targetToReal(a);
      double got = targetToReal(toReal(call(rn, fn.entry, bytes(a))));
      double want = fn.f(x);
      double err = ulps(got, want);
      if (err > worst) {
        worst = err;
        worstAt = x;
      }
      worstAbs = std::max(worstAbs, std::fabs(got - want));
      if (x >= 0.9) nearOne = std::max(nearOne, std::fabs(got - want));
    }
    std::printf("%-12s %7.0f %6s   worst %.2f units at %.7g (absolute %.1e",
                fn.name, double(rn.cycles) / rn.calls, fn.goal, worst, worstAt,
                worstAbs);
    if (fn.entry == 42) std::printf(", from 0.9 on %.1e", nearOne);
    std::printf(")\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  RuntimeSystemFiles files;
  Runner rn;
  rn.board = boardWithSystem(files, argc > 1 ? argv[1] : "");
  if (!rn.board) return 1;
  std::printf("entry        E cycles  goal   accuracy\n");
  operations(rn);
  functions(rn);
  return 0;
}
