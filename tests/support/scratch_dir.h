// A directory of a test's own under the temporary directory, named after
// the process and the running test: emptied when the test starts and
// removed when it ends. Where a program under test takes only short names,
// the directory can be given a short unique name in /tmp instead.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>

// The text as one folder name: a parameterised test's name ("Run/3") holds
// a '/', and any byte but letters, digits, '_', '-' and '.' becomes '_'.
inline std::string folderName(std::string text) {
  for (char& c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                 (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) c = '_';
  }
  return text;
}

struct ScratchDir {
  std::filesystem::path path;

  explicit ScratchDir(const std::string& prefix)
      : path(std::filesystem::temp_directory_path() /
             folderName(prefix + std::to_string(getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()
                            ->current_test_info()
                            ->name())) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  struct ShortName {};
  // A new directory named the prefix and six unique characters, in /tmp
  // itself: a long TMPDIR would push the names of its files past what the
  // programs under test read.
  ScratchDir(const std::string& prefix, ShortName) {
    std::string name = "/tmp/" + folderName(prefix) + "XXXXXX";
    if (!mkdtemp(name.data())) ADD_FAILURE() << "mkdtemp " << name;
    path = name;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Copies files of the build directory (the workbench, board-side code
  // files) into the directory, for a program run from there.
  void copyFromBuild(std::initializer_list<const char*> names) const {
    for (const char* n : names)
      std::filesystem::copy_file(std::filesystem::path(WB_BUILD_DIR) / n,
                                 path / n);
  }

  // Writes a file of the directory (bytes as given); returns its path.
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream((path / name).string(), std::ios::binary) << text;
    return (path / name).string();
  }
};
