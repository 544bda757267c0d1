#include "tools/srecconv/dialogue.h"

#include "platform/console.h"
#include "platform/cp437.h"

namespace {

void plainText(Dialogue& d, std::string_view text) {
  std::string shown;
  for (char c : text)
    if (c != '\a' && c != '\r') shown += c;
  std::fputs(cp437ToUtf8(shown).c_str(), d.out);
}

}  // namespace

void clearDialogue(Dialogue& d) {
  if (d.console) clearScreen(d.console->screen);
}

void say(Dialogue& d, std::string_view text) {
  if (d.console)
    writeText(d.console->screen, text);
  else
    plainText(d, text);
}

void sayLine(Dialogue& d, std::string_view text) {
  say(d, text);
  say(d, "\r\n");
}

void echoChar(Dialogue& d, uint8_t c) {
  bool wasCr = d.afterCr;
  d.afterCr = c == '\r';
  if (c == '\n' && wasCr) return;
  if (c == '\r' || c == '\n') {
    sayLine(d);
    return;
  }
  char ch = static_cast<char>(c);
  say(d, std::string_view(&ch, 1));
}

std::string askLine(Dialogue& d, size_t maxLen) {
  if (d.console) return cp437ToUtf8(readLine(*d.console, maxLen));
  std::string line;
  int c;
  while ((c = std::fgetc(d.in)) != EOF && c != '\n')
    if (c != '\r' && line.size() < maxLen) line += static_cast<char>(c);
  std::fprintf(d.out, "%s\n", line.c_str());
  return line;
}
