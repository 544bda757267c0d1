// The built-in Editor: a whole run on the current text file, or one step
// at a time for callers that drive it key by key.
#pragma once

struct Workbench;
struct Editor;

// The built-in Editor on wb.files.textName, opening at wb.files.editLine
// (which is then set back to 1). A file that exists but cannot be read is
// not edited: message line 2 says so.
void runEditor(Workbench& wb);

// The steps of a run, for callers that drive the Editor key by key:
// opening (load, go to the start line, draw) and one key with the screen
// brought up to date. After a failed load the end flag is set at once.
void openEditor(Editor& ed);
void editorStep(Editor& ed);
