#include "shell/message_lines.h"

namespace {
constexpr uint8_t kTopLeft = 218, kHorizontal = 196, kTopRight = 191,
                  kVertical = 179, kBottomLeft = 192, kBottomRight = 217;
constexpr uint8_t kMarker = 1;
}  // namespace

void setMessage(MessageLines& m, int n, std::string_view text) {
  if (n < 1 || n > 6) return;
  m.line[n - 1] = std::string(text.substr(0, 76));
}

std::string messageWithName(std::string_view before, std::string_view name,
                            std::string_view after) {
  constexpr size_t kLength = 76;
  size_t room = before.size() + after.size() + 2 < kLength
                    ? kLength - before.size() - after.size() - 2
                    : 0;
  std::string shown(name);
  if (shown.size() > room)
    shown = room > 3 ? "..." + shown.substr(shown.size() - (room - 3))
                     : std::string();
  return std::string(before) + "<" + shown + ">" + std::string(after);
}

void clearMessages(MessageLines& m) {
  for (auto& l : m.line) l.clear();
}

void drawFrame(ScreenGrid& s, int top, int last) {
  gotoXY(s, 1, top);
  std::string border(79, static_cast<char>(kHorizontal));
  border.front() = static_cast<char>(kTopLeft);
  border.back() = static_cast<char>(kTopRight);
  writeLine(s, border);
  std::string inner(79, ' ');
  inner.front() = inner.back() = static_cast<char>(kVertical);
  for (int r = top; r <= last; ++r) writeLine(s, inner);
  border.front() = static_cast<char>(kBottomLeft);
  border.back() = static_cast<char>(kBottomRight);
  writeLine(s, border);
}

void showMessages(ScreenGrid& s, MessageLines& m) {
  drawFrame(s, 10, 15);
  for (int i = 1; i <= 6; ++i) {
    gotoXY(s, 3, 10 + i);
    writeText(s, m.line[i - 1]);
    m.line[i - 1].clear();
  }
}

void showMessagesIfAny(ScreenGrid& s, MessageLines& m) {
  for (const std::string& line : m.line)
    if (!line.empty()) {
      showMessages(s, m);
      return;
    }
}

void progressPosition(int i, int& col, int& row) {
  if (i <= 60) {
    col = 10 + i;
    row = 12;
  } else if (i <= 62) {
    col = 70;
    row = i - 48;
  } else if (i <= 125) {
    col = 134 - i;
    row = 14;
  } else {
    col = 9;
    row = 139 - i;
  }
}

void progressStep(ScreenGrid& s, ProgressPath& p) {
  int col, row;
  progressPosition(p.index, col, row);
  gotoXY(s, col, row);
  writeChar(s, ' ');
  p.index = (p.index + 1) % 128;
  progressPosition(p.index, col, row);
  gotoXY(s, col, row);
  writeChar(s, kMarker);
}
