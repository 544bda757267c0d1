#include "filer/file_choice.h"

#include "platform/files.h"
#include "shell/current_files.h"

void fileChoice(CurrentFiles& files, const std::string& name) {
  size_t slash = name.rfind('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  size_t dot = base.rfind('.');
  if (dot == std::string::npos) return;
  std::string ext = base.substr(dot + 1);
  if (equalsIgnoreCase(ext, "DTX") || equalsIgnoreCase(ext, "PAS")) {
    files.textName = name;
    files.textValid = true;
  } else if (equalsIgnoreCase(ext, "DCD")) {
    files.codeName = name;
    files.codeValid = true;
  } else {
    files.textValid = false;
    files.codeValid = false;
  }
}
