// The six message lines of the main page and the screen services around
// them: the frame, the message box and the progress indicator.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/screen.h"

struct MessageLines {
  std::array<std::string, 6> line;  // line[0] is message line 1
};

// Message line n (1 to 6) := text, cut to 76 characters.
void setMessage(MessageLines& m, int n, std::string_view text);
void clearMessages(MessageLines& m);
// before + "<" + name + ">" + after as one message line: a name that would
// push the end of the line past 76 characters is shortened at its front to
// "..." and its end, so that what is said of it stays whole.
std::string messageWithName(std::string_view before, std::string_view name,
                            std::string_view after);

// A full-width frame with its top border on row top and inner rows top+1
// to last+1, the bottom border on row last+2.
void drawFrame(ScreenGrid& s, int top, int last);
// Draws the message box (rows 10 to 17), shows the six lines and empties
// them.
void showMessages(ScreenGrid& s, MessageLines& m);
// The same if any line holds a message; a box already shown with nothing
// new in it stays as it is.
void showMessagesIfAny(ScreenGrid& s, MessageLines& m);

// The progress indicator's walk: 128 positions around the inside of the
// message box. The index continues from where the last user left it.
struct ProgressPath {
  int index = 0;
};
void progressStep(ScreenGrid& s, ProgressPath& p);
// Column and row of step i (0 to 127).
void progressPosition(int i, int& col, int& row);
