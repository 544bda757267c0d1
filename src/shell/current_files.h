// The user's current text and code file, owned by the main program, and
// the storing of a translator's code as the current text's code file.
#pragma once
#include <cstdint>
#include <string>

struct CodeImage;
struct ScreenGrid;

struct CurrentFiles {
  std::string textName;  // up to 79 characters
  std::string codeName;
  bool textValid = false;
  bool codeValid = false;
  int16_t editLine = 1;  // line at which the Editor opens the text
};

// Derives the code file name from the text file name (last three
// characters replaced by DCD), writes the file and records the name.
// codeValid is set only if the file was written (a failed write is not
// reported as a stored code file). A text whose code file would be the
// text itself (its name ends in DCD) is not written over. Returns success.
bool storeCodeForText(CurrentFiles& files, const CodeImage& img,
                      ScreenGrid& screen);
