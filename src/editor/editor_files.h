// Loading and saving the Editor's text, block files and the block print.
#pragma once
#include <string>

struct Editor;

// Loads the file into the (new) text; a file that cannot be opened leaves
// it empty, as for a new file.
void loadText(Editor& ed, const std::string& name);
// Saves the whole text, blanks at line ends removed; false if the file
// could not be written (the old one is then left as it was).
bool saveText(Editor& ed, const std::string& name);
void writeBlockFile(Editor& ed);  // Ctrl-K W
void readBlockFile(Editor& ed);   // Ctrl-K R
void printBlock(Editor& ed);      // Ctrl-K P
