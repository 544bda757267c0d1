// Code page 437, the character set of every text the workbench shows,
// reads and writes, and its translation to and from Unicode.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point that the CP437 byte shows on a PC screen
// (control codes 1 to 31 and 127 as their glyphs, 0 as a blank).
char32_t cp437ToCodePoint(uint8_t byte);

// The CP437 byte for a code point, or -1 if the code page has none.
// ASCII maps to itself, the glyphs of 1 to 31 and 127 to their codes.
int codePointToCp437(char32_t cp);

// A CP437 text as UTF-8. Control codes below 32 stay as they are, so
// that line ends and the bell pass through; the glyph forms are used only
// by the screen.
std::string cp437ToUtf8(std::string_view text);

// A UTF-8 text as CP437; characters the code page lacks become '?'.
std::string utf8ToCp437(std::string_view text);

// Append the UTF-8 encoding of a code point.
void appendUtf8(std::string& out, char32_t cp);
