// The input field for a typed file name.
#pragma once
#include <cstddef>
#include <string>

#include "platform/console.h"

// Reads a name of at most maxLen characters in a field of width columns
// starting at col, row. Printable keys are added, Backspace removes the
// last character, extended keys are ignored; a name longer than the field
// scrolls so that its end stays in view. Enter ends the input; ESC gives
// an empty name. The name is returned as UTF-8 (keys arrive in CP437).
std::string readNameField(Console& con, int col, int row, int width,
                          size_t maxLen);
