#include "editor/editor_state.h"

#include <chrono>
#include <thread>

#include "shell/workbench.h"

namespace {
void hostPause(Editor& ed, int ms) {
  if (!ed.wb->console.terminal) return;
  present(ed.wb->console);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
}  // namespace

void initEditor(Editor& ed, Workbench& wb) {
  ed.wb = &wb;
  ed.pause = hostPause;
}

Console& consoleOf(Editor& ed) { return ed.wb->console; }

ScreenGrid& screenOf(Editor& ed) { return ed.wb->console.screen; }

void pauseFor(Editor& ed, int ms) {
  if (ed.pause) ed.pause(ed, ms);
}

void beep(Editor& ed) { writeChar(screenOf(ed), 7); }
