// Saving over files on disk as an ordinary user: a file the user may not
// write is never replaced, a saved file keeps its rights and owner, an
// unreadable file is not opened as an empty text, a file changed on disk
// since it was read is only written over after a question, and a signal
// during a save leaves no temporary file behind.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_files.h"
#include "editor/editor_keys.h"
#include "editor/text_file.h"
#include "editor_fixture.h"
#include "platform/cp437.h"
#include "support/ordinary_user.h"
#include "support/pipe_release.h"

namespace fs = std::filesystem;

namespace {
std::string c(char letter) {
  return std::string(1, static_cast<char>(ctrl(letter)));
}
using EditorSave = EditorFixture;

struct stat statOf(const std::string& path) {
  struct stat st = {};
  stat(path.c_str(), &st);
  return st;
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  return names;
}

// How the Editor ended up after the keys: whether it ended, and the
// messages it paused on.
std::string outcome(EditorFixture& f) {
  std::string seen = f.ed.endFlag ? "ended" : "open";
  for (const std::string& p : f.pauses) seen += "|" + p;
  return seen;
}
}  // namespace

TEST_F(EditorSave, OnlyFilesTheUserMayWriteAreReplacedAndKeepRightsAndOwner) {
  struct Case {
    const char* what;
    mode_t mode;
    bool anotherOwner;  // the file belongs to root, not to the user
    mode_t dirMode;     // 01777: a shared directory like /tmp
    bool saved;
  };
  const Case cases[] = {
      {"read-only file of the user", 0444, false, 01777, false},
      {"read-only file of another user", 0444, true, 01777, false},
      {"writable file of another user", 0666, true, 01777, true},
      {"own file in a directory the user may not write", 0640, false, 0555,
       true},
  };
  for (const Case& k : cases) {
    if (k.anotherOwner && !runningAsRoot()) continue;  // needs a second user
    for (bool blockWrite : {false, true}) {
      std::string what =
          std::string(k.what) + (blockWrite ? ", Ctrl-K W" : ", F2");
      chmod(dir.c_str(), 0700);
      fs::remove(path("T.DTX"));
      writeFile("T.DTX", "old\r\n");
      if (runningAsRoot() && !k.anotherOwner) {
        ASSERT_EQ(chown(path("T.DTX").c_str(), ordinaryUid(), ordinaryGid()),
                  0);
      }
      chmod(path("T.DTX").c_str(), k.mode);
      chmod(dir.c_str(), k.dirMode);
      struct stat before = statOf(path("T.DTX"));
      std::string seen = asOrdinaryUser([&] {
        pauses.clear();
        openFile("T.DTX");
        keys("new ");
        if (blockWrite) {
          keys(c('K') + "B" + c('K') + "K" + c('K') + "W" + path("T.DTX") +
               "\r");
        } else {
          extended(Key::F2);
        }
        return outcome(*this);
      });
      chmod(dir.c_str(), 0700);
      std::string failed = blockWrite
                               ? "open|Datei konnte nicht geschrieben werden"
                               : "open|Speichere " + path("T.DTX");
      EXPECT_EQ(seen, k.saved ? (blockWrite ? "open" : "ended") : failed)
          << what;
      EXPECT_EQ(readFile("T.DTX"), k.saved ? "new old\r\n" : "old\r\n") << what;
      struct stat after = statOf(path("T.DTX"));
      EXPECT_EQ(after.st_mode, before.st_mode) << what;
      EXPECT_EQ(after.st_uid, before.st_uid) << what;
      EXPECT_EQ(after.st_gid, before.st_gid) << what;
      EXPECT_EQ(namesIn(dir), std::vector<std::string>{"T.DTX"}) << what;
    }
  }
}

TEST_F(EditorSave, AFailedSaveShowsTheMessageUnderTheName) {
  writeFile("T.DTX", "old\r\n");
  chmod(path("T.DTX").c_str(), 0444);
  if (runningAsRoot()) {
    ASSERT_EQ(chown(path("T.DTX").c_str(), ordinaryUid(), ordinaryGid()), 0);
  }
  chmod(dir.c_str(), 01777);
  std::string seen = asOrdinaryUser([&] {
    openFile("T.DTX");
    keys("x");
    bool saved = saveText(ed, wb.files.textName);
    return std::string(saved ? "saved" : "not saved") + "|" + row(1) + "|" +
           row(2);
  });
  chmod(dir.c_str(), 0700);
  EXPECT_EQ(seen, "not saved|Speichere " + path("T.DTX") +
                      "|Textdatei konnte nicht gespeichert werden");
}

