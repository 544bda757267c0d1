#include "shell/printer.h"

bool printLine(Printer& p, std::string_view text) {
  if (!p.out && !p.failed) {
    if (!p.target.empty() && p.target[0] == '|') {
      p.out = popen(p.target.c_str() + 1, "w");
      p.isPipe = true;
    } else {
      p.out = std::fopen(p.target.c_str(), "ab");
      p.isPipe = false;
    }
    if (!p.out) p.failed = true;
  }
  if (!p.out) return false;
  std::fwrite(text.data(), 1, text.size(), p.out);
  std::fputs("\r\n", p.out);
  std::fflush(p.out);
  return true;
}

void closePrinter(Printer& p) {
  if (p.out) {
    if (p.isPipe)
      pclose(p.out);
    else
      std::fclose(p.out);
  }
  p.out = nullptr;
}
