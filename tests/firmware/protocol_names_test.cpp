// The host's names of the monitor's bytes (link/monitor_protocol.h) and
// the firmware's (the EQU lines of sys_cmd.asm) say the same: every name
// on either side has its partner with the same value.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "link/monitor_protocol.h"

namespace {

// NAME EQU $hh, from the start of a line.
std::map<std::string, int> firmwareNames(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, int> names;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name, op, value;
    if (line.empty() || line[0] == ' ' || line[0] == ';') continue;
    if (!(words >> name >> op >> value) || op != "EQU") continue;
    names[name] = value[0] == '$' ? std::stoi(value.substr(1), nullptr, 16)
                                  : std::stoi(value);
  }
  return names;
}

struct Pair {
  const char* firmware;
  uint8_t host;
};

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
  std::map<std::string, int> names =
      firmwareNames(WB_SOURCE_DIR "/firmware/sys_cmd.asm");
  ASSERT_FALSE(names.empty());
  for (const Pair& p : kPairs) {
    ASSERT_TRUE(names.count(p.firmware)) << p.firmware;
    EXPECT_EQ(names[p.firmware], p.host) << p.firmware;
    names.erase(p.firmware);
  }
  // A byte the firmware names that the host does not.
  for (const auto& [name, value] : names) ADD_FAILURE() << name;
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
