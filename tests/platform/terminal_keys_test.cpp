#include <curses.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"

namespace {

std::vector<uint8_t> decode(std::initializer_list<int> codes) {
  std::string pending;
  std::deque<uint8_t> out;
  for (int c : codes) decodeTerminalKey(c, pending, out);
  return {out.begin(), out.end()};
}

}  // namespace

TEST(TerminalKeys, ExtendedKeysBecomeZeroAndTheirScanCode) {
  struct Case {
    int code;
    uint8_t scan;
  } cases[] = {
      {KEY_F(1), Key::F1},
      {KEY_F(10), Key::F10},
      {KEY_HOME, Key::Home},
      {KEY_UP, Key::Up},
      {KEY_PPAGE, Key::PgUp},
      {KEY_LEFT, Key::Left},
      {KEY_RIGHT, Key::Right},
      {KEY_END, Key::End},
      {KEY_DOWN, Key::Down},
      {KEY_NPAGE, Key::PgDn},
      {KEY_IC, Key::Ins},
      {KEY_DC, Key::Del},
      {TermKey::CtrlLeft, Key::CtrlLeft},
      {TermKey::CtrlRight, Key::CtrlRight},
      {TermKey::CtrlPgUp, Key::CtrlPgUp},
      {TermKey::CtrlPgDn, Key::CtrlPgDn},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode({c.code}), (std::vector<uint8_t>{0, c.scan})) << c.code;
}

TEST(TerminalKeys, ControlKeysPassAndBackspaceIsEight) {
  EXPECT_EQ(decode({3, 19, 26, 13, 27, 9}),
            (std::vector<uint8_t>{3, 19, 26, 13, 27, 9}));
  EXPECT_EQ(decode({127, KEY_BACKSPACE, 8}), (std::vector<uint8_t>{8, 8, 8}));
  EXPECT_EQ(decode({KEY_ENTER}), (std::vector<uint8_t>{13}));
  EXPECT_EQ(decode({0}), (std::vector<uint8_t>{0, 3}));  // Ctrl-@
  EXPECT_TRUE(decode({KEY_MOUSE}).empty());
}

TEST(TerminalKeys, TypedUtf8BecomesCp437) {
  // ä ß € (not in the code page), then a broken sequence followed by 'a'.
  EXPECT_EQ(decode({0xC3, 0xA4, 0xC3, 0x9F, 0xE2, 0x82, 0xAC, 0xC3, 'a'}),
            (std::vector<uint8_t>{0x84, 0xE1, '?', '?', 'a'}));
  EXPECT_EQ(decode({0xE2, 0x94, 0x80}), (std::vector<uint8_t>{196}));  // ─
  EXPECT_EQ(decode({0x80}), (std::vector<uint8_t>{'?'}));
}
