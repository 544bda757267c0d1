#include "filer/filer.h"

#include "filer/directory_list.h"
#include "filer/file_choice.h"
#include "filer/filer_paths.h"
#include "filer/filer_run.h"
#include "filer/filer_window.h"
#include "filer/name_field.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "shell/workbench.h"

namespace {
// Lists the current directory afresh: path, space and both lists from
// their first pages.
bool listAgain(FilerRun& r) {
  ScreenGrid& s = r.con.screen;
  r.st.filePage = r.st.dirPage = 0;
  bool ok = listDirectory(r.st.path, r.st.kind, r.st.files, r.st.dirs);
  showPath(s, r.st.path);
  showSpace(s, diskSpace(r.st.path));
  showLists(s, r.st);
  return ok;
}

// Makes target the current directory and lists it. If it cannot be
// entered or read, the previous directory stays current and is listed
// again, and the caller reports the failure.
bool enter(FilerRun& r, const std::string& target, bool physical) {
  std::string previous = r.st.path;
  if (changeDirectory(target)) {
    r.st.path = physical ? currentDirectory() : target;
    if (!r.st.path.empty() && listAgain(r)) return true;
    changeDirectory(previous);
  }
  r.st.path = previous;
  listAgain(r);
  return false;
}

void report(FilerRun& r, const std::string& text) {
  showFilerMessage(r.con.screen, text);
  gotoXY(r.con.screen, 77, 2);
}

void chooseDirectory(FilerRun& r, int index) {
  const std::string name = r.st.dirs[index];
  std::string target =
      name == ".." ? parentPath(r.st.path) : childPath(r.st.path, name);
  if (!enter(r, target, false))
    report(r, " Verzeichnis " + screenName(name, 40) + " nicht lesbar");
}

void chooseDrive(FilerRun& r, int drive) {
  std::string letter(1, static_cast<char>('A' + drive));
  std::string target = drivePath(r.settings, drive);
  if (target.empty())
    report(r, " Laufwerk " + letter +
                  ": ist keinem Verzeichnis zugeordnet"
                  " (DRIVE" +
                  letter + " in DRALINFO.DTX)");
  else if (!enter(r, target, true))
    report(r, " Laufwerk " + letter + ": (" + screenName(target, 50) +
                  ") nicht lesbar");
}

void typeName(FilerRun& r) {
  ScreenGrid& s = r.con.screen;
  gotoXY(s, 3, 4);
  writeText(s, "Dateiname :");
  clearToEol(s);
  gotoXY(s, 78, 4);
  writeChar(s, 186);
  std::string name = readNameField(r.con, 15, 4, 63, 79);
  size_t first = name.find_first_not_of(' ');
  size_t last = name.find_last_not_of(' ');
  if (first != std::string::npos)
    r.result = absoluteName(r.st.path, name.substr(first, last - first + 1));
  r.done = true;
}

void extendedKey(FilerRun& r, uint8_t scan) {
  FilerState& st = r.st;
  if (scan >= Key::F1 && scan <= Key::F5) {
    chooseDrive(r, scan - Key::F1);
    return;
  }
  int filePages =
      static_cast<int>((st.files.size() + kFilesPerPage - 1) / kFilesPerPage);
  int dirPages =
      static_cast<int>((st.dirs.size() + kDirsPerPage - 1) / kDirsPerPage);
  if (scan == Key::PgUp && st.filePage > 0)
    --st.filePage;
  else if (scan == Key::PgDn && st.filePage + 1 < filePages)
    ++st.filePage;
  else if (scan == Key::Home && st.dirPage > 0)
    --st.dirPage;
  else if (scan == Key::End && st.dirPage + 1 < dirPages)
    ++st.dirPage;
  else
    return;
  showLists(r.con.screen, st);
}
}  // namespace

void filerKey(FilerRun& r, uint8_t k) {
  FilerState& st = r.st;
  showFilerMessage(r.con.screen, "");
  gotoXY(r.con.screen, 77, 2);
  k = asciiUpper(k);
  if (k == 0) {
    extendedKey(r, readKey(r.con));
  } else if (k == Key::Enter) {
    typeName(r);
  } else if (k == Key::Esc) {
    r.done = true;
  } else if (k >= 'A' && k < 'A' + filesOnPage(st)) {
    r.result =
        childPath(st.path, st.files[st.filePage * kFilesPerPage + (k - 'A')]);
    r.done = true;
  } else if (k >= '0' && k < '0' + dirsOnPage(st)) {
    chooseDirectory(r, st.dirPage * kDirsPerPage + (k - '0'));
  }
}

void openFiler(FilerRun& r, std::string_view question) {
  drawFilerWindow(r.con.screen, question);
  r.st.path = currentDirectory();
  if (!listAgain(r) || r.st.path.empty())
    report(r, " Aktuelles Verzeichnis nicht lesbar");
}

void filePrompt(Workbench& wb, std::string_view question, FileKind kind) {
  FilerRun r{wb.console, wb.settings, {}, {}, false};
  r.st.kind = kind;
  openFiler(r, question);
  while (!r.done) filerKey(r, readKey(wb.console));
  fileChoice(wb.files, r.result);
}
