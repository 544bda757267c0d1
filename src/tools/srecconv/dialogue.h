// srecconv's dialogue: lines written one below the other and answers read
// as lines, either on the screen (terminal, or a scripted console in
// tests) or as plain text on standard input and output for scripts.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

struct Console;

struct Dialogue {
  Console* console = nullptr;  // null: plain text on `in` and `out`
  FILE* in = stdin;
  FILE* out = stdout;
  bool afterCr = false;  // the last character echoed was a carriage return
};

void clearDialogue(Dialogue& d);
// Texts are CP437; plain output is UTF-8, with line feeds alone and
// without bell characters.
void say(Dialogue& d, std::string_view text);
void sayLine(Dialogue& d, std::string_view text = {});
// One character of the S-record text; CR LF, a lone CR and a lone LF each
// end one line.
void echoChar(Dialogue& d, uint8_t c);
// Reads one answer of at most maxLen characters and returns it as a host
// file name (UTF-8). In plain mode the answer is echoed into the output;
// at the end of the input the answer is empty.
std::string askLine(Dialogue& d, size_t maxLen);
