// A scratch directory for Filer tests: it is the current directory while a
// test runs and is removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "filer/filer.h"
#include "filer/filer_paths.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "shell/workbench.h"
#include "support/scratch_dir.h"

// The two bytes of an extended key.
inline std::string extended(uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

class FilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = currentDirectory();
    ASSERT_TRUE(changeDirectory(scratch_.path.string()));
    root = currentDirectory();  // the temp directory may be a link
  }
  void TearDown() override { changeDirectory(saved_); }

  void file(const std::string& rel, const std::string& text = "x\r\n") {
    std::ofstream(root + "/" + rel) << text;
  }
  void dir(const std::string& rel) {
    std::filesystem::create_directories(root + "/" + rel);
  }

  // Runs the prompt on the keys. Returns true if the prompt ended; if the
  // keys ran out first, the screen shows the state after the last key.
  bool prompt(const std::string& keys, FileKind kind = FileKind::text,
              std::string_view question = "Welches Textfile editieren ?") {
    pushKeys(wb.console, keys);
    try {
      filePrompt(wb, question, kind);
      return true;
    } catch (const KeyScriptEnded&) {
      return false;
    }
  }

  std::string row(int r) const { return rowUtf8(wb.console.screen, r); }
  // count characters of a row from col on, in CP437.
  std::string at(int col, int r, size_t count) const {
    return rowText(wb.console.screen, r).substr(col - 1, count);
  }

  Workbench wb;
  std::string root;

 private:
  // Short: the Filer shows the path in its window.
  ScratchDir scratch_{"filer-", ScratchDir::ShortName{}};
  std::string saved_;
};
