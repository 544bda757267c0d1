// What the epromlink and srecconv tests share: scratch directories, files
// as bytes, code files built by hand, outside commands (srec_cat, tmux)
// and the programs themselves.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace tooltest {

using Bytes = std::vector<uint8_t>;

// The test's scratch directory with a short path (the programs read names
// of at most 80 characters).
struct ToolDir {
  ScratchDir dir{"wbtool-", ScratchDir::ShortName{}};
  std::string path = dir.path.string() + "/";  // with trailing '/'
  std::string operator/(const std::string& name) const { return path + name; }
};

inline void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()),
          static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text) {
  writeFile(path, Bytes(text.begin(), text.end()));
}

inline Bytes readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline bool exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// Bytes that differ from place to place, so that a misplaced record shows.
inline Bytes pattern(size_t n, unsigned seed) {
  Bytes b(n);
  unsigned x = seed * 2654435761u + 1;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = static_cast<uint8_t>(x >> 16);
  }
  return b;
}

// A code file: header (start, low 16 bits of the count, low byte first),
// the code and zero filler up to whole 128-byte records.
inline Bytes codeFile(uint16_t start, const Bytes& code) {
  Bytes f(128 + (code.size() + 127) / 128 * 128, 0);
  f[0] = start & 0xFF;
  f[1] = start >> 8;
  f[2] = code.size() & 0xFF;
  f[3] = (code.size() >> 8) & 0xFF;
  std::copy(code.begin(), code.end(), f.begin() + 128);
  return f;
}

// A plain-mode program's input (the answers) and output in memory.
struct PlainStreams {
  std::string input;
  FILE* in = nullptr;
  FILE* out = nullptr;
  char* text = nullptr;
  size_t size = 0;
  explicit PlainStreams(std::string answers) : input(std::move(answers)) {
    in = fmemopen(input.data(), input.size(), "r");
    out = open_memstream(&text, &size);
  }
  ~PlainStreams() {
    if (in) std::fclose(in);
    if (out) std::fclose(out);
    std::free(text);
  }
  std::string output() {
    std::fflush(out);
    return std::string(text, size);
  }
};

inline CommandOutput runCommand(const std::string& command) {
  return runCommandLine(command);
}

inline bool haveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string program(const std::string& name) {
  return std::string(WB_BUILD_DIR) + "/" + name;
}

// The program run in `dir` with the answers (one a line) on a pipe, on a
// disk that takes only 1 KB more of any file.
inline CommandOutput runOnFullDisk(const ToolDir& dir, const char* name,
                                   const std::string& answers) {
  return runCommand(
      "cd " + dir.path + " && " +
      withFileLimit(2, "printf '" + answers + "' | " + program(name)));
}

// The program on a terminal: a detached tmux session of 80x25 in `dir`.
// The session runs on a tmux server of its own, which ends with it. After
// the program ends its exit code is written to exit.txt in `dir`.
struct TmuxSession {
  std::string tmux;  // the tmux command with this session's server
  explicit TmuxSession(const std::string& dir, const std::string& command) {
    tmux = "tmux -L wbtool" + std::to_string(getpid()) + " ";
    std::system((tmux + "kill-server 2>/dev/null").c_str());
    std::system(("cd " + dir + " && TERM=xterm " + tmux +
                 "new-session -d -s t -x 80 -y 25 '" + command +
                 "; echo EXIT=$? > exit.txt; sleep 30'")
                    .c_str());
  }
  ~TmuxSession() { std::system((tmux + "kill-server 2>/dev/null").c_str()); }
  // Types the text and Enter, as keys of the terminal.
  void typeLine(const std::string& text) {
    if (!text.empty())
      std::system((tmux + "send-keys -t t -l '" + text + "'").c_str());
    std::system((tmux + "send-keys -t t Enter").c_str());
  }
  std::string screen() { return runCommand(tmux + "capture-pane -p -t t").out; }
  // The program's exit code once it has ended (-1 if it does not end
  // within ten seconds).
  int exitCode(const std::string& dir) {
    for (int i = 0; i < 200; ++i) {
      Bytes text = readFile(dir + "exit.txt");
      std::string s(text.begin(), text.end());
      if (s.size() > 5 && s.back() == '\n') return std::atoi(s.c_str() + 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  // Waits (up to ten seconds) until the screen shows the text.
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

}  // namespace tooltest
