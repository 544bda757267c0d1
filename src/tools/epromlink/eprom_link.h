// The EPROM image builder: an image of the top of the 64 KB address space
// in 128-byte records, filled with $FF, into which the runtime system, a
// main code file and further code files are copied at their start
// addresses, with an occupancy map that refuses two files in one record.
#pragma once
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

struct EpromScreen;

constexpr int kEpromRecords = 512;  // of the 64 KB address space
constexpr int kEpromRecordSize = 128;
constexpr int kReservedRecord = 508;  // $FE00-$FFFF: the runtime system's

// The first record of the image for the EPROM type given on the command
// line (none: 27256), or nothing for an unknown type.
std::optional<int> firstRecordForType(const std::vector<std::string>& args);

struct EpromLink {
  EpromScreen* screen = nullptr;
  int first = 256;        // first record of the image
  std::string imageName;  // as typed (host name)
  // The image is built in memory and written when the run ends (also
  // after a stop); an earlier file of the name is replaced only once the
  // new one is written whole. No file is made while the user answers the
  // prompts, so that ending the program there leaves none behind.
  bool created = false;              // the image file could be created
  std::vector<unsigned char> bytes;  // records first to 511
  std::array<bool, kEpromRecords> occupied{};
};

// Each returns the message to stop with, or nothing on success.
std::optional<std::string> createImage(EpromLink& link);
// Copies every record after the header of the code file `name` (shown in
// messages) from `path` into the image at the file's start address.
std::optional<std::string> copyCodeFile(EpromLink& link,
                                        const std::string& name,
                                        const std::string& path);
// After the runtime system (its code file at systemPath), the part of it
// in the top page if it has one (SYS6811H.DCD beside it): its bytes go
// into the reserved records at $FE00.
std::optional<std::string> copyRuntimeTop(EpromLink& link,
                                          const std::string& systemPath);
// Writes the image and puts it in place of an earlier one.
std::optional<std::string> closeImage(EpromLink& link);

// The program: the dialogue and the whole run. `runtimeDirs` are the
// directories (with trailing '/', "" for the current one) searched in
// order for SYS6811L.DCD. Returns the exit code: 0 after the last file,
// 1 after a stop with a message.
int runEpromlink(EpromScreen& screen, const std::vector<std::string>& args,
                 const std::vector<std::string>& runtimeDirs);
