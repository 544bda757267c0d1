// The Filer's window on rows 1 to 23: its frame, the path, the two lists,
// the drive keys and the space of the drive. Row 24 holds the Filer's own
// messages.
#pragma once
#include <string>
#include <string_view>

#include "filer/disk_space.h"
#include "filer/filer_state.h"
#include "platform/screen.h"

// Clears the screen and draws the frame, the heading with the question,
// the column headings and the drive keys.
void drawFilerWindow(ScreenGrid& s, std::string_view question);
// The current path on row 4.
void showPath(ScreenGrid& s, const std::string& path);
void showSpace(ScreenGrid& s, const DiskSpace& space);
// Both list pages with their paging marks; parks the cursor at column 77
// of row 2.
void showLists(ScreenGrid& s, const FilerState& st);
// A message on row 24 (an empty text clears the row).
void showFilerMessage(ScreenGrid& s, std::string_view text);

// A name or path from the disk as the screen shows it: in CP437, with
// control characters as '?'.
std::string screenText(std::string_view name);
// The same cut to width with a '\xAF' in the last column
// when it is longer.
std::string screenName(std::string_view name, size_t width);
