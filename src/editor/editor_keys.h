// Keys of the Editor: function and cursor keys become control keys, and
// each control key, Ctrl-K and Ctrl-Q command is one entry of a table.
#pragma once
#include <cstdint>

struct Editor;

constexpr uint8_t ctrl(char letter) {
  return static_cast<uint8_t>(letter - '@');
}

// The control key an extended key (scan code) stands for, 0 for none; a
// key standing for a two-key command sets `second`.
uint8_t translateExtendedKey(uint8_t scan, uint8_t& second);
// Reads one key (or takes the pending one) and acts on it.
void handleKey(Editor& ed);
