#include "editor/editor.h"

#include "editor/editor_files.h"
#include "editor/editor_keys.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "shell/workbench.h"

void openEditor(Editor& ed) {
  Workbench& wb = *ed.wb;
  clearScreen(wb.console.screen);
  highVideo(wb.console.screen);
  newText(ed.text);
  ed.insertMode = true;
  ed.endFlag = false;
  if (!loadText(ed, wb.files.textName)) {
    // No empty text is offered that could be saved over the file.
    std::string name =
        wb.files.textName.substr(directoryOf(wb.files.textName).size());
    setMessage(wb.messages, 2,
               " Textdatei <" + utf8ToCp437(name) +
                   "> kann nicht gelesen werden, nicht editiert");
    ed.endFlag = true;
    return;
  }
  ed.lastSearch.clear();
  ed.lastReplace.clear();
  ed.pendingKey = 0;
  if (wb.files.editLine != 1) {
    bool shown = ed.text.blockShown;
    ed.text.blockShown = true;
    goToLine(ed.text, wb.files.editLine);
    ed.text.blockShown = shown;
    wb.files.editLine = 1;
  }
  drawScreen(ed);
}

void editorStep(Editor& ed) {
  showPosition(ed);
  placeCursor(ed);
  handleKey(ed);
  if (ed.endFlag) return;
  drawScreen(ed);
  placeCursor(ed);
}

void runEditor(Workbench& wb) {
  Editor ed;
  initEditor(ed, wb);
  openEditor(ed);
  while (!ed.endFlag) editorStep(ed);
  highVideo(wb.console.screen);
}
