#include "editor/text_file.h"

#include <sys/stat.h>

#include <span>

#include "platform/files.h"

std::vector<std::string> readTextLines(FILE* f, std::string* rest) {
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
  if (c == 26 && rest) {
    *rest = "\x1a";
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) rest->append(buf, n);
  }
  return lines;
}

bool writeTextFile(const std::string& path,
                   const std::vector<std::string>& lines,
                   const std::string& rest) {
  // Only a plain file is written over, not a device or a pipe.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  bytes += rest;
  const std::span<const uint8_t> pieces[] = {
      {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}};
  KeepRules keep;
  keep.otherNames = keep.group = keep.synced = true;
  return writeWholeFile(path, pieces, keep) == WriteResult::ok;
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
