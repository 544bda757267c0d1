#include "filer/name_field.h"

#include "platform/cp437.h"

namespace {
void showField(ScreenGrid& s, int col, int row, int width,
               const std::string& text) {
  size_t room = static_cast<size_t>(width - 1);  // one column for the cursor
  std::string shown =
      text.size() > room ? text.substr(text.size() - room) : text;
  gotoXY(s, col, row);
  writeText(s, shown + std::string(width - shown.size(), ' '));
  gotoXY(s, col + static_cast<int>(shown.size()), row);
}
}  // namespace

std::string readNameField(Console& con, int col, int row, int width,
                          size_t maxLen) {
  std::string text;
  for (;;) {
    showField(con.screen, col, row, width, text);
    uint8_t k = readKey(con);
    if (k == 0) {
      readKey(con);  // the scan code
    } else if (k == '\r') {
      return cp437ToUtf8(text);
    } else if (k == 27) {
      return {};
    } else if (k == 8) {
      if (!text.empty()) text.pop_back();
    } else if (k >= 32 && k != 127 && text.size() < maxLen) {
      text += static_cast<char>(k);
    }
  }
}
