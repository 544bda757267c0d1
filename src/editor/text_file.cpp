#include "editor/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/files.h"
#include "platform/held_signals.h"

std::vector<std::string> readTextLines(FILE* f) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // characters since the last line end
  int c;
  while ((c = std::fgetc(f)) != EOF && c != 26) {
    if (c == '\r' || c == '\n') {
      if (c == '\r') {
        int after = std::fgetc(f);
        if (after != '\n' && after != EOF) std::ungetc(after, f);
      }
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line += static_cast<char>(c);
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

namespace {
std::string targetOf(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (realpath(path.c_str(), real)) return real;
  }
  return path;
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

enum class Replaced { yes, failed, notThisWay };

// The content goes to a temporary file (".NAME.XXXXXX") beside the target,
// which takes over the target's rights and owner and is renamed over it.
// notThisWay: no temporary file can be made there, or it could not be
// given the target's owner; nothing was changed.
Replaced replaceByRename(const std::string& target, const struct stat* old,
                         const std::string& bytes) {
  std::string dir = directoryOf(target);
  std::string temp = dir + "." + target.substr(dir.size()) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return Replaced::notThisWay;
  auto drop = [&](Replaced r) {
    close(fd);
    unlink(temp.c_str());
    return r;
  };
  if (old) {
    struct stat mine;
    if (fchown(fd, old->st_uid, old->st_gid) != 0 &&
        (fstat(fd, &mine) != 0 || mine.st_uid != old->st_uid ||
         mine.st_gid != old->st_gid))
      return drop(Replaced::notThisWay);
    if (fchmod(fd, old->st_mode & 07777) != 0) return drop(Replaced::failed);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) return drop(Replaced::failed);
  }
  if (!writeAll(fd, bytes) || fsync(fd) != 0) return drop(Replaced::failed);
  if (close(fd) != 0) {
    unlink(temp.c_str());
    return Replaced::failed;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return Replaced::failed;
  }
  return Replaced::yes;
}

// Writes over the file itself, keeping its inode and so its owner and
// rights. Room for a longer content is taken first, so that a full disk
// fails before anything of the old content is written over.
bool writeInPlace(const std::string& target, const struct stat& old,
                  const std::string& bytes) {
  int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  off_t size = static_cast<off_t>(bytes.size());
  bool ok = true;
  if (size > old.st_size) {
    int r = fallocate(fd, 0, 0, size);
    ok = r == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
  }
  ok = ok && writeAll(fd, bytes) && ftruncate(fd, size) == 0 && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}
}  // namespace

bool writeTextFile(const std::string& path,
                   const std::vector<std::string>& lines) {
  std::string target = targetOf(path);
  struct stat old;
  bool exists = stat(target.c_str(), &old) == 0;
  if (exists && (!S_ISREG(old.st_mode) ||
                 faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
    return false;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  HeldSignals held;
  // A file with further names (hard links) is written over in place: a
  // rename would give the new content to this name only.
  Replaced r = exists && old.st_nlink > 1
                   ? Replaced::notThisWay
                   : replaceByRename(target, exists ? &old : nullptr, bytes);
  if (r == Replaced::notThisWay && exists)
    return writeInPlace(target, old, bytes);
  return r == Replaced::yes;
}

namespace {
FileStamp stampFrom(const struct stat& st) {
  FileStamp s;
  s.exists = S_ISREG(st.st_mode);  // nothing else is written over
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modified = st.st_mtim;
  return s;
}
}  // namespace

FileStamp stampOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? stampFrom(st) : FileStamp{};
}

FileStamp stampOf(FILE* f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 ? stampFrom(st) : FileStamp{};
}

bool changedSince(const FileStamp& then, const FileStamp& now) {
  if (!now.exists) return false;
  return !then.exists || then.device != now.device || then.inode != now.inode ||
         then.size != now.size || then.modified.tv_sec != now.modified.tv_sec ||
         then.modified.tv_nsec != now.modified.tv_nsec;
}

std::string withDefaultExtension(const std::string& name) {
  std::string base = name.substr(directoryOf(name).size());
  if (base.find('.') == std::string::npos) return name + ".DTX";
  return name;
}
