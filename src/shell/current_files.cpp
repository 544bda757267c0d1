#include "shell/current_files.h"

#include "image/code_image.h"

bool storeCodeForText(CurrentFiles& files, const CodeImage& img,
                      ScreenGrid& screen) {
  files.codeName = codeNameForText(files.textName);
  bool ok = writeCodeFile(img, files.codeName, screen);
  files.codeValid = ok;
  return ok;
}
