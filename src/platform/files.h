// File names as the user types them, on a POSIX file system: opening for
// reading tries the exact name, then a case-insensitive match of the last
// path component in the same directory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// The path of an existing file for the name: the name itself if it
// exists, else the first case-insensitive match in its directory, else
// the name unchanged.
std::string resolveExisting(const std::string& name);
// resolveExisting(name) opened for reading in binary mode; null on
// failure. The open never waits (a named pipe without a writer).
FILE* openForReading(const std::string& name);

enum class WriteResult { ok, cannotOpen, writeFailed };
// Writes the pieces one after the other as the whole content of the file,
// which is created if it is missing. An existing file is written over in
// place and then cut to the new length: the file system keeps its blocks
// instead of freeing them and finding new ones (and, on ext4, flushing the
// new content at the close, as it does for a file cut to nothing).
WriteResult writeWholeFile(const std::string& name,
                           std::span<const std::span<const uint8_t>> pieces);
// Whether two texts are equal apart from the case of ASCII letters.
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Whether the name ends in "." followed by ext (compared without case).
bool hasExtension(std::string_view name, std::string_view ext);
// The directory part of a path including its trailing '/', or "" if none.
std::string directoryOf(const std::string& path);
// The directory of the running program, with its trailing '/': from
// /proc/self/exe, else from argv0, else the current directory ("./").
std::string programDirectory(const char* argv0);
