#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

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
  return std::fopen(resolveExisting(name).c_str(), "rb");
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
