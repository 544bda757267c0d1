// What the Monitor writes besides the board's answers: alerts and the
// pause check of long listings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct ScreenGrid;
struct Console;

// A bell, a line end, the text, a line end.
void alert(ScreenGrid& s, std::string_view text);
// If a key is waiting, reads it, and unless it is Esc waits for another.
// lastKey keeps the key read last; true if it is Esc.
bool pauseCheck(Console& con, uint8_t& lastKey);