TEST_F(EditorSave, AnUnreadableFileIsNotOpenedAsAnEmptyText) {
  writeFile("SECRET.DTX", "keep me\r\n");
  fs::create_directory(path("SUB.DTX"));
  ASSERT_EQ(mkfifo(path("PIPE.DTX").c_str(), 0666), 0);
  if (runningAsRoot()) {
    ASSERT_EQ(chown(path("SECRET.DTX").c_str(), ordinaryUid(), ordinaryGid()),
              0);
  }
  chmod(path("SECRET.DTX").c_str(), 0);
  chmod(dir.c_str(), 01777);
  for (const char* name : {"SECRET.DTX", "SUB.DTX", "PIPE.DTX"}) {
    PipeRelease release(path("PIPE.DTX"));
    std::string seen = asOrdinaryUser([&] {
      wb.messages = MessageLines{};
      openFile(name);
      return outcome(*this) + "|" + cp437ToUtf8(wb.messages.line[1]);
    });
    EXPECT_EQ(seen, std::string("ended| Textdatei <") + name +
                        "> kann nicht gelesen werden, nicht editiert")
        << name;
  }
  chmod(dir.c_str(), 0700);
  struct stat st = statOf(path("SECRET.DTX"));
  EXPECT_EQ(st.st_mode & 07777, 0u);
  chmod(path("SECRET.DTX").c_str(), 0600);
  EXPECT_EQ(readFile("SECRET.DTX"), "keep me\r\n");
}

TEST_F(EditorSave, AFileChangedOnDiskIsOnlyWrittenOverAfterTheQuestion) {
  struct Case {
    const char* what;
    void (*change)(EditorFixture& f);
  };
  const Case cases[] = {
      {"replaced by another file",
       [](EditorFixture& f) {
         f.writeFile("OTHER", "theirs\r\n");
         fs::rename(f.path("OTHER"), f.path("T.DTX"));
       }},
      {"written over in place",
       [](EditorFixture& f) { f.writeFile("T.DTX", "theirs\r\n"); }},
      {"created while it was open",
       [](EditorFixture& f) { f.writeFile("T.DTX", "theirs\r\n"); }},
  };
  for (const Case& k : cases) {
    if (std::string(k.what) == "created while it was open") {
      fs::remove(path("T.DTX"));
      openFile("T.DTX");
    } else {
      open({"mine"});
    }
    keys("x");
    k.change(*this);
    EXPECT_THROW(extended(Key::F2), KeyScriptEnded) << k.what;  // a question
    EXPECT_EQ(row(1),
              "DRAL-Editor : Textfile wurde inzwischen ge\xC3\xA4ndert, "
              "trotzdem speichern ? (j/ )")
        << k.what;
    pushKeys(wb.console, "n");  // no: the other file stays
    EXPECT_FALSE(saveText(ed, wb.files.textName)) << k.what;
    EXPECT_TRUE(readFile("T.DTX") == "theirs\r\n") << k.what;
    pushKeys(wb.console, "J");
    EXPECT_TRUE(saveText(ed, wb.files.textName)) << k.what;
    EXPECT_TRUE(readFile("T.DTX") != "theirs\r\n") << k.what;
  }
  // A file that is gone is simply written again.
  open({"mine"});
  fs::remove(path("T.DTX"));
  extended(Key::F2);
  EXPECT_TRUE(ed.endFlag);
  EXPECT_EQ(readFile("T.DTX"), "mine\r\n");
}

TEST_F(EditorSave, ASignalDuringASaveLeavesNoTemporaryFile) {
  std::vector<std::string> big(40000, std::string(70, 's'));
  struct Case {
    const char* what;
    bool fromOutside;  // SIGTERM sent while saving, else a file size limit
  };
  for (const Case& k :
       {Case{"SIGTERM", true}, Case{"file size limit", false}}) {
    writeFile("T.DTX", "old\r\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      signal(SIGTERM, SIG_DFL);
      signal(SIGXFSZ, SIG_DFL);
      if (!k.fromOutside) {
        rlimit small = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
      }
      ssize_t ignored = write(ready[1], "s", 1);
      (void)ignored;
      // Saves until the signal comes; with a file size limit each save
      // fails, and the program goes on.
      for (int i = 0; i < 200; ++i)
        if (writeTextFile(path("T.DTX"), big) != k.fromOutside) _exit(2);
      _exit(k.fromOutside ? 3 : 0);
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    if (k.fromOutside) {
      usleep(50000);
      kill(pid, SIGTERM);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (k.fromOutside) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
          << k.what << " " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << k.what << " " << status;
      EXPECT_TRUE(readFile("T.DTX") == "old\r\n");
    }
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"T.DTX"}) << k.what;
  }
}
