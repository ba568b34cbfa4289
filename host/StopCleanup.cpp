#include "StopCleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace evenlane::host {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kRecords = 8; // a command writes two files at once

struct Record {
  int directory = -1; // -1 for a record free
  char name[NAME_MAX + 1] = {};
};

std::mutex sPlacing;            // held while files are put in place, and records made or forgotten
Record sRecords[kRecords];      // under sPlacing
std::atomic<int> sNoting{0};    // live StopNoted
std::atomic<bool> sAsked{false};
sigset_t sTaken;                // the stops the stop thread waits for

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals)
    sigaddset(&set, signal);
  return set;
}

void RemoveAndStop(int signal) {
  // Taken and never given back: a file being put in place is put in place first, and none after.
  sPlacing.lock();
  for (const Record& record : sRecords)
    if (record.directory >= 0)
      unlinkat(record.directory, record.name, 0);
  // The signal again, its default action restored and let through to this thread alone, ends the
  // program as it would have.
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

void* TakeStops(void*) {
  for (;;) {
    int signal = 0;
    if (sigwait(&sTaken, &signal) != 0)
      continue;
    if (sNoting.load() > 0)
      sAsked.store(true);
    else
      RemoveAndStop(signal);
  }
}

} // namespace

void TakeStopSignals() {
  const sigset_t stops = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  sigemptyset(&sTaken);
  for (int signal : kStopSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
      sigaddset(&sTaken, signal);
  }
  pthread_t thread;
  if (pthread_create(&thread, nullptr, TakeStops, nullptr) == 0)
    pthread_detach(thread);
}

int RecordTemporaryFile(const StopsHeld&, int directory, const char* name) {
  for (int i = 0; i < kRecords; ++i) {
    if (sRecords[i].directory >= 0)
      continue;
    sRecords[i].directory = directory;
    std::strncpy(sRecords[i].name, name, NAME_MAX);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(const StopsHeld&, int record) {
  if (record >= 0)
    sRecords[record].directory = -1;
}

StopsHeld::StopsHeld() : mHeld(sPlacing) {}

StopNoted::StopNoted() { sNoting.fetch_add(1); }

StopNoted::~StopNoted() { sNoting.fetch_sub(1); }

bool StopNoted::Asked() const { return sAsked.load(); }

} // namespace evenlane::host
