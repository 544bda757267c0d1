// The six operations over a serial device: boardsim's pseudo-terminal,
// driven through termios, at 1200 and then 9600 baud in real time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "link/board_session.h"
#include "link/serial_boot_program.h"
#include "link/sim_port.h"
#include "shell/workbench.h"
#include "support/boardsim_process.h"
#include "support/scratch_dir.h"

namespace {

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

TEST(SerialPty, BootThroughBoardsimsPseudoTerminal) {
  ScratchDir scratch("wb_board_", ScratchDir::ShortName{});
  std::string dir = scratch.path.string() + "/";
  Boardsim sim(dir + "BOARDSIM.DAT");
  ASSERT_EQ(sim.device.rfind("/dev/pts/", 0), 0u) << sim.device;

  Workbench wb;
  wb.batch = true;
  wb.settings.port = sim.device;
  ASSERT_TRUE(openPort(serialLink(wb), wb.settings, kSlowSpeed, wb.messages))
      << wb.messages.line[4];
  EXPECT_FALSE(portIsSimulated(serialLink(wb)));
  pauseMs(serialLink(wb), 18);
  uint8_t stale;  // the break the loader sends after reset, in real time
  while (receiveByte(serialLink(wb), wb.console, stale, 100)) {
  }
  std::vector<uint8_t> prog = bootProgram();
  sendByte(serialLink(wb), 0xFF);
  std::vector<uint8_t> echo;
  for (uint8_t v : prog) {
    sendByte(serialLink(wb), v);
    uint8_t e;
    while (byteWaiting(serialLink(wb)) &&
           receiveByte(serialLink(wb), wb.console, e))
      echo.push_back(e);
  }
  uint8_t e;
  while (echo.size() < prog.size() &&
         receiveByte(serialLink(wb), wb.console, e, 500))
    echo.push_back(e);
  EXPECT_EQ(echo, prog);

  ASSERT_TRUE(
      openPort(serialLink(wb), wb.settings, kWorkingSpeed, wb.messages));
  uint16_t ok = 0;
  ASSERT_TRUE(receiveWord(serialLink(wb), wb.console, ok, 1000));
  EXPECT_EQ(ok, 'O' << 8 | 'K');
  sendByte(serialLink(wb), 0x41);
  uint8_t answer = 0;
  ASSERT_TRUE(receiveByte(serialLink(wb), wb.console, answer, 1000));
  EXPECT_EQ(answer, 0x42);

  // SIGUSR1 resets the board: the bootstrap loader answers again.
  kill(sim.pid, SIGUSR1);
  pauseMs(serialLink(wb), 200);
  ASSERT_TRUE(openPort(serialLink(wb), wb.settings, kSlowSpeed, wb.messages));
  while (receiveByte(serialLink(wb), wb.console, stale, 100)) {
  }
  sendByte(serialLink(wb), 0xFF);
  sendByte(serialLink(wb), 0x39);
  ASSERT_TRUE(receiveByte(serialLink(wb), wb.console, answer, 1000));
  EXPECT_EQ(answer, 0x39);
  EXPECT_EQ(sim.stop(), 0);

  // The peer is gone, the port hung up: a wait on it sleeps. One that
  // asked the port again and again would take the whole half second of
  // the processor.
  double cpu = threadCpuSeconds();
  EXPECT_FALSE(receiveByte(serialLink(wb), wb.console, answer, 500));
  EXPECT_LT(threadCpuSeconds() - cpu, 0.1);
}

}  // namespace
