// Assembles a generated source of more than 100 000 lines that covers
// every instruction class and the data pseudo-opcodes, once with our
// Assembler and once (the same program in GNU syntax) with m68hc11-as,
// and prints both times and their ratio.
//
// Both start from the same state: every round of ours runs in a new
// process of its own (this program started again with --one), so that it
// finds no memory left over from an earlier round, as m68hc11-as starts
// as a new process every time. Neither counts the start of a process:
// ours is timed inside that process, and m68hc11-as's time has the time
// it takes for an empty source taken off.
//
//   build/bench/asm_bench [LINES]
// With ASM_BENCH_KEEP set, the generated sources are kept.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/code_image.h"
#include "platform/screen.h"
#include "translators/assembler/standalone.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// One block of lines in both dialects, commented like a real source; '~'
// in a line stands for the block number. Each block is short enough for its
// branches.
struct Pair {
  const char* ours;
  const char* gnu;
};

constexpr Pair kBlock[] = {
    {"* ---- block ~ -------------------------------------------------------",
     "; ---- block ~ -------------------------------------------------------"},
    {"L~", "L~:"},
    {" LDAA #$12         ; start value", " ldaa #0x12         ; start value"},
    {" LDD #$1234", " ldd #0x1234"},
    {" ADDA $40", " adda *0x40"},
    {" STAB $1234", " stab 0x1234"},
    {" LDX 5,X", " ldx 5,x"},
    {" STX 5,Y ; store", " stx 5,y ; store"},
    {" LDY #$2000", " ldy #0x2000"},
    {" CPD 3,Y", " cpd 3,y"},
    {" INC $1000         ; count the passes",
     " inc 0x1000         ; count the passes"},
    {" CLR 2,X", " clr 2,x"},
    {" ABY", " aby"},
    {" PSHA", " psha"},
    {" MUL", " mul"},
    {" BSET $10 $01      ; port bit on",
     " bset *0x10 #0x01      ; port bit on"},
    {" BCLR 4,Y $80", " bclr 4,y #0x80"},
    {" BRSET 2,X #$80 L~", " brset 2,x #0x80 L~"},
    {" BNE F~", " bne F~"},
    {" JSR $8000         ; runtime entry 0",
     " jsr 0x8000         ; runtime entry 0"},
    {" SUBD #L~", " subd #L~"},
    {" DB 1,2,3", " .byte 1,2,3"},
    {" DW $1234,L~", " .word 0x1234,L~"},
    {" FCC 'text'", " .ascii \"text\""},
    {"F~ BEQ L~", "F~: beq L~"},
    {" RTS", " rts"},
};

void generate(size_t lines, std::string& ours, std::string& gnu) {
  size_t per = std::size(kBlock);
  for (size_t b = 0; b * per < lines; ++b) {
    std::string n = std::to_string(b);
    for (const Pair& p : kBlock) {
      for (const char* c = p.ours; *c; ++c) *c == '~' ? ours += n : ours += *c;
      ours += "\r\n";
      for (const char* c = p.gnu; *c; ++c) *c == '~' ? gnu += n : gnu += *c;
      gnu += '\n';
    }
  }
}

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Our whole standalone job: read the text, assemble, write the code file
// (and free what the run took, as the end of a process would).
double timeOurs(const fs::path& src, const fs::path& out, uint32_t& bytes) {
  Clock::time_point t0 = Clock::now();
  bool ok;
  {
    SourceReader r;
    if (!openMainFile(r, src.string())) return -1;
    CodeImage img;
    std::string message;
    ok = assembleProgram(r, img, message);
    ScreenGrid screen;
    if (ok) ok = writeCodeFile(img, out.string(), screen);
    if (!ok)
      std::fprintf(stderr, "our assembler failed: %s %s\n",
                   r.errorBlock.line[5].c_str(), message.c_str());
    bytes = img.count;
  }
  Clock::time_point t1 = Clock::now();
  return ok ? ms(t1 - t0) : -1;
}

// timeOurs in a new process of its own (this program with --one, which
// prints the time and the byte count); -1 if it failed.
double timeOursFresh(const fs::path& src, const fs::path& out,
                     uint32_t& bytes) {
  std::vector<std::string> args = {"/proc/self/exe", "--one", src.string(),
                                   out.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  char text[64] = {};
  size_t got = 0;
  for (ssize_t n; got < sizeof text - 1 &&
                  (n = read(fds[0], text + got, sizeof text - 1 - got)) > 0;)
    got += static_cast<size_t>(n);
  close(fds[0]);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  double t = -1;
  unsigned long n = 0;
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(text, "%lf %lu", &t, &n) != 2)
    return -1;
  bytes = static_cast<uint32_t>(n);
  return t;
}

