#include "editor/editor_state.h"

#include "platform/clock.h"
#include "shell/workbench.h"

namespace {
void hostPause(Editor& ed, int ms) {
  if (!ed.wb->console.terminal) return;
  present(ed.wb->console);
  pauseMilliseconds(static_cast<unsigned>(ms));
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
