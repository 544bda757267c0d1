// Reading a directory into the Filer's two lists.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "filer/file_kind.h"

// Whether a file name fits the mask of the kind:
// the kind's extensions, or every file for FileKind::all. Extensions are
// compared without case.
bool matchesKind(std::string_view name, FileKind kind);

// Sorts names alphabetically without regard to case (names that differ
// only in case in byte order), ".." always first.
void sortNames(std::vector<std::string>& names);

// Fills files with the ordinary files of the directory that fit the kind
// and dirs with its subdirectories (".." included unless the directory is
// the root), both sorted and cut to the Filer's limits. Names starting
// with "." are hidden files and left out. Symbolic links count as what
// they point to; links that point nowhere, devices, pipes and sockets are
// left out. Returns false, with both lists empty, if the directory cannot
// be read.
bool listDirectory(const std::string& path, FileKind kind,
                   std::vector<std::string>& files,
                   std::vector<std::string>& dirs);
