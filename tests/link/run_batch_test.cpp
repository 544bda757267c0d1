// `workbench run FILE.DCD`: the real program boots the board, runs the
// program with the PC as host, prints its output and exits 0; over the
// simulated board and over boardsim's pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "firmware/firmware_rig.h"
#include "support/boardsim_process.h"
#include "support/command_output.h"
#include "support/scratch_dir.h"

namespace {

CommandOutput runWorkbench(const std::string& config, const std::string& code,
                           const std::string& input = "") {
  std::string cmd = std::string(WB_BUILD_DIR) + "/workbench --config " +
                    config + " run " + code;
  std::string in = config + ".in";
  std::ofstream(in) << input;
  cmd += " < " + in;
  return runCommandLine(cmd);
}

std::string writeProgram(const std::string& dir, const std::string& src) {
  std::string path = dir + "PROG.DCD";
  ScreenGrid s;
  EXPECT_TRUE(writeCodeFile(assembled(src), path, s));
  return path;
}

std::string config(const std::string& dir, const std::string& port) {
  std::string path = dir + "DRALINFO.DTX";
  std::ofstream(path) << "PORT=" << port << "\r\nMEMORY=RAM\r\n";
  return path;
}

TEST(RunBatch, PrintsTheProgramsOutputAndExitsZero) {
  ScratchDir scratch("wb_fw_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  CommandOutput r =
      runWorkbench(config(dir, "SIM"), writeProgram(dir, kHalloSource));
  EXPECT_EQ(r.out, "HALLO\n");
  EXPECT_EQ(r.code, 0);
}

TEST(RunBatch, KeysComeFromStandardInput) {
  ScratchDir scratch("wb_fw_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  // Echoes every key read in upper case until a line end.
  std::string prog = writeProgram(dir,
                                  "        ORG $A000\n"
                                  "LOOP    JSR $8033\n"  // READCHR
                                  "        JSR $8030\n"  // UPCASE
                                  "        PULA\n"
                                  "        CMPA #13\n"
                                  "        BEQ DONE\n"
                                  "        PSHA\n"
                                  "        JSR $8021\n"
                                  "        BRA LOOP\n"
                                  "DONE    JSR $801E\n"
                                  "        RTS\n");
  CommandOutput r = runWorkbench(config(dir, "SIM"), prog, "abc\n");
  EXPECT_EQ(r.out, "ABC\n");
  EXPECT_EQ(r.code, 0);
  // At the input's end the program cannot go on: exit code 1.
  r = runWorkbench(config(dir, "SIM"), prog, "ab");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Eingabe zu Ende"), std::string::npos) << r.out;
}

TEST(RunBatch, AMissingCodeFileExitsOne) {
  ScratchDir scratch("wb_fw_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  CommandOutput r = runWorkbench(config(dir, "SIM"), dir + "FEHLT.DCD");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Fehler beim Einlesen von"), std::string::npos);
}

// On an EEPROM board the download would write over the program burnt
// there: refused before the board is touched, as X in the menu.
TEST(RunBatch, AnEepromBoardIsRefusedBeforeAnythingIsWritten) {
  ScratchDir scratch("wb_fw_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  for (const char* memory : {"EEPR256", "EEPR256S"}) {
    std::string path = dir + "DRALINFO.DTX";
    std::ofstream(path) << "PORT=SIM\r\nMEMORY=" << memory << "\r\n";
    CommandOutput r = runWorkbench(path, writeProgram(dir, kHalloSource));
    EXPECT_EQ(r.code, 1) << memory;
    EXPECT_NE(r.out.find("run nur mit RAM m\xC3\xB6glich"), std::string::npos)
        << memory << ": " << r.out;
    EXPECT_EQ(r.out.find("HALLO"), std::string::npos) << memory;
  }
}

TEST(RunBatch, OverBoardsimsPseudoTerminal) {
  ScratchDir scratch("wb_fw_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  Boardsim sim(dir + "BOARDSIM.DAT");
  ASSERT_EQ(sim.device.rfind("/dev/pts/", 0), 0u) << sim.device;
  CommandOutput r =
      runWorkbench(config(dir, sim.device), writeProgram(dir, kHalloSource));
  sim.stop();
  EXPECT_EQ(r.out, "HALLO\n");
  EXPECT_EQ(r.code, 0);
}

TEST(RunBatch, APeerThatHangsUpEndsTheTransferWithItsMessage) {
  ScratchDir scratch("wb_fw_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  Boardsim sim(dir + "BOARDSIM.DAT");
  ASSERT_EQ(sim.device.rfind("/dev/pts/", 0), 0u) << sim.device;
  // boardsim ends while the runtime system goes to the board (the boot
  // block takes 2.2 s at 1200 baud, the system about 8 s at 9600).
  pid_t killer = fork();
  if (killer == 0) {
    usleep(4000000);
    kill(sim.pid, SIGTERM);
    _exit(0);
  }
  CommandOutput r =
      runWorkbench(config(dir, sim.device), writeProgram(dir, kHalloSource));
  waitpid(killer, nullptr, 0);
  sim.stop();
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Board antwortet nicht"), std::string::npos) << r.out;
}

TEST(RunBatch, APeerThatHangsUpWhileTheProgramRunsEndsTheRunAtOnce) {
  ScratchDir scratch("wb_fw_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  Boardsim sim(dir + "BOARDSIM.DAT");
  ASSERT_EQ(sim.device.rfind("/dev/pts/", 0), 0u) << sim.device;
  // The program writes a line and then computes for ever, so the host
  // waits for a request that no time limit of its own would end soon.
  std::string code = writeProgram(dir,
                                  "        ORG $A000\n"
                                  "START   LDAA #$58\n"
                                  "        PSHA\n"
                                  "        JSR $8021\n"
                                  "        JSR $801E\n"
                                  "LOOP    BRA LOOP\n");
  std::string cmd = std::string(WB_BUILD_DIR) + "/workbench --config " +
                    config(dir, sim.device) + " run " + code + " </dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  int c;
  while ((c = std::fgetc(p)) != EOF && c != '\n') out += static_cast<char>(c);
  if (out != "X") {  // the workbench ends once its board is gone
    sim.stop();
    pclose(p);
  }
  ASSERT_EQ(out, "X");
  sim.stop();
  auto hungUp = std::chrono::steady_clock::now();
  while ((c = std::fgetc(p)) != EOF) out += static_cast<char>(c);
  int status = pclose(p);
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - hungUp)
          .count();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(out.find("Board antwortet nicht"), std::string::npos) << out;
  EXPECT_LT(seconds, 5.0);  // not the 120 s of a silent program
}

}  // namespace
