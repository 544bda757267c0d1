#include "filer/filer_window.h"

#include <array>

#include "platform/cp437.h"

namespace {
// The frame as lines; their crossings and ends are worked out cell by cell.
struct Line {
  int at, from, to;  // row of a horizontal line or column of a vertical one
  bool twin;         // double line
};

constexpr Line kHorizontal[] = {
    {1, 1, 78, true},    {3, 1, 78, false},   {5, 1, 78, false},
    {7, 1, 78, false},   {9, 1, 24, false},   {17, 66, 78, false},
    {20, 66, 78, false}, {21, 24, 47, false}, {23, 1, 78, true},
};
constexpr Line kVertical[] = {
    {1, 1, 23, true},   {78, 1, 23, true},  {24, 7, 23, false},
    {47, 5, 23, false}, {66, 5, 23, false},
};

// Box characters by the arms that leave the cell (up 8, down 4, left 2,
// right 1), for single lines, double lines, double vertical with single
// horizontal arms, and single vertical with double horizontal arms.
struct BoxShape {
  int arms;
  std::array<uint8_t, 4> glyph;
};
constexpr BoxShape kBoxes[] = {
    {3, {196, 205, 196, 205}},  {12, {179, 186, 186, 179}},
    {5, {218, 201, 214, 213}},  {6, {191, 187, 183, 184}},
    {9, {192, 200, 211, 212}},  {10, {217, 188, 189, 190}},
    {13, {195, 204, 199, 198}}, {14, {180, 185, 182, 181}},
    {7, {194, 203, 210, 209}},  {11, {193, 202, 208, 207}},
    {15, {197, 206, 215, 216}},
};

uint8_t boxAt(int col, int row) {
  int arms = 0;
  bool twinV = false, twinH = false;
  for (const Line& l : kVertical) {
    if (l.at != col || row < l.from || row > l.to) continue;
    if (row > l.from) arms |= 8;
    if (row < l.to) arms |= 4;
    twinV = l.twin;
  }
  for (const Line& l : kHorizontal) {
    if (l.at != row || col < l.from || col > l.to) continue;
    if (col > l.from) arms |= 2;
    if (col < l.to) arms |= 1;
    twinH = l.twin;
  }
  if (!(arms & 12)) twinV = twinH;  // a plain horizontal line
  if (!(arms & 3)) twinH = twinV;   // a plain vertical line
  int style = twinV == twinH ? (twinV ? 1 : 0) : (twinV ? 2 : 3);
  for (const BoxShape& b : kBoxes)
    if (b.arms == arms) return b.glyph[style];
  return ' ';
}

void writeAt(ScreenGrid& s, int col, int row, std::string_view text) {
  gotoXY(s, col, row);
  writeText(s, text);
}

std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

constexpr std::string_view kTitle = " DRAL - Filer   ";
constexpr std::string_view kOtherName = " <RET> = anderer Name";
// Room for the question between the title and the right border.
constexpr size_t kQuestionWidth = 77 - 1 - kTitle.size() - kOtherName.size();

// How one of the two lists stands on the screen.
struct ListLayout {
  int perPage;
  char firstKey;        // the key of the first entry; keys repeat per page
  const char* gap;      // between the key and the name
  size_t nameWidth;     // name and blanks together
  size_t width;         // of a whole entry, for blanking
  const char* noEntry;  // shown when the list is empty
  int upCol, upRow, downCol, downRow;
  const char* upMark;
  const char* downMark;
  void (*place)(int i, int& col, int& row);
};

constexpr ListLayout kFileList = {kFilesPerPage, 'A', "    ", 13, 20,
                                  "... no entry ...   ", 4, 8, 27, 22,
                                  "^   PgUp", "v   PgDn",
                                  // 13 names down the left sub-column from row
                                  // 10, 13 down the right one from row 8.
                                  [](int i, int& col, int& row) {
                                    col = 3 + 23 * (i / 13);
                                    row = 10 + i % 13 - 2 * (i / 13);
                                  }};
constexpr ListLayout kDirList = {kDirsPerPage,
                                 '0',
                                 "   ",
                                 10,
                                 16,
                                 "... no entry ...",
                                 51,
                                 8,
                                 51,
                                 22,
                                 "^   Home",
                                 "v   End ",
                                 [](int i, int& col, int& row) {
                                   col = 50;
                                   row = 10 + i;
                                 }};

void showPage(ScreenGrid& s, const ListLayout& l,
              const std::vector<std::string>& names, int page) {
  size_t first = static_cast<size_t>(page) * l.perPage;
  for (int i = 0; i < l.perPage; ++i) {
    int col, row;
    l.place(i, col, row);
    size_t k = first + i;
    std::string entry(l.width, ' ');
    if (k < names.size())
      entry = std::string("<") + static_cast<char>(l.firstKey + k % l.perPage) +
              ">" + l.gap +
              padded(screenName(names[k], l.nameWidth), l.nameWidth);
    else if (i == 0 && names.empty())
      entry = l.noEntry;
    writeAt(s, col, row, entry);
  }
  bool more = first + l.perPage < names.size();
  writeAt(s, l.downCol, l.downRow, more ? l.downMark : "        ");
  writeAt(s, l.upCol, l.upRow, page > 0 ? l.upMark : "        ");
}
}  // namespace

std::string screenText(std::string_view name) {
  std::string text = utf8ToCp437(name);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

std::string screenName(std::string_view name, size_t width) {
  std::string text = screenText(name);
  if (text.size() > width) {
    text.resize(width);
    if (width > 0) text.back() = '\xAF';
  }
  return text;
}

void drawFilerWindow(ScreenGrid& s, std::string_view question) {
  clearScreen(s);
  for (int row = 1; row <= 23; ++row)
    for (int col = 1; col <= 78; ++col) {
      uint8_t c = boxAt(col, row);
      if (c != ' ') cellAt(s, col, row) = Cell{c, s.high};
    }
  std::string heading(kTitle);
  heading += question.substr(0, kQuestionWidth);
  heading += kOtherName;
  writeAt(s, 2, 2, heading);
  writeAt(s, 2, 6, " Dateien");
  writeAt(s, 48, 6, "  Verzeichnisse");
  writeAt(s, 67, 6, " Laufwerk");
  for (int d = 0; d < 5; ++d) {
    std::string key = "  <F1> A:";
    key[4] = static_cast<char>('1' + d);
    key[7] = static_cast<char>('A' + d);
    writeAt(s, 67, 8 + d, key);
  }
  writeAt(s, 67, 18, " total");
  writeAt(s, 67, 21, " frei");
}

void showPath(ScreenGrid& s, const std::string& path) {
  std::string text = path.empty() ? "?" : screenText(path);
  if (text.size() > 68) text = "..." + text.substr(text.size() - 65);
  writeAt(s, 3, 4, padded(text, 68));
}

void showSpace(ScreenGrid& s, const DiskSpace& space) {
  writeAt(s, 68, 19, formatSpace(space.totalKb, space.known));
  writeAt(s, 68, 22, formatSpace(space.freeKb, space.known));
}

void showLists(ScreenGrid& s, const FilerState& st) {
  showPage(s, kFileList, st.files, st.filePage);
  showPage(s, kDirList, st.dirs, st.dirPage);
  gotoXY(s, 77, 2);
}

void showFilerMessage(ScreenGrid& s, std::string_view text) {
  gotoXY(s, 1, 24);
  clearToEol(s);
  writeText(s, text.substr(0, 79));
}
