// What the Filer shows: the current directory, its files of the wanted
// kind and its subdirectories, and the page of each list on the screen.
#pragma once
#include <string>
#include <vector>

#include "filer/file_kind.h"

constexpr int kFilesPerPage = 26;  // letters A to Z
constexpr int kDirsPerPage = 11;   // digits 0 to 9 and ':'
constexpr size_t kMaxFiles = 151;
constexpr size_t kMaxDirs = 41;

struct FilerState {
  FileKind kind = FileKind::all;
  // The current directory as an absolute path without a trailing '/'
  // ("/" for the root); empty if it could not be found out.
  std::string path;
  std::vector<std::string> files;  // names as they are on disk, sorted
  std::vector<std::string> dirs;   // ".." first when there is a parent
  int filePage = 0;
  int dirPage = 0;
};

// How many entries of each list the current page shows.
int filesOnPage(const FilerState& st);
int dirsOnPage(const FilerState& st);
