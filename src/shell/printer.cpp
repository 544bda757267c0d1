#include "shell/printer.h"

namespace {

bool openPrinter(Printer& p) {
  if (!p.out && !p.failed) {
    if (!p.target.empty() && p.target[0] == '|') {
      p.out = popen(p.target.c_str() + 1, "w");
      p.isPipe = true;
    } else {
      p.out = std::fopen(p.target.c_str(), "wb");
      p.isPipe = false;
    }
    if (!p.out) p.failed = true;
  }
  return p.out != nullptr;
}

}  // namespace

void setPrinterTarget(Printer& p, const std::string& target) {
  std::string t = target.empty() ? kDefaultPrinter : target;
  if (t == p.target) return;
  closePrinter(p);
  p.target = t;
  p.failed = false;
}

bool printText(Printer& p, std::string_view text) {
  if (!openPrinter(p)) return false;
  std::fwrite(text.data(), 1, text.size(), p.out);
  std::fflush(p.out);
  return true;
}

bool printLine(Printer& p, std::string_view text) {
  return printText(p, text) && printText(p, "\r\n");
}

std::string printerFailureMessage(const Printer& p) {
  return " Druckerausgabe <" + p.target.substr(0, 50) +
         "> kann nicht ge\x94"
         "ffnet werden";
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
