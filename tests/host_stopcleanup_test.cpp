// A stop and the files it removes: the stop thread and a temporary file discarded meanwhile never
// touch one record at once, so that a stop never removes a file of that name elsewhere.

#include "PendingFile.h"
#include "StopCleanup.h"
#include "host_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <sys/syscall.h>
#include <thread>

using namespace evenlane::host;

namespace {

std::atomic<bool> sSlowStops{false};   // the stop thread lingers as it removes a file
std::atomic<bool> sStopRemoving{false}; // it has begun to

} // namespace

// Every removal of a file relative to a directory in this program; the stop thread's (not the
// main thread's) made slow enough for the main thread to act meanwhile.
extern "C" int unlinkat(int directory, const char* name, int flags) noexcept {
  if (sSlowStops.load() && gettid() != getpid()) {
    sStopRemoving.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return static_cast<int>(syscall(SYS_unlinkat, directory, name, flags));
}

TEST(StopCleanup, AFileDiscardedWhileAStopRemovesTheFilesWaitsForIt) {
  // The file discarded as the stop thread is about to remove it: its directory's descriptor, were
  // it closed then, would be taken by the next directory opened, in which the stop would remove
  // a file of the temporary file's name.
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("other").c_str(), 0755), 0);
  const pid_t child = fork();
  if (child == 0) { // stops are for the whole program: one of its own
    TakeStopSignals();
    auto file = std::make_unique<PendingFile>();
    if (!file->Open(dir.File("out.wav")).IsOk())
      _exit(2);
    for (const std::string& name : dir.Names())
      if (name.rfind(".out.wav.partial-", 0) == 0)
        WriteWholeFile(dir.File("other/" + name), "another file of that name");
    sSlowStops.store(true);
    kill(getpid(), SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!sStopRemoving.load())
      if (std::chrono::steady_clock::now() > deadline)
        _exit(3);
    file.reset();
    const int other = open(dir.File("other").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::this_thread::sleep_for(std::chrono::seconds(30)); // the stop ends the program meanwhile
    _exit(other >= 0 ? 4 : 5);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
      << "ended by the stop: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"other"}) << "the temporary file is removed";
  const std::vector<std::string> others = TempDir::NamesIn(dir.File("other"));
  ASSERT_EQ(others.size(), 1u) << "the file of the temporary file's name in another folder is removed";
  EXPECT_EQ(ReadWholeFile(dir.File("other/" + others[0])), "another file of that name");
}
