#include "shell/current_files.h"

#include <filesystem>

#include "image/code_image.h"

bool storeCodeForText(CurrentFiles& files, const CodeImage& img,
                      ScreenGrid& screen) {
  files.codeName = codeNameForText(files.textName);
  // A text whose name ends in DCD would be replaced by its own code.
  std::error_code sameError;
  bool ok =
      !std::filesystem::equivalent(files.textName, files.codeName, sameError) &&
      writeCodeFile(img, files.codeName, screen);
  files.codeValid = ok;
  return ok;
}
