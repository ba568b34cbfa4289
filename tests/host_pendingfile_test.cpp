// The output written beside its destination and put in place only when complete: what it
// writes through, what it keeps of the file it replaces, and what it refuses to replace.

#include "PendingFile.h"
#include "host_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/syscall.h>

using namespace evenlane::host;

// Every setting of the umask in this program, the host's parts' included, counted: one setting
// changes it for all threads.
std::atomic<int> sUmaskSet{0};

extern "C" mode_t umask(mode_t mask) noexcept {
  sUmaskSet.fetch_add(1);
  return static_cast<mode_t>(syscall(SYS_umask, mask));
}

// What a test does as a file is flushed, called with each until it says it is done: a temporary
// file is flushed between its destination's check and the open that writes it in place, and a
// file written in place as it goes in place.
std::function<bool(int fd)> sAtFlush;

extern "C" int fsync(int fd) {
  if (sAtFlush && sAtFlush(fd))
    sAtFlush = nullptr;
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

Status WriteCompletely(const std::string& path, const std::string& content) {
  PendingFile file;
  EVENLANE_RETURN_IF_ERROR(file.Open(path));
  EVENLANE_RETURN_IF_ERROR(file.Write(content.data(), content.size()));
  return file.Commit();
}

// Folders a and b, each with a file "out" holding "previous", over which first and second are
// pending with "one" and "two".
void PendInFoldersAAndB(const TempDir& dir, PendingFile& first, PendingFile& second) {
  for (const char* folder : {"a", "b"}) {
    mkdir(dir.File(folder).c_str(), 0755);
    WriteWholeFile(dir.File(folder) + "/out", "previous");
  }
  ASSERT_TRUE(first.Open(dir.File("a/out")).IsOk());
  ASSERT_TRUE(second.Open(dir.File("b/out")).IsOk());
  ASSERT_TRUE(first.Write("one", 3).IsOk());
  ASSERT_TRUE(second.Write("two", 3).IsOk());
}

bool IsSymlink(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

TEST(PendingFileTest, AnUncommittedFileLeavesNothingAndKeepsThePreviousFile) {
  TempDir dir;
  const std::string target = dir.File("out.wav");
  WriteWholeFile(target, "previous");
  {
    PendingFile file;
    ASSERT_TRUE(file.Open(target).IsOk());
    ASSERT_EQ(write(file.Descriptor(), "partial", 7), 7);
    EXPECT_EQ(dir.Names().size(), 2u) << "the temporary file lies beside the target";
  }
  EXPECT_EQ(ReadWholeFile(target), "previous");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.wav"});

  ASSERT_TRUE(WriteCompletely(target, "complete").IsOk());
  EXPECT_EQ(ReadWholeFile(target), "complete");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.wav"});
  unlink(target.c_str());
  ASSERT_TRUE(WriteCompletely(target, "new").IsOk());
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(Stat(target).st_mode & 0777, 0666 & ~mask) << "permissions of a newly created file";
}

TEST(PendingFileTest, ANewFileTakesTheUmaskWithoutSettingIt) {
  // Set for a moment, the umask would be 0 for a plug-in thread creating a file meanwhile.
  TempDir dir;
  const mode_t mask = umask(0);
  umask(mask);
  const int setBefore = sUmaskSet.load();
  ASSERT_TRUE(WriteCompletely(dir.File("new.wav"), "new").IsOk());
  EXPECT_EQ(sUmaskSet.load(), setBefore);
  EXPECT_EQ(Stat(dir.File("new.wav")).st_mode & 0777, 0666 & ~mask);
}

TEST(PendingFileTest, WritesThroughLinksAndKeepsWhatTheReplacedFileWas) {
  TempDir dir;
  const std::string longName(255, 'n'); // the longest name a file may have
  const struct {
    const char* what;
    std::function<std::string()> setUp; // returns the destination to write
    std::function<void()> check;        // after "complete" was written
  } cases[] = {
      {"a symbolic link is written through to its file",
       [&] { WriteWholeFile(dir.File("t.wav"), "previous"); symlink("t.wav", dir.File("l.wav").c_str()); return dir.File("l.wav"); },
       [&] { EXPECT_TRUE(IsSymlink(dir.File("l.wav"))); EXPECT_EQ(ReadWholeFile(dir.File("t.wav")), "complete"); }},
      {"a chain of links, one absolute",
       [&] { WriteWholeFile(dir.File("t.wav"), "previous"); symlink(dir.File("t.wav").c_str(), dir.File("a.wav").c_str());
             symlink("a.wav", dir.File("b.wav").c_str()); return dir.File("b.wav"); },
       [&] { EXPECT_TRUE(IsSymlink(dir.File("a.wav"))); EXPECT_TRUE(IsSymlink(dir.File("b.wav")));
             EXPECT_EQ(ReadWholeFile(dir.File("t.wav")), "complete"); }},
      {"a link to a name not yet made makes the file it names",
       [&] { symlink("made.wav", dir.File("l.wav").c_str()); return dir.File("l.wav"); },
       [&] { EXPECT_TRUE(IsSymlink(dir.File("l.wav"))); EXPECT_EQ(ReadWholeFile(dir.File("made.wav")), "complete"); }},
      {"a file with a second name keeps both",
       [&] { WriteWholeFile(dir.File("t.wav"), "previous, and longer than what replaces it"); link(dir.File("t.wav").c_str(), dir.File("h.wav").c_str());
             return dir.File("t.wav"); },
       [&] { EXPECT_EQ(ReadWholeFile(dir.File("h.wav")), "complete"); EXPECT_EQ(ReadWholeFile(dir.File("t.wav")), "complete");
             EXPECT_EQ(Stat(dir.File("t.wav")).st_ino, Stat(dir.File("h.wav")).st_ino); EXPECT_EQ(Stat(dir.File("t.wav")).st_nlink, 2u); }},
      {"a private file stays private",
       [&] { WriteWholeFile(dir.File("t.wav"), "previous"); chmod(dir.File("t.wav").c_str(), 0600); return dir.File("t.wav"); },
       [&] { EXPECT_EQ(Stat(dir.File("t.wav")).st_mode & 0777, 0600u); EXPECT_EQ(ReadWholeFile(dir.File("t.wav")), "complete"); }},
      // New contents do not run with the rights given to the old, renamed or written in place.
      {"a file loses its set-user-ID, set-group-ID and sticky bits",
       [&] { WriteWholeFile(dir.File("t.wav"), "previous"); chmod(dir.File("t.wav").c_str(), 07755); return dir.File("t.wav"); },
       [&] { EXPECT_EQ(Stat(dir.File("t.wav")).st_mode & 07777, 0755u); }},
      {"a file with a second name loses its set-user-ID, set-group-ID and sticky bits",
       [&] { WriteWholeFile(dir.File("t.wav"), "previous"); chmod(dir.File("t.wav").c_str(), 07755);
             link(dir.File("t.wav").c_str(), dir.File("h.wav").c_str()); return dir.File("t.wav"); },
       [&] { EXPECT_EQ(Stat(dir.File("h.wav")).st_mode & 07777, 0755u); EXPECT_EQ(ReadWholeFile(dir.File("h.wav")), "complete"); }},
      {"a file of the longest name", [&] { return dir.File(longName); },
       [&] { EXPECT_EQ(ReadWholeFile(dir.File(longName)), "complete"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : dir.Names())
      unlink(dir.File(name).c_str());
    const Status s = WriteCompletely(c.setUp(), "complete");
    ASSERT_TRUE(s.IsOk()) << s.Message();
    c.check();
    for (const std::string& name : dir.Names())
      EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
  }
}

TEST(PendingFileTest, RefusesDestinationsThatAreNoRegularFileOrCannotBeWritten) {
  TempDir dir;
  mkdir(dir.File("sub").c_str(), 0755);
  mkfifo(dir.File("pipe").c_str(), 0644);
  symlink("/dev/null", dir.File("null.wav").c_str());
  symlink("loop2.wav", dir.File("loop1.wav").c_str());
  symlink("loop1.wav", dir.File("loop2.wav").c_str());
  const std::vector<std::string> before = dir.Names();
  const struct {
    std::string path;
    const char* reason; // after "cannot write 'PATH': "
  } cases[] = {
      {dir.File("no/such/dir/out.wav"), "No such file or directory"},
      {dir.File("sub"), "it is a directory"},
      {dir.File("pipe"), "it is a device, pipe or socket, not a regular file"},
      {"/dev/null", "it is a device, pipe or socket, not a regular file"},
      {dir.File("null.wav"), "it is a device, pipe or socket, not a regular file"},
      {dir.File("loop1.wav"), "Too many levels of symbolic links"},
      {dir.File(std::string(256, 'n')), "File name too long"},
  };
  for (const auto& c : cases) {
    PendingFile file;
    EXPECT_EQ(file.Open(c.path).Message(), "cannot write '" + c.path + "': " + c.reason);
    EXPECT_EQ(file.Commit().Message(), "cannot write '" + c.path + "': nothing was written");
  }
  EXPECT_EQ(dir.Names(), before);
  EXPECT_TRUE(IsSymlink(dir.File("null.wav")));
}

TEST(PendingFileTest, ADestinationSwappedAfterItsCheckIsNotWrittenThrough) {
  // A file written in place (it has a second name), which another user replaces after it was
  // checked: through a link, the program run as root would write any file; opening a named pipe
  // would wait for a reader for ever, the stops held.
  TempDir dir;
  const std::string target = dir.File("t.wav");
  const std::string swap = dir.File("swap");
  const struct {
    const char* what;
    std::function<void()> make; // swap
  } cases[] = {
      {"a symbolic link to another file", [&] { symlink(dir.File("victim").c_str(), swap.c_str()); }},
      {"a named pipe", [&] { mkfifo(swap.c_str(), 0666); }},
      {"another regular file", [&] { WriteWholeFile(swap, "another"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : dir.Names())
      unlink(dir.File(name).c_str());
    WriteWholeFile(dir.File("victim"), "victim");
    WriteWholeFile(target, "previous");
    ASSERT_EQ(link(target.c_str(), dir.File("h.wav").c_str()), 0);
    PendingFile file;
    ASSERT_TRUE(file.Open(target).IsOk());
    ASSERT_TRUE(file.Write("complete", 8).IsOk());
    struct stat swapped {};
    sAtFlush = [&](int) {
      c.make();
      lstat(swap.c_str(), &swapped);
      rename(swap.c_str(), target.c_str());
      return true;
    };
    std::future<Status> committed = std::async(std::launch::async, [&] { return file.Commit(); });
    if (committed.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
      ADD_FAILURE() << "the commit waits for a reader of the pipe";
      const int reader = open(target.c_str(), O_RDONLY | O_NONBLOCK);
      committed.wait();
      close(reader);
    }
    EXPECT_EQ(committed.get().Message(), "cannot write '" + target + "': another file was put in its place meanwhile");
    EXPECT_EQ(ReadWholeFile(dir.File("victim")), "victim");
    EXPECT_EQ(ReadWholeFile(dir.File("h.wav")), "previous");
    struct stat there {};
    EXPECT_EQ(lstat(target.c_str(), &there), 0);
    EXPECT_EQ(there.st_ino, swapped.st_ino) << "what was put in the destination's place stays";
    EXPECT_EQ(dir.Names().size(), 3u) << "no temporary file is left";
  }
}

TEST(PendingFileTest, AFailedWriteGivesItsReasonAndLeavesNothing) {
  TempDir dir;
  const std::string target = dir.File("out.state");
  WriteWholeFile(target, "previous");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  Status written = Status::Ok();
  {
    PendingFile file;
    ASSERT_TRUE(file.Open(target).IsOk());
    // A full disk, as this process sees it: writes past 4 bytes fail with EFBIG.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    written = file.Write("complete", 8);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
  }
  EXPECT_EQ(written.Message(), "cannot write '" + target + "': File too large");
  EXPECT_EQ(ReadWholeFile(target), "previous");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.state"});
}

TEST(PendingFileTest, AsManyFilesAtOnceAsAStopCanRemoveAndNoMore) {
  // The names a stop removes are recorded in storage set aside beforehand, for eight files.
  TempDir dir;
  std::vector<PendingFile> files(9);
  for (size_t i = 0; i < 8; ++i)
    ASSERT_TRUE(files[i].Open(dir.File(std::to_string(i))).IsOk()) << i;
  EXPECT_EQ(files[8].Open(dir.File("8")).Message(), "cannot write '" + dir.File("8") + "': Too many open files");
  EXPECT_EQ(dir.Names().size(), 8u);
  EXPECT_TRUE(files[0].Commit().IsOk());
  EXPECT_TRUE(files[8].Open(dir.File("8")).IsOk()) << "a file put in place gives up its record";
}

TEST(PendingFileTest, FilesCommittedTogetherAreAllPutInPlaceOrNone) {
  TempDir dir;
  // One file in each of folders a and b, the folder named removed (with its temporary file) before
  // the commit; none when all goes well.
  for (const std::string removed : {"a", "b", ""}) {
    SCOPED_TRACE("folder removed: '" + removed + "'");
    PendingFile first;
    PendingFile second;
    ASSERT_NO_FATAL_FAILURE(PendInFoldersAAndB(dir, first, second));
    if (!removed.empty())
      TempDir::Remove(dir.File(removed));
    const Status committed = PendingFile::CommitAll({&first, &second});
    if (removed.empty()) {
      EXPECT_TRUE(committed.IsOk()) << committed.Message();
      EXPECT_EQ(ReadWholeFile(dir.File("a/out")), "one");
      EXPECT_EQ(ReadWholeFile(dir.File("b/out")), "two");
      continue;
    }
    EXPECT_EQ(committed.Message(), "cannot write '" + dir.File(removed + "/out") + "': No such file or directory");
    const std::string kept = dir.File(removed == "a" ? "b" : "a");
    EXPECT_EQ(ReadWholeFile(kept + "/out"), "previous");
    EXPECT_EQ(TempDir::NamesIn(kept), std::vector<std::string>{"out"});
  }
}

TEST(PendingFileTest, AFileThatFailsToGoInPlaceAfterTheCheckLeavesThoseBeforeItInPlace) {
  // Files go in place one after the other once all are checked: one that fails even so (its
  // folder removed as the file before it is flushed in its place) leaves that one in place.
  TempDir dir;
  PendingFile first;
  PendingFile second;
  ASSERT_NO_FATAL_FAILURE(PendInFoldersAAndB(dir, first, second));
  ASSERT_EQ(link(dir.File("a/out").c_str(), dir.File("a/second").c_str()), 0); // so written in place
  const ino_t placed = Stat(dir.File("a/out")).st_ino;
  sAtFlush = [&](int fd) {
    struct stat flushed {};
    if (fstat(fd, &flushed) != 0 || flushed.st_ino != placed)
      return false;
    TempDir::Remove(dir.File("b"));
    return true;
  };
  EXPECT_EQ(PendingFile::CommitAll({&first, &second}).Message(),
            "cannot write '" + dir.File("b/out") + "': No such file or directory");
  EXPECT_EQ(sAtFlush, nullptr) << "the first file was not written in place";
  EXPECT_EQ(ReadWholeFile(dir.File("a/second")), "one");
  EXPECT_EQ(TempDir::NamesIn(dir.File("a")).size(), 2u);
}
