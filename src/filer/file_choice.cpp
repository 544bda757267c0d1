#include "filer/file_choice.h"

#include "filer/directory_list.h"
#include "filer/filer.h"
#include "shell/current_files.h"

void fileChoice(CurrentFiles& files, const std::string& name) {
  size_t slash = name.rfind('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  size_t dot = base.rfind('.');
  if (dot == std::string::npos) return;
  if (matchesKind(base, FileKind::text)) {
    files.textName = name;
    files.textValid = true;
  } else if (matchesKind(base, FileKind::code)) {
    files.codeName = name;
    files.codeValid = true;
  } else {
    files.textValid = false;
    files.codeValid = false;
  }
}
