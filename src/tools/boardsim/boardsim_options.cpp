#include "tools/boardsim/boardsim_options.h"

#include <cerrno>
#include <cstdlib>

const char* const kBoardsimUsage =
    "Aufruf: boardsim [--memory RAM|EEPR256|EEPR256S] [--state DATEI]\n"
    "                 [--jumper] [--crystal HZ] [--load DATEI.DCD]...\n"
    "                 [--exec DATEI.DCD [--max-cycles N] [--dump "
    "ADR:LAENGE]...]\n"
    "Ohne --exec: das Board an einem Pseudo-Terminal (Pfad auf stdout);\n"
    "Taste r oder Signal SIGUSR1: Reset, Taste q oder Strg-C: Ende.\n";

namespace {

bool parseNumber(const std::string& text, int base, uint64_t max,
                 uint64_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text.c_str(), &end, base);
  if (*end != 0 || errno != 0 || v > max || text[0] == '-') return false;
  value = v;
  return true;
}

bool parseDump(const std::string& text, MemoryDump& d) {
  size_t colon = text.find(':');
  uint64_t a = 0, n = 0;
  if (colon == std::string::npos) return false;
  std::string addr = text.substr(0, colon);
  if (!addr.empty() && addr[0] == '$') addr.erase(0, 1);
  if (!parseNumber(addr, 16, 0xFFFF, a) ||
      !parseNumber(text.substr(colon + 1), 10, 65536, n))
    return false;
  d.address = static_cast<uint16_t>(a);
  d.length = static_cast<unsigned>(n);
  return true;
}

}  // namespace

BoardsimOptions parseBoardsimOptions(const std::vector<std::string>& args) {
  BoardsimOptions o;
  for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    std::string v = hasValue ? args[i + 1] : "";
    auto needValue = [&]() {
      if (!hasValue) o.error = "boardsim: " + a + " braucht einen Wert";
      ++i;
      return hasValue;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--jumper") {
      o.normalModeJumper = true;
    } else if (a == "--memory") {
      if (!needValue()) break;
      if (v == "RAM")
        o.memory = ExternalMemory::Ram;
      else if (v == "EEPR256")
        o.memory = ExternalMemory::Eepr256;
      else if (v == "EEPR256S")
        o.memory = ExternalMemory::Eepr256s;
      else
        o.error = "boardsim: unbekannter Speicher <" + v + ">";
    } else if (a == "--state") {
      if (needValue()) o.statePath = v;
    } else if (a == "--load") {
      if (needValue()) o.loads.push_back(v);
    } else if (a == "--exec") {
      if (needValue()) o.exec = v;
    } else if (a == "--max-cycles") {
      if (needValue() && !parseNumber(v, 10, UINT64_MAX / 2, o.maxCycles))
        o.error = "boardsim: ung\xC3\xBCltige Zyklenzahl <" + v + ">";
    } else if (a == "--crystal") {
      uint64_t hz = 0;
      if (needValue() && (!parseNumber(v, 10, 40000000, hz) || hz < 4))
        o.error = "boardsim: ung\xC3\xBCltiger Quarztakt <" + v + ">";
      o.crystal = static_cast<uint32_t>(hz);
    } else if (a == "--dump") {
      MemoryDump d;
      if (needValue() && !parseDump(v, d))
        o.error =
            "boardsim: --dump erwartet ADR:LAENGE (ADR hex, LAENGE "
            "dezimal), nicht <" +
            v + ">";
      o.dumps.push_back(d);
    } else {
      o.error = "boardsim: unbekannte Option <" + a + ">";
    }
  }
  if (o.error.empty() && !o.dumps.empty() && o.exec.empty())
    o.error = "boardsim: --dump nur zusammen mit --exec";
  return o;
}
