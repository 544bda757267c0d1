// Long runs of random keys: whatever is typed, the text, the cursor and
// the block stay consistent and nothing crashes.
#include <random>
#include <string>

#include "editor/editor_keys.h"
#include "editor_fixture.h"

namespace {
void expectConsistent(const EditorText& t, int step) {
  ASSERT_EQ(t.firstLine->previous, nullptr) << step;
  ASSERT_EQ(t.lastLine->next, nullptr) << step;
  int count = 1;
  for (const TextLine* l = t.firstLine; l->next; l = l->next, ++count) {
    ASSERT_EQ(l->next->previous, l) << step;
    ASSERT_LE(lineLength(l), 79) << step;
  }
  ASSERT_EQ(lineAt(t, t.lineNumber), t.cursorLine) << step;
  ASSERT_GE(t.row, 2) << step;
  ASSERT_LE(t.row, 25) << step;
  ASSERT_EQ(lineAt(t, topLineNumber(t)), t.topLine) << step;
  ASSERT_GE(t.column, 1) << step;
  ASSERT_LE(t.column, 79) << step;
  if (t.blockShown) {
    ASSERT_LE(t.blockEnd, count) << step;
  }
}

using EditorRandomKeys = EditorFixture;
}  // namespace

TEST_F(EditorRandomKeys, TextCursorAndBlockStayConsistent) {
  // Every single key but the file commands; Ctrl-K only with the block
  // commands that stay in memory.
  std::string singles;
  for (int k = 1; k < 32; ++k)
    if (k != ctrl('K')) singles += static_cast<char>(k);
  const std::string blockKeys = "BCHKVYbchkvy";
  const uint8_t scans[] = {Key::Up,       Key::Down,      Key::Left, Key::Right,
                           Key::PgUp,     Key::PgDn,      Key::Home, Key::End,
                           Key::CtrlLeft, Key::CtrlRight, Key::Ins,  Key::Del,
                           Key::CtrlPgUp, Key::CtrlPgDn,  Key::F7,   Key::F8,
                           Key::F1};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> text = numberedLines(40);
    text[3] = std::string(79, 'w');
    text[7] = "a, b; c (d) e";
    open(text);
    for (int step = 0; step < 1500; ++step) {
      int kind = rng() % 10;
      if (kind < 4) {
        pushKeys(wb.console,
                 std::string(1, static_cast<char>(32 + rng() % 224)));
      } else if (kind < 7) {
        pushKeys(wb.console, std::string(1, singles[rng() % singles.size()]));
        pushKeys(wb.console, "ab\r\rj");  // answers for searches and questions
      } else if (kind < 8) {
        pushKeys(wb.console, std::string(1, static_cast<char>(ctrl('K'))) +
                                 blockKeys[rng() % blockKeys.size()]);
      } else {
        pushExtendedKey(wb.console, scans[rng() % std::size(scans)]);
      }
      while (!wb.console.keys.empty()) editorStep(ed);
      expectConsistent(ed.text, step);
      if (HasFatalFailure()) return;
    }
  }
}
