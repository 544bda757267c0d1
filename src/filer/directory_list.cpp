#include "filer/directory_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "filer/filer.h"
#include "filer/filer_state.h"
#include "platform/ascii.h"
#include "platform/files.h"

namespace {
struct Mask {
  FileKind kind;
  std::array<const char*, 4> extensions;  // unused places are null
};
constexpr Mask kMasks[] = {
    {FileKind::code, {"DCD"}},
    {FileKind::text, {"ASM", "BAS", "PAS", "DTX"}},
    {FileKind::assembler, {"ASM", "DTX"}},
    {FileKind::pascal, {"PAS", "DTX"}},
    {FileKind::basic, {"BAS", "DTX"}},
};
}  // namespace

bool matchesKind(std::string_view name, FileKind kind) {
  for (const Mask& m : kMasks) {
    if (m.kind != kind) continue;
    for (const char* ext : m.extensions)
      if (ext && hasExtension(name, ext)) return true;
    return false;
  }
  return true;  // every file
}

namespace {
bool before(const std::string& a, const std::string& b) {
  if (a == "..") return b != "..";
  if (b == "..") return false;
  auto less = [](unsigned char x, unsigned char y) {
    return asciiUpper(x) < asciiUpper(y);
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                   less))
    return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                   less))
    return false;
  return a < b;
}

enum class Entry { Other, File, Directory };

Entry entryKind(const std::string& dir, const dirent& e) {
  if (e.d_type == DT_DIR) return Entry::Directory;
  if (e.d_type == DT_REG) return Entry::File;
  if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return Entry::Other;
  struct stat st;
  std::string full =
      dir == "/" ? "/" + std::string(e.d_name) : dir + "/" + e.d_name;
  if (stat(full.c_str(), &st) != 0) return Entry::Other;
  if (S_ISDIR(st.st_mode)) return Entry::Directory;
  if (S_ISREG(st.st_mode)) return Entry::File;
  return Entry::Other;
}
}  // namespace

void sortNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), before);
}

bool listDirectory(const std::string& path, FileKind kind,
                   std::vector<std::string>& files,
                   std::vector<std::string>& dirs) {
  files.clear();
  dirs.clear();
  std::string dir = path.empty() ? "." : path;
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "..") {
      if (dir != "/") dirs.push_back(name);
      continue;
    }
    if (name[0] == '.') continue;
    switch (entryKind(dir, *e)) {
      case Entry::Directory:
        dirs.push_back(name);
        break;
      case Entry::File:
        if (matchesKind(name, kind)) files.push_back(name);
        break;
      case Entry::Other:
        break;
    }
  }
  closedir(d);
  sortNames(files);
  sortNames(dirs);
  if (files.size() > kMaxFiles) files.resize(kMaxFiles);
  if (dirs.size() > kMaxDirs) dirs.resize(kMaxDirs);
  return true;
}
