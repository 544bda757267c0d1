// Lets a reader that waits in the open of a named pipe go, after a moment
// (it then reads the end at once), so that code that waits for a writer
// fails its test instead of hanging it.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

struct PipeRelease {
  std::atomic<bool> done{false};
  std::thread t;
  explicit PipeRelease(const std::string& fifo)
      : t([this, fifo] {
          for (int ms = 0; ms < 3000 && !done; ms += 20) {
            int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
              close(fd);
              return;
            }
            usleep(20000);
          }
        }) {}
  ~PipeRelease() {
    done = true;
    t.join();
  }
  PipeRelease(const PipeRelease&) = delete;
  PipeRelease& operator=(const PipeRelease&) = delete;
};
