#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool hasExtension(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size() + 1) return false;
  size_t dot = name.size() - ext.size() - 1;
  return name[dot] == '.' && equalsIgnoreCase(name.substr(dot + 1), ext);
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

WriteResult writeWholeFile(const std::string& name,
                           std::span<const std::span<const uint8_t>> pieces) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return WriteResult::cannotOpen;
  off_t length = 0;
  for (std::span<const uint8_t> p : pieces)
    length += static_cast<off_t>(p.size());
  bool ok = writePieces(fd, pieces);
  // Only a plain file has a length to cut (a device has none).
  struct stat st;
  if (ok && fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    ok = ftruncate(fd, length) == 0;
  if (close(fd) != 0) ok = false;
  return ok ? WriteResult::ok : WriteResult::writeFailed;
}
