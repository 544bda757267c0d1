// Filing the Filer's result into the current files by its extension.
#pragma once
#include <string>

struct CurrentFiles;

// An empty name, or one whose last component has no '.', changes nothing.
// The extension (after the last '.' of the last component, compared
// without case): ASM, BAS, PAS or DTX make the name the current text
// file, DCD the current code file; any other makes both invalid and keeps the
// names. The name is kept as it is, so that it opens on a case-sensitive disk.
void fileChoice(CurrentFiles& files, const std::string& name);
