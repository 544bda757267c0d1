// The whole state of one Editor run in one record: the text, the mode,
// the end flag, the last search and replacement texts and a pending
// second key, with the workbench it works for.
#pragma once
#include <cstdint>
#include <string>

#include "editor/editor_text.h"
#include "editor/text_file.h"

struct Workbench;
struct Console;
struct ScreenGrid;

struct Editor {
  Workbench* wb = nullptr;
  EditorText text;
  bool insertMode = true;
  bool endFlag = false;
  std::string lastSearch;   // up to 79 characters
  std::string lastReplace;  // empty: Ctrl-L only searches
  uint8_t pendingKey = 0;   // second key delivered by a function key
  FileStamp loaded;         // the text file as it was read
  // The bytes of the file from its Ctrl-Z on: not part of the text, but
  // written back behind it, so that saving loses nothing of the file.
  std::string afterEnd;
  // Waits the given milliseconds while a message stands on the screen.
  void (*pause)(Editor& ed, int ms) = nullptr;
};

// Ties the record to the workbench; a console without terminal (a script
// of keys) does not wait in pauses.
void initEditor(Editor& ed, Workbench& wb);
Console& consoleOf(Editor& ed);
ScreenGrid& screenOf(Editor& ed);
void pauseFor(Editor& ed, int ms);
// The bell character on the screen.
void beep(Editor& ed);
