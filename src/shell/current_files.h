// The user's current text and code file, owned by the main program.
#pragma once
#include <cstdint>
#include <string>

struct CurrentFiles {
  std::string textName;  // up to 79 characters
  std::string codeName;
  bool textValid = false;
  bool codeValid = false;
  int16_t editLine = 1;  // line at which the Editor opens the text
};
