#include "translators/common/menu_translation.h"

#include <string>

#include "shell/current_files.h"
#include "shell/workbench.h"

void runTranslation(Workbench& wb, std::string_view title,
                    Translation (*translate)(Workbench&)) {
  setMessage(wb.messages, 3,
             "          " + std::string(title) + ": " + wb.files.textName);
  showMessages(wb.console.screen, wb.messages);
  Translation t = translate(wb);
  if (t.editLine) wb.files.editLine = *t.editLine;
  if (!t.translated) {
    if (t.dropCode) wb.files.codeValid = false;
    wb.messages = t.messages;
    return;
  }
  bool written = storeCodeForText(wb.files, t.image, wb.console.screen);
  wb.messages = written ? t.messages : t.unwritten;
}
