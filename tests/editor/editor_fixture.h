// A workbench with the Editor open on a text file in a scratch directory,
// driven by scripted keys; the messages that stand on row 1 while the
// Editor pauses are collected.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_state.h"
#include "shell/workbench.h"
#include "support/scratch_dir.h"

struct EditorFixture : ::testing::Test {
  Workbench wb;
  Editor ed;
  // Short: the tests type names of it into the Editor's prompts.
  ScratchDir scratch{"editor-test-", ScratchDir::ShortName{}};
  std::filesystem::path dir = scratch.path;
  std::vector<std::string> pauses;  // row 1 at each pause, as UTF-8

  EditorFixture();
  ~EditorFixture() override;

  std::string path(const std::string& name) const;
  // Writes raw bytes to a file in the scratch directory.
  void writeFile(const std::string& name, const std::string& bytes) const;
  std::string readFile(const std::string& name) const;
  // Writes the lines (CR LF) as T.DTX and opens the Editor on it.
  void open(const std::vector<std::string>& lines, int editLine = 1);
  // Opens the Editor on a file of the scratch directory as it is.
  void openFile(const std::string& name, int editLine = 1);
  // Feeds the keys and runs the Editor until they are used up (or it
  // ends); the screen then shows the state before the next key.
  void keys(std::string_view k);
  void extended(uint8_t scan);
  std::vector<std::string> lines() const;
  std::string row(int r) const;  // UTF-8, trailing blanks removed
  int cursorCol() const { return wb.console.screen.col; }
  int cursorRow() const { return wb.console.screen.row; }
  bool high(int col, int row) const;
};

// Lines "L1", "L2", ... "Ln".
std::vector<std::string> numberedLines(int n);
