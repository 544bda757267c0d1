#include "filer/disk_space.h"

#include <sys/statvfs.h>

#include <cstdio>

DiskSpace diskSpace(const std::string& path) {
  struct statvfs fs;
  DiskSpace d;
  if (statvfs(path.empty() ? "." : path.c_str(), &fs) != 0) return d;
  uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
  d.known = true;
  d.totalKb = static_cast<uint64_t>(fs.f_blocks) * unit / 1024;
  d.freeKb = static_cast<uint64_t>(fs.f_bavail) * unit / 1024;
  return d;
}

std::string formatSpace(uint64_t kb, bool known) {
  if (!known) return "     ?kB";
  static const char* const units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  int u = 0;
  while (kb > 999999 && u < 5) {
    kb /= 1024;
    ++u;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6llu%s", static_cast<unsigned long long>(kb),
                units[u]);
  return buf;
}
