#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ascii.h"

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  }
  return true;
}

bool hasExtension(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size() + 1) return false;
  size_t dot = name.size() - ext.size() - 1;
  return name[dot] == '.' && equalsIgnoreCase(name.substr(dot + 1), ext);
}

std::string currentDirectory() {
  std::vector<char> buf(PATH_MAX + 1);
  if (!getcwd(buf.data(), buf.size())) return {};
  std::string path = buf.data();
  // getcwd names a directory that was removed "(unreachable)/..." on some
  // systems; such a path cannot be walked.
  if (path.empty() || path[0] != '/') return {};
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string resolveExisting(const std::string& name) {
  struct stat st;
  if (name.empty() || stat(name.c_str(), &st) == 0) return name;
  std::string dir = directoryOf(name);
  std::string base = name.substr(dir.size());
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = readdir(d)) {
    if (equalsIgnoreCase(e->d_name, base)) {
      found = dir + e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

FILE* openForReading(const std::string& name) {
  // Opened without waiting: a named pipe without a writer would otherwise
  // hold the open until one comes, for good. Reads then wait as usual.
  int fd =
      open(resolveExisting(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  int flags = fcntl(fd, F_GETFL);
  FILE* f = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
                ? nullptr
                : fdopen(fd, "rb");
  if (!f) {
    int e = errno;
    close(fd);
    errno = e;
  }
  return f;
}

bool isReadableFile(const std::string& name) {
  std::string path = resolveExisting(name);
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
         access(path.c_str(), R_OK) == 0;
}

std::string programDirectory(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    std::string dir = directoryOf(std::string(buf, static_cast<size_t>(n)));
    if (!dir.empty()) return dir;
  }
  std::string dir = directoryOf(argv0 ? argv0 : "");
  return dir.empty() ? "./" : dir;
}

namespace {

// writev of every piece, as many calls as it takes.
bool writePieces(int fd, std::span<const std::span<const uint8_t>> pieces) {
  std::vector<iovec> iov;
  iov.reserve(pieces.size());
  for (std::span<const uint8_t> p : pieces)
    if (!p.empty())
      iov.push_back(iovec{const_cast<uint8_t*>(p.data()), p.size()});
  size_t first = 0;
  while (first < iov.size()) {
    int count = static_cast<int>(std::min<size_t>(iov.size() - first, IOV_MAX));
    ssize_t n = writev(fd, &iov[first], count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // nothing taken: it would not go on
    size_t done = static_cast<size_t>(n);
    while (first < iov.size() && done >= iov[first].iov_len)
      done -= iov[first++].iov_len;
    if (done > 0) {
      iov[first].iov_base = static_cast<uint8_t*>(iov[first].iov_base) + done;
      iov[first].iov_len -= done;
    }
  }
  return true;
}

}  // namespace

namespace {

// The signals that end the program are held back while a temporary file
// exists or a file is written in place, so that none ends it before the
// file is renamed or removed, or written whole; one that came meanwhile
// takes effect when they are let through again. A file size limit
// meanwhile is a failed write, not the end of the program.
void holdEndSignals(FileReplacement& r) {
  if (r.holding) return;
  sigset_t end;
  sigemptyset(&end);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&end, sig);
  r.holding = sigprocmask(SIG_BLOCK, &end, &r.signalsBefore) == 0;
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &r.fileSizeBefore);
}

void releaseEndSignals(FileReplacement& r) {
  if (!r.holding) return;
  sigaction(SIGXFSZ, &r.fileSizeBefore, nullptr);
  sigprocmask(SIG_SETMASK, &r.signalsBefore, nullptr);
  r.holding = false;
}

// Makes room for `length` bytes in a file that is written in place, before
// any of it is written: a disk that is full (or a file size limit) then
// fails the write with the old content untouched. A file system that
// cannot reserve room is written without.
bool reserveRoom(int fd, off_t length) {
  struct stat st;
  if (fstat(fd, &st) != 0 || length <= st.st_size) return true;
  if (fallocate(fd, 0, 0, length) == 0) return true;
  if (errno == EOPNOTSUPP || errno == ENOSYS) return true;
  (void)!ftruncate(fd, st.st_size);  // what a partial reservation added
  return false;
}

// A plain file that is written over in place and then cut to its new
// length (with room reserved first).
WriteResult writeInPlace(FileReplacement& r) {
  r.fd = open(r.target.c_str(), O_WRONLY | O_CLOEXEC);
  r.cut = true;
  if (r.fd < 0) {
    releaseEndSignals(r);
    return WriteResult::cannotOpen;
  }
  holdEndSignals(r);
  return WriteResult::ok;
}

// Makes the temporary file beside `target` under a name that no file has
// yet: hidden, and ending in neither DCD nor any other extension the Filer
// lists.
int createTemporary(const std::string& target, std::string& temp) {
  std::string dir = directoryOf(target);
  std::string base = "." + target.substr(dir.size()) + ".";
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir + base + std::to_string(getpid()) + "-" +
           std::to_string(serial++) + "~";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Puts the written temporary file in the target's place. An existing
// target is exchanged with it and then removed under the temporary name:
// ext4 writes a file out at once when it is renamed over another one,
// which takes more time than the whole write; an exchange is as atomic and
// does not. Where the file system cannot exchange, a plain rename.
bool putInPlace(const std::string& temp, const std::string& target) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(),
                RENAME_EXCHANGE) == 0) {
    unlink(temp.c_str());  // the old content
    return true;
  }
  return rename(temp.c_str(), target.c_str()) == 0;
}

}  // namespace

WriteResult beginReplacement(FileReplacement& r, const std::string& name,
                             KeepRules keep) {
  r = FileReplacement{};
  r.target = name;
  r.keep = keep;
  struct stat st;
  if (name.empty()) return WriteResult::cannotOpen;
  if (lstat(name.c_str(), &st) != 0) {
    if (errno != ENOENT) return WriteResult::cannotOpen;
    holdEndSignals(r);
    r.fd = createTemporary(name, r.temp);  // a new file
    if (r.fd >= 0) return WriteResult::ok;
    r.temp.clear();
    releaseEndSignals(r);
    return WriteResult::cannotOpen;
  }
  if (S_ISLNK(st.st_mode)) {
    // A link: the file it names is replaced, and the link stays.
    if (stat(name.c_str(), &st) != 0) {
      r.fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
      return r.fd < 0 ? WriteResult::cannotOpen : WriteResult::ok;
    }
    // A link to a device or a pipe (/dev/stdout) is written through below.
    if (S_ISREG(st.st_mode)) {
      char* real = realpath(name.c_str(), nullptr);
      if (!real) return WriteResult::cannotOpen;
      r.target = real;
      std::free(real);
    }
  }
  if (!S_ISREG(st.st_mode)) {
    r.fd = open(name.c_str(), O_WRONLY | O_CLOEXEC);
    return r.fd < 0 ? WriteResult::cannotOpen : WriteResult::ok;
  }
  // The right to write the file itself decides, not that of the directory.
  if (faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
    return WriteResult::cannotOpen;
  if (st.st_uid != geteuid() && geteuid() != 0) return writeInPlace(r);
  if (keep.otherNames && st.st_nlink > 1) return writeInPlace(r);
  holdEndSignals(r);
  r.fd = createTemporary(r.target, r.temp);
  if (r.fd < 0) {
    // A directory this user may not write, with a file in it that he
    // may, or no room for one more name there: the file is written in
    // place.
    r.temp.clear();
    return writeInPlace(r);
  }
  // Owner and group as before where this user may set them (the owner
  // only as root; a group this user is no member of gives way to the
  // user's own, unless the group is to be kept); the mode in any case.
  if (st.st_uid != geteuid() || st.st_gid != getegid()) {
    uid_t owner = geteuid() == 0 ? st.st_uid : static_cast<uid_t>(-1);
    bool grouped = fchown(r.fd, owner, st.st_gid) == 0;
    if (!grouped && keep.group) {
      abandonReplacement(r);
      return writeInPlace(r);
    }
    if (!grouped && owner != static_cast<uid_t>(-1))
      (void)!fchown(r.fd, owner, static_cast<gid_t>(-1));
  }
  if (fchmod(r.fd, st.st_mode & 07777) != 0) {
    abandonReplacement(r);
    return WriteResult::cannotOpen;
  }
  return WriteResult::ok;
}

WriteResult finishReplacement(
    FileReplacement& r, std::span<const std::span<const uint8_t>> pieces) {
  if (r.fd < 0) return WriteResult::cannotOpen;
  off_t length = 0;
  for (std::span<const uint8_t> p : pieces)
    length += static_cast<off_t>(p.size());
  bool ok = !r.cut || reserveRoom(r.fd, length);
  ok = ok && writePieces(r.fd, pieces);
  if (ok && r.cut) ok = ftruncate(r.fd, length) == 0;
  if (ok && r.keep.synced) ok = fsync(r.fd) == 0;
  if (close(r.fd) != 0) ok = false;
  r.fd = -1;
  if (ok && !r.temp.empty()) ok = putInPlace(r.temp, r.target);
  if (!ok) {
    abandonReplacement(r);
    return WriteResult::writeFailed;
  }
  r.temp.clear();
  releaseEndSignals(r);
  return WriteResult::ok;
}

void abandonReplacement(FileReplacement& r) {
  if (r.fd >= 0) close(r.fd);
  r.fd = -1;
  if (!r.temp.empty()) unlink(r.temp.c_str());
  r.temp.clear();
  releaseEndSignals(r);
}

WriteResult writeWholeFile(const std::string& name,
                           std::span<const std::span<const uint8_t>> pieces,
                           KeepRules keep) {
  FileReplacement r;
  WriteResult opened = beginReplacement(r, name, keep);
  if (opened != WriteResult::ok) return opened;
  return finishReplacement(r, pieces);
}

std::string boardFileDirectory(const std::string& programDir) {
  struct stat st;
  if (stat(resolveExisting(programDir + "SYS6811L.DCD").c_str(), &st) == 0)
    return programDir;
  const std::string bin = "/bin/";
  std::string installed =
      programDir.size() >= bin.size() &&
              programDir.compare(programDir.size() - bin.size(), bin.size(),
                                 bin) == 0
          ? programDir.substr(0, programDir.size() - 4) + "share/dral-light/"
          : programDir + "../share/dral-light/";
  if (stat((installed + "SYS6811L.DCD").c_str(), &st) == 0) return installed;
  return programDir;
}

std::string boardStateFile(const std::string& boardDir) {
  const std::string name = "BOARDSIM.DAT";
  std::string beside = boardDir + name;
  std::string dir = boardDir.empty() ? "." : boardDir;
  if (faccessat(AT_FDCWD, beside.c_str(), W_OK, AT_EACCESS) == 0 ||
      (errno == ENOENT &&
       faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0))
    return beside;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  std::string base;
  if (xdg && xdg[0] == '/')
    base = xdg;
  else if (home && home[0] == '/')
    base = std::string(home) + "/.local/state";
  else
    return beside;  // nowhere of the user's own: it is not kept
  std::string own = base + "/dral-light";
  // Each level as far as it is missing, for this user only.
  for (size_t at = 1; at != std::string::npos;) {
    at = own.find('/', at + 1);
    mkdir(own.substr(0, at).c_str(), 0700);
  }
  return own + "/" + name;
}
