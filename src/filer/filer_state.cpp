#include "filer/filer_state.h"

#include <algorithm>

namespace {
int onPage(size_t count, int page, int perPage) {
  long rest = static_cast<long>(count) - static_cast<long>(page) * perPage;
  return static_cast<int>(std::clamp(rest, 0L, static_cast<long>(perPage)));
}
}  // namespace

int filesOnPage(const FilerState& st) {
  return onPage(st.files.size(), st.filePage, kFilesPerPage);
}

int dirsOnPage(const FilerState& st) {
  return onPage(st.dirs.size(), st.dirPage, kDirsPerPage);
}
