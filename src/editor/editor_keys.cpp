#include "editor/editor_keys.h"

#include <string>

#include "editor/editor_edits.h"
#include "editor/editor_files.h"
#include "editor/editor_moves.h"
#include "editor/editor_screen.h"
#include "editor/editor_search.h"
#include "editor/editor_state.h"
#include "platform/ascii.h"
#include "shell/workbench.h"

namespace {
struct ExtendedKey {
  uint8_t scan;
  uint8_t key;
  uint8_t second;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {Key::Up, ctrl('E'), 0},         {Key::Down, ctrl('X'), 0},
    {Key::Left, ctrl('S'), 0},       {Key::Right, ctrl('D'), 0},
    {Key::PgUp, ctrl('R'), 0},       {Key::PgDn, ctrl('C'), 0},
    {Key::CtrlLeft, ctrl('A'), 0},   {Key::CtrlRight, ctrl('F'), 0},
    {Key::Ins, ctrl('V'), 0},        {Key::Del, ctrl('G'), 0},
    {Key::Home, ctrl('Q'), 'S'},     {Key::End, ctrl('Q'), 'D'},
    {Key::CtrlPgUp, ctrl('Q'), 'R'}, {Key::CtrlPgDn, ctrl('Q'), 'C'},
    {Key::F2, ctrl('K'), 'S'},       {Key::F7, ctrl('K'), 'B'},
    {Key::F8, ctrl('K'), 'K'},       {Key::F10, ctrl('K'), 'D'},
};

struct Command {
  uint8_t key;
  void (*run)(Editor& ed);
};

void saveAndExit(Editor& ed) {
  if (saveText(ed, ed.wb->files.textName)) ed.endFlag = true;
}

void exitWithoutSaving(Editor& ed) {
  if (!askYes(ed, "DRAL-Editor : Textfile wird nicht gespeichert ? (j/ )"))
    return;
  ScreenGrid& s = screenOf(ed);
  clearScreen(s);
  writeLine(s, ed.wb->files.textName + " nicht gespeichert");
  ed.endFlag = true;
}

constexpr Command kQuickCommands[] = {
    {'A', replaceCommand},
    {'B', [](Editor& ed) { toBlockBegin(ed.text); }},
    {'C', [](Editor& ed) { endOfText(ed.text); }},
    {'D', [](Editor& ed) { endOfLine(ed.text); }},
    {'E', [](Editor& ed) { topOfScreen(ed.text); }},
    {'F', searchCommand},
    {'K', [](Editor& ed) { toBlockEnd(ed.text); }},
    {'R', [](Editor& ed) { startOfText(ed.text); }},
    {'S', [](Editor& ed) { startOfLine(ed.text); }},
    {'X', [](Editor& ed) { bottomOfScreen(ed.text); }},
    {'Y', deleteToLineEnd},
};

constexpr Command kBlockCommands[] = {
    {'B', [](Editor& ed) { markBlockBegin(ed.text); }},
    {'C', [](Editor& ed) { copyBlock(ed.text); }},
    {'D', exitWithoutSaving},
    {'H', [](Editor& ed) { toggleBlock(ed.text); }},
    {'K', [](Editor& ed) { markBlockEnd(ed.text); }},
    {'P', printBlock},
    {'R', readBlockFile},
    {'S', saveAndExit},
    {'V', [](Editor& ed) { moveBlock(ed.text); }},
    {'W', writeBlockFile},
    {'Y', [](Editor& ed) { deleteBlock(ed.text); }},
};

template <size_t N>
void runCommand(const Command (&table)[N], uint8_t key, Editor& ed) {
  for (const Command& c : table) {
    if (c.key == key) {
      c.run(ed);
      return;
    }
  }
}

// The second key of Ctrl-K or Ctrl-Q: a letter in either case or its
// control key, as an upper-case letter; 0 for anything else.
uint8_t readSecondKey(Editor& ed, const char* shown) {
  uint8_t key = ed.pendingKey;
  ed.pendingKey = 0;
  if (key == 0) {
    ScreenGrid& s = screenOf(ed);
    lowVideo(s);
    gotoXY(s, 78, 1);
    writeText(s, shown);
    highVideo(s);
    placeCursor(ed);
    Console& con = consoleOf(ed);
    key = readKey(con);
    if (key == 0) {
      readKey(con);
      return 0;
    }
  }
  if (key >= 1 && key <= 26) return static_cast<uint8_t>(key + '@');
  return asciiUpper(key);
}

void blockCommand(Editor& ed) {
  runCommand(kBlockCommands, readSecondKey(ed, "^K"), ed);
}

void quickCommand(Editor& ed) {
  runCommand(kQuickCommands, readSecondKey(ed, "^Q"), ed);
}

constexpr Command kSingleKeys[] = {
    {ctrl('A'), [](Editor& ed) { wordLeft(ed.text); }},
    {ctrl('C'), [](Editor& ed) { pageDown(ed.text); }},
    {ctrl('D'), [](Editor& ed) { columnRight(ed.text); }},
    {ctrl('E'), [](Editor& ed) { lineUp(ed.text); }},
    {ctrl('F'), [](Editor& ed) { wordRight(ed.text); }},
    {ctrl('G'), deleteCharacter},
    {ctrl('H'), backspace},
    {ctrl('I'), tabulate},
    {ctrl('K'), blockCommand},
    {ctrl('L'), repeatCommand},
    {ctrl('M'), newLine},
    {ctrl('N'), splitLine},
    {ctrl('O'), backTab},
    {ctrl('Q'), quickCommand},
    {ctrl('R'), [](Editor& ed) { pageUp(ed.text); }},
    {ctrl('S'), [](Editor& ed) { columnLeft(ed.text); }},
    {ctrl('T'), deleteWord},
    {ctrl('V'), switchMode},
    {ctrl('W'), [](Editor& ed) { scrollLineAbove(ed.text); }},
    {ctrl('X'), [](Editor& ed) { lineDown(ed.text); }},
    {ctrl('Y'), deleteCursorLine},
    {ctrl('Z'), [](Editor& ed) { scrollLineBelow(ed.text); }},
};
}  // namespace

uint8_t translateExtendedKey(uint8_t scan, uint8_t& second) {
  second = 0;
  for (const ExtendedKey& k : kExtendedKeys) {
    if (k.scan == scan) {
      second = k.second;
      return k.key;
    }
  }
  return 0;
}

void handleKey(Editor& ed) {
  Console& con = consoleOf(ed);
  uint8_t key = readKey(con);
  if (key == 0) key = translateExtendedKey(readKey(con), ed.pendingKey);
  if (key == 127) key = ctrl('H');
  if (key >= 32) {
    typeCharacter(ed, key);
    return;
  }
  runCommand(kSingleKeys, key, ed);
  ed.pendingKey = 0;
}
