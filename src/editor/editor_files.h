// Loading and saving the Editor's text, block files and the block print.
#pragma once
#include <string>

struct Editor;

// Loads the file into the (new) text; a file that does not exist leaves it
// empty, as for a new file. False if the file exists but cannot be read:
// an empty text must not then be saved over it.
bool loadText(Editor& ed, const std::string& name);
// Saves the whole text, blanks at line ends removed; false if the file
// could not be written (the old one is then left as it was). A file that
// was changed on disk since it was read is only written over if the user
// says so.
bool saveText(Editor& ed, const std::string& name);
void writeBlockFile(Editor& ed);  // Ctrl-K W
void readBlockFile(Editor& ed);   // Ctrl-K R
void printBlock(Editor& ed);      // Ctrl-K P
