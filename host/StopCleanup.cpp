#include "StopCleanup.h"

#include <atomic>
#include <csignal>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace evenlane::host {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kRecords = 8; // a command writes two files at once

enum RecordState : int { kFree, kFilling, kRecorded };
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the records' states");

struct Record {
  std::atomic<int> state{kFree};
  int directory = -1;
  char name[NAME_MAX + 1] = {};
};

Record sRecords[kRecords];

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals)
    sigaddset(&set, signal);
  return set;
}

void RemoveAndStop(int signal) {
  for (Record& record : sRecords)
    if (record.state.load() == kRecorded)
      unlinkat(record.directory, record.name, 0);
  // The stops are held back while the handler runs (a second one, as timeout sends to the program
  // and then to its group, waits), so the default action is restored here and not as the handler
  // is entered; the signal raised again ends the program when the handler returns.
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = RemoveAndStop;
  action.sa_mask = StopSignals();
  for (int signal : kStopSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
      sigaction(signal, &action, nullptr);
  }
}

} // namespace

int RecordTemporaryFile(int directory, const char* name) {
  static const bool installed = (InstallHandlers(), true);
  (void)installed;
  for (int i = 0; i < kRecords; ++i) {
    int expected = kFree;
    if (!sRecords[i].state.compare_exchange_strong(expected, kFilling))
      continue;
    sRecords[i].directory = directory;
    std::strncpy(sRecords[i].name, name, NAME_MAX);
    sRecords[i].state.store(kRecorded);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int record) {
  if (record >= 0)
    sRecords[record].state.store(kFree);
}

StopsHeld::StopsHeld() {
  const sigset_t stops = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stops, &mPrevious);
}

StopsHeld::~StopsHeld() { pthread_sigmask(SIG_SETMASK, &mPrevious, nullptr); }

} // namespace evenlane::host
