// The host's names of the monitor's bytes (link/monitor_protocol.h) and
// the firmware's (the EQU lines of sys_cmd.asm) say the same: every name
// on either side has its partner with the same value. So do the names of
// the EEPROM programming block's exchange (link/eeprom_programming.h and
// eepr_body.asm), where the block's own addresses are left aside.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "link/eeprom_programming.h"
#include "link/monitor_protocol.h"

namespace {

// NAME EQU $hh (or a decimal number), from the start of a line.
std::map<std::string, int> firmwareNames(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, int> names;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name, op, value;
    if (line.empty() || line[0] == ' ' || line[0] == ';') continue;
    if (!(words >> name >> op >> value) || op != "EQU") continue;
    bool hex = value[0] == '$';
    if (value.find_first_not_of(hex ? "$0123456789ABCDEFabcdef"
                                    : "0123456789") != std::string::npos)
      continue;  // an address worked out from others
    names[name] =
        std::stoi(hex ? value.substr(1) : value, nullptr, hex ? 16 : 10);
  }
  return names;
}

struct Pair {
  const char* firmware;
  int host;
};

// Every pair holds, and the firmware names no byte beyond them but those
// left aside.
void expectSameNames(const std::string& path, const Pair* pairs, size_t n,
                     std::initializer_list<const char*> aside = {}) {
  std::map<std::string, int> names = firmwareNames(path);
  ASSERT_FALSE(names.empty()) << path;
  for (const Pair* p = pairs; p != pairs + n; ++p) {
    ASSERT_TRUE(names.count(p->firmware)) << p->firmware;
    EXPECT_EQ(names[p->firmware], p->host) << p->firmware;
    names.erase(p->firmware);
  }
  for (const char* name : aside) names.erase(name);
  // A byte the firmware names that the host does not.
  for (const auto& [name, value] : names) ADD_FAILURE() << name;
}

const Pair kPairs[] = {
    {"MSETPTR", MonitorCommand::SetPointer},
    {"MWRITE", MonitorCommand::Write},
    {"MREAD", MonitorCommand::Read},
    {"MSETREG", MonitorCommand::SetRegisters},
    {"MGETREG", MonitorCommand::SendRegisters},
    {"MLEAVE", MonitorCommand::Leave},
    {"MRUN", MonitorCommand::Run},
    {"MMOVE", MonitorCommand::Move},
    {"MCOMP", MonitorCommand::Compare},
    {"MCONT", MonitorCommand::Continue},
    {"MCHECK", MonitorCommand::Check},
    {"CSTOP", CompareAnswer::Stop},
    {"CSHOW", CompareAnswer::Show},
    {"TSTOP", TraceAnswer::Stop},
    {"TOFF", TraceAnswer::TraceOff},
    {"TNEXT", TraceAnswer::NextStep},
    {"HREADY", HostRequest::Ready},
    {"HKEYQ", HostRequest::KeyQuery},
    {"HKEYRD", HostRequest::KeyRead},
    {"HTRACE", HostRequest::TraceStep},
    {"HILLOP", HostRequest::IllegalOpcode},
    {"HIRQ", HostRequest::Interrupt},
    {"HBKPT", HostRequest::Breakpoint},
    {"HCURSOR", HostRequest::Cursor},
};

TEST(ProtocolNames, HostAndFirmwareNameTheSameBytes) {
  expectSameNames(WB_SOURCE_DIR "/firmware/sys_cmd.asm", kPairs,
                  std::size(kPairs));
}

const Pair kEepromPairs[] = {
    {"EREADY", EepromBlock::Ready},
    {"EPACKET", EepromBlock::Packet},
    {"EPKTLEN", EepromBlock::PacketSize},
    {"ECHECK", EepromBlock::Check},
    {"ENEWADR", EepromBlock::NewAddress},
    {"EALONE", EepromBlock::StartStandalone},
    {"EHOSTED", EepromBlock::StartWithHost},
    {"ENORUN", EepromBlock::NoStart},
};

TEST(ProtocolNames, HostAndEepromBlockNameTheSameBytes) {
  // The block's registers, cells and buffers.
  expectSameNames(WB_SOURCE_DIR "/firmware/eepr_body.asm", kEepromPairs,
                  std::size(kEepromPairs),
                  {"REGS", "EADR", "ECNT", "EBUF", "EFIRST", "SAUTO"});
}

// The command interpreter's table has one handler for each command up to
// the highest, in the order of their bytes.
TEST(ProtocolNames, TheCommandTableEndsWithTheCheck) {
  std::ifstream in(WB_SOURCE_DIR "/firmware/sys_cmd.asm");
  std::string table;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("SCMDTAB", 0) == 0) table = line;
  ASSERT_FALSE(table.empty());
  int handlers = 1;
  for (char c : table) handlers += c == ',';
  EXPECT_EQ(handlers, MonitorCommand::Check + 1);
}

}  // namespace
