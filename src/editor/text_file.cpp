#include "editor/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/files.h"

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

// The new file gets the access rights (and, where allowed, the owner) of
// the file it replaces, or the usual rights of a new file.
bool takeOverRights(int fd, const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only the owner can be kept by a privileged user; the rights still
      // are.
    }
    return fchmod(fd, st.st_mode & 07777) == 0;
  }
  mode_t mask = umask(0);
  umask(mask);
  return fchmod(fd, 0666 & ~mask) == 0;
}
}  // namespace

bool writeTextFile(const std::string& path,
                   const std::vector<std::string>& lines) {
  std::string target = targetOf(path);
  std::string dir = directoryOf(target);
  std::string temp = dir + "." + target.substr(dir.size()) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = takeOverRights(fd, target);
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  for (const std::string& line : lines) {
    if (!ok) break;
    ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() &&
         std::fputs("\r\n", f) >= 0;
  }
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

std::string withDefaultExtension(const std::string& name) {
  std::string base = name.substr(directoryOf(name).size());
  if (base.find('.') == std::string::npos) return name + ".DTX";
  return name;
}
