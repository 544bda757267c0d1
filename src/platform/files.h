// File names as the user types them, on a POSIX file system: opening for
// reading tries the exact name, then a case-insensitive match of the last
// path component in the same directory.
#pragma once
#include <signal.h>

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
// Whether the name (found as openForReading finds it) is a file that can
// be read: a plain file, or a pipe or device (a script's `<(...)`), but
// not a directory.
bool isReadableFile(const std::string& name);

enum class WriteResult { ok, cannotOpen, writeFailed };

// What a replacement keeps of the file it replaces beyond its content,
// mode and owner, for a text the user keeps (the Editor's); a code file,
// which a translator can make again, is written as fast as it can be.
struct KeepRules {
  // A file with further names (hard links) is written in place: a rename
  // would leave those names with the old content.
  bool otherNames = false;
  // A file whose group the temporary file cannot take (a group this user
  // is no member of) is written in place instead.
  bool group = false;
  // The new content is on the disk (fsync) before it takes the file's
  // place.
  bool synced = false;
};

// A file being replaced: its new content goes to a temporary file beside
// it, which is renamed over the file only once all of it was written, so
// a failure leaves the old file whole.
struct FileReplacement {
  std::string target;  // the file to replace (a link followed)
  std::string temp;    // the temporary file; empty when written directly
  int fd = -1;
  bool cut = false;  // a plain file written in place: cut to its new length
  KeepRules keep;
  // While a plain file is being written, the signals that end the program
  // are held back and SIGXFSZ is ignored; the mask and action before that.
  bool holding = false;
  sigset_t signalsBefore{};
  struct sigaction fileSizeBefore {};
};
// Opens the replacement of `name`. The temporary file takes the mode and
// group of the file it replaces (a new file: 0666 less the umask). A file
// this user may not write is not replaced (cannotOpen). A file of another
// owner is written in place, which keeps its owner (with room for the new
// content reserved first, so that a full disk leaves it whole), and so is
// a file beside which no temporary file can be made; a device or a pipe,
// also through a link, is written directly. From here until the
// replacement is finished or abandoned, SIGINT, SIGTERM, SIGHUP and
// SIGQUIT are held back while a plain file is written (a temporary one or
// the file in place), and a file size limit shows as a failed write.
WriteResult beginReplacement(FileReplacement& r, const std::string& name,
                             KeepRules keep = {});
// Writes the pieces one after the other as the whole content (one writev
// as far as it takes them all), closes the file and puts it in place. On
// a failure the temporary file is removed and the old file stays.
WriteResult finishReplacement(FileReplacement& r,
                              std::span<const std::span<const uint8_t>> pieces);
// Gives the replacement up: the temporary file is removed.
void abandonReplacement(FileReplacement& r);
// beginReplacement and finishReplacement in one.
WriteResult writeWholeFile(const std::string& name,
                           std::span<const std::span<const uint8_t>> pieces,
                           KeepRules keep = {});
// Whether two texts are equal apart from the case of ASCII letters.
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Whether the name ends in "." followed by ext (compared without case).
bool hasExtension(std::string_view name, std::string_view ext);
// The process's current directory as an absolute path without a trailing
// '/' ("/" for the root), or "" if it cannot be found out (for example
// because it was removed).
std::string currentDirectory();
// The directory part of a path including its trailing '/', or "" if none.
std::string directoryOf(const std::string& path);
// The directory of the running program, with its trailing '/': from
// /proc/self/exe, else from argv0, else the current directory ("./").
std::string programDirectory(const char* argv0);
// Where the board-side files (BOOTROM.DCD, SYS6811L.DCD ...) and the
// default DRALINFO.DTX of a program in programDir lie: programDir itself
// if SYS6811L.DCD is there (the build directory), else the data directory
// of an installation, programDir + "../share/dral-light/", if it is there,
// else programDir.
std::string boardFileDirectory(const std::string& programDir);
// Where the simulated board keeps its EEPROM and CONFIG between runs:
// BOARDSIM.DAT in `boardDir` (as boardFileDirectory gives it) where this
// user may write it there (the build directory, a private installation),
// else in the user's own state directory, $XDG_STATE_HOME/dral-light/ or
// ~/.local/state/dral-light/, which is made if it is missing.
std::string boardStateFile(const std::string& boardDir);
