// Paths as the Filer walks them: absolute POSIX paths without a trailing
// '/', the root being "/". The Filer's current directory is the process's
// current directory, so a walk in the Filer changes it, as on the PC.
#pragma once
#include <string>

struct Settings;

// The path one level up: "/work/src" gives "/work", "/work" gives "/".
std::string parentPath(const std::string& path);
// The path of an entry in the directory.
std::string childPath(const std::string& path, const std::string& name);
// A typed name as an absolute path: a relative name counts from path and
// is tidied ("a/../b" gives "b"); an absolute or empty name, or any name
// when path is unknown (empty), stays as it is.
std::string absoluteName(const std::string& path, const std::string& name);
// Makes the path the current directory; false if that is not possible.
bool changeDirectory(const std::string& path);
// The directory that drive letter 'A' + drive stands for, from the
// DRIVEA to DRIVEE settings; a relative setting counts from the program's
// directory. Empty if the drive is not mapped.
std::string drivePath(const Settings& settings, int drive);