// Runs a program directly (no shell in between) in the folder `dir`, its
// output discarded. (The workbench reads the folder it starts in for its
// settings file: a crowded folder of the caller's would weigh on ours.)
double timeCommand(const std::vector<std::string>& args, const fs::path& dir) {
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  Clock::time_point t0 = Clock::now();
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  Clock::time_point t1 = Clock::now();
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return ms(t1 - t0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one") {
    uint32_t bytes = 0;
    double t = timeOurs(argv[2], argv[3], bytes);
    std::printf("%f %u\n", t, bytes);
    return t < 0 ? 1 : 0;
  }
  size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  std::string ours, gnu;
  generate(lines, ours, gnu);
  size_t n = static_cast<size_t>(std::count(ours.begin(), ours.end(), '\n'));
  fs::path dir =
      fs::temp_directory_path() / ("wb_asm_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "BENCH.ASM", std::ios::binary) << ours;
  std::ofstream(dir / "bench.s", std::ios::binary) << gnu;
  std::printf("source: %zu lines, %zu instruction classes per block\n", n,
              std::size(kBlock));

  // The runs take turns, so that a busy machine slows all of them alike;
  // the best time of each counts.
  fs::path workbench = fs::path(WB_BUILD_DIR) / "workbench";
  bool haveCli = fs::exists(workbench);
  std::vector<std::string> cliCmd = {workbench.string(), "asm",
                                     (dir / "BENCH.ASM").string()};
  std::vector<std::string> gnuCmd = {"m68hc11-as", "-o",
                                     (dir / "bench.o").string(),
                                     (dir / "bench.s").string()};
  // With its line information (DWARF), as workbench asm writes NAME.DSY.
  std::vector<std::string> gnuDebugCmd = {"m68hc11-as", "-g", "-o",
                                          (dir / "bench.o").string(),
                                          (dir / "bench.s").string()};
  std::ofstream(dir / "empty.s", std::ios::binary) << "";
  std::vector<std::string> gnuStartCmd = {"m68hc11-as", "-o",
                                          (dir / "empty.o").string(),
                                          (dir / "empty.s").string()};
  const int rounds = 21;
  double best = -1, bestWarm = -1, bestCli = -1, bestGnu = -1,
         bestGnuStart = -1, bestGnuDebug = -1;
  uint32_t bytes = 0;
  auto keep = [](double& b, double t) {
    if (t >= 0 && (b < 0 || t < b)) b = t;
  };
  for (int i = 0; i < rounds; ++i) {
    double t = timeOursFresh(dir / "BENCH.ASM", dir / "BENCH.DCD", bytes);
    if (t < 0) return 1;
    keep(best, t);
    if (haveCli) keep(bestCli, timeCommand(cliCmd, dir));
    keep(bestGnu, timeCommand(gnuCmd, dir));
    keep(bestGnuDebug, timeCommand(gnuDebugCmd, dir));
    keep(bestGnuStart, timeCommand(gnuStartCmd, dir));
  }
  // For comparison: the same process again and again, as the menu key
  // does, which finds the memory of the earlier rounds ready.
  for (int i = 0; i < rounds; ++i)
    keep(bestWarm, timeOurs(dir / "BENCH.ASM", dir / "BENCH.DCD", bytes));
  if (!std::getenv("ASM_BENCH_KEEP"))
    fs::remove_all(dir);
  else
    std::printf("sources kept in %s\n", dir.c_str());
  std::printf("our assembler (in process):    %8.2f ms  (%u bytes of code)\n",
              best, bytes);
  std::printf("  the same, repeated in one process: %.2f ms\n", bestWarm);
  if (bestCli >= 0)
    std::printf("our assembler (workbench asm): %8.2f ms\n", bestCli);
  if (bestGnu < 0 || bestGnuStart < 0) {
    std::printf("m68hc11-as: not available or failed, no ratio\n");
    return 0;
  }
  double gnuNet = bestGnu - bestGnuStart;
  std::printf(
      "m68hc11-as:                    %8.2f ms  (%.2f ms, less %.2f ms "
      "for an empty source)\n",
      gnuNet, bestGnu, bestGnuStart);
  std::printf("ratio (m68hc11-as / ours in process): %.2fx\n", gnuNet / best);
  if (bestCli > 0 && bestGnuDebug > 0)
    std::printf(
        "ratio (whole commands, m68hc11-as -g / workbench asm, both with "
        "line information): %.1fx\n",
        bestGnuDebug / bestCli);
  if (bestCli > 0)
    std::printf("ratio (whole commands, m68hc11-as / workbench asm): %.1fx\n",
                bestGnu / bestCli);
  return 0;
}
