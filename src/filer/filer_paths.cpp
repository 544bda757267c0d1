#include "filer/filer_paths.h"

#include <unistd.h>

#include <filesystem>

#include "shell/settings.h"

std::string parentPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::string childPath(const std::string& path, const std::string& name) {
  return path == "/" ? "/" + name : path + "/" + name;
}

std::string absoluteName(const std::string& path, const std::string& name) {
  if (name.empty() || name[0] == '/' || path.empty()) return name;
  std::string full =
      std::filesystem::path(childPath(path, name)).lexically_normal().string();
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

bool changeDirectory(const std::string& path) {
  return !path.empty() && chdir(path.c_str()) == 0;
}

std::string drivePath(const Settings& settings, int drive) {
  if (drive < 0 || drive >= static_cast<int>(settings.drives.size())) return {};
  const std::string& dir = settings.drives[drive];
  if (dir.empty() || dir[0] == '/') return dir;
  return settings.programDir + dir;
}
