#include "translators/common/menu_translation.h"

#include <filesystem>
#include <string>

#include "shell/current_files.h"
#include "shell/workbench.h"

namespace {

// NAME.DSY of the text's code file is written or removed, unless it is the
// text itself (a text named PROG.DSY).
bool debugInfoIsTheText(const std::string& textName,
                        const std::string& codeName) {
  std::error_code e;
  return std::filesystem::equivalent(textName, debugInfoNameFor(codeName), e);
}

void dropDebugInfo(const std::string& textName, const std::string& codeName) {
  if (!debugInfoIsTheText(textName, codeName)) removeDebugInfo(codeName);
}

}  // namespace

void runTranslation(Workbench& wb, std::string_view title,
                    Translation (*translate)(Workbench&)) {
  setMessage(wb.messages, 3,
             "          " + std::string(title) + ": " + wb.files.textName);
  showMessages(wb.console.screen, wb.messages);
  Translation t = translate(wb);
  if (t.editLine) wb.files.editLine = *t.editLine;
  if (!t.translated) {
    if (t.dropCode) wb.files.codeValid = false;
    dropDebugInfo(wb.files.textName, codeNameForText(wb.files.textName));
    wb.messages = t.messages;
    return;
  }
  bool written = storeCodeForText(wb.files, t.image, wb.console.screen);
  // Debug information only ever describes the code file beside it; one
  // that cannot be written just leaves the source-level commands off.
  const std::string& text = wb.files.textName;
  if (!written || debugInfoIsTheText(text, wb.files.codeName) ||
      !writeDebugInfo(t.debug, wb.files.codeName))
    dropDebugInfo(text, wb.files.codeName);
  wb.messages = written ? t.messages : t.unwritten;
}
