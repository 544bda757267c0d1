#include "tools/boardsim/boardsim_board.h"

#include "board/board_state_file.h"
#include "image/code_image.h"
#include "image/runtime_top.h"
#include "platform/screen.h"

namespace {

bool readImage(const std::string& path, CodeImage& img, std::string& error) {
  ScreenGrid screen;  // readCodeFile reports there; we report ourselves
  if (!readCodeFile(img, path, screen)) {
    error = "boardsim: Codedatei " + path + " nicht lesbar";
    return false;
  }
  return true;
}

void storeImage(Board& b, const CodeImage& img) {
  std::vector<uint8_t> bytes = imageBytes(img);
  // Only the code, not the filler of the last record.
  if (img.count > 0 && img.count < bytes.size()) bytes.resize(img.count);
  uint16_t a = img.start;
  for (uint8_t v : bytes) storeDirect(b, a++, v);
}

}  // namespace

bool loadCodeFile(Board& b, const std::string& path, uint16_t& start,
                  std::string& error) {
  CodeImage img;
  if (!readImage(path, img, error)) return false;
  storeImage(b, img);
  start = img.start;
  // A runtime system whose entries jump into its top page comes whole.
  if (!usesRuntimeTop(img)) return true;
  CodeImage top;
  const std::string topPath = runtimeTopFile(path);
  if (!readImage(topPath, top, error)) return false;
  if (!fitsRuntimeTop(top)) {
    error = "boardsim: Codedatei " + topPath + " liegt nicht bei $FE00-$FFBD";
    return false;
  }
  storeImage(b, top);
  return true;
}

std::unique_ptr<Board> makeBoardsimBoard(const BoardsimOptions& o,
                                         const std::string& programDir,
                                         bool needRom, std::string& error) {
  std::vector<uint8_t> rom;
  std::string romPath = programDir + "BOOTROM.DCD";
  CodeImage img;
  std::string romError;
  if (readImage(romPath, img, romError) && img.start == 0xBF00) {
    rom = imageBytes(img);
  } else if (needRom) {
    error = "boardsim: Boot-ROM " + romPath +
            " fehlt oder belegt nicht "
            "$BF00..$BFFF";
    return nullptr;
  }
  BoardOptions bo;
  bo.crystal = o.crystal;
  bo.memory = o.memory;
  bo.normalModeJumper = o.normalModeJumper;
  auto b = createBoard(bo, rom);
  if (!o.statePath.empty() && !loadBoardState(*b, o.statePath, error)) {
    error = "boardsim: " + error;
    return nullptr;
  }
  resetBoard(*b);  // CONFIG from the stored cell
  for (const std::string& f : o.loads) {
    uint16_t start = 0;
    if (!loadCodeFile(*b, f, start, error)) return nullptr;
  }
  return b;
}

bool saveIfChanged(Board& b, const std::string& path, std::string& error) {
  if (path.empty() || !b.stateChanged) return true;
  if (saveBoardState(b, path, error)) return true;
  error = "boardsim: " + error;
  return false;
}
