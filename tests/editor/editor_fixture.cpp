#include "editor_fixture.h"

#include <fstream>
#include <iterator>

#include "editor/editor_screen.h"

namespace {
EditorFixture* current = nullptr;

void collectPause(Editor& ed, int) {
  current->pauses.push_back(rowUtf8(screenOf(ed), 1));
}
}  // namespace

EditorFixture::EditorFixture() {
  current = this;
  wb.printer.target = path("LPT1.PRN");
}

EditorFixture::~EditorFixture() {
  closePrinter(wb.printer);
  current = nullptr;
}

std::string EditorFixture::path(const std::string& name) const {
  return (dir / name).string();
}

void EditorFixture::writeFile(const std::string& name,
                              const std::string& bytes) const {
  std::ofstream out(path(name), std::ios::binary);
  out << bytes;
}

std::string EditorFixture::readFile(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void EditorFixture::open(const std::vector<std::string>& text, int editLine) {
  std::string bytes;
  for (const std::string& l : text) bytes += l + "\r\n";
  writeFile("T.DTX", bytes);
  openFile("T.DTX", editLine);
}

void EditorFixture::openFile(const std::string& name, int editLine) {
  wb.files.textName = path(name);
  wb.files.textValid = true;
  wb.files.editLine = static_cast<int16_t>(editLine);
  initEditor(ed, wb);
  ed.pause = collectPause;
  openEditor(ed);
  showPosition(ed);
  placeCursor(ed);
}

void EditorFixture::keys(std::string_view k) {
  pushKeys(wb.console, k);
  while (!wb.console.keys.empty() && !ed.endFlag) editorStep(ed);
  if (!ed.endFlag) {
    showPosition(ed);
    placeCursor(ed);
  }
}

void EditorFixture::extended(uint8_t scan) {
  pushExtendedKey(wb.console, scan);
  keys("");
}

std::vector<std::string> EditorFixture::lines() const {
  std::vector<std::string> out;
  for (const TextLine* l = ed.text.firstLine; l; l = l->next)
    out.push_back(getText(l));
  return out;
}

std::string EditorFixture::row(int r) const {
  return rowUtf8(wb.console.screen, r);
}

bool EditorFixture::high(int col, int r) const {
  return cellAt(wb.console.screen, col, r).high;
}

std::vector<std::string> numberedLines(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("L" + std::to_string(i));
  return out;
}
