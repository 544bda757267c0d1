// Where a translator reports an error: the heading's line number, the
// editor's line, the window's last source line and the message.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "shell/message_lines.h"

struct ErrorLineCase {
  const char* text;
  const char* message;
  int line;
  const char* shown;  // window line 5
};

inline void expectErrorLine(const MessageLines& m, int editLine,
                            const ErrorLineCase& c) {
  EXPECT_EQ(m.line[0], "Fehler in Zeile : " + std::to_string(c.line)) << c.text;
  EXPECT_EQ(editLine, c.line) << c.text;
  EXPECT_EQ(m.line[4], c.shown) << c.text;
  EXPECT_EQ(m.line[5], c.message) << c.text;
}
