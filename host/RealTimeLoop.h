#pragma once
// Blocks of audio handled as they would play: each block is due when the ones before it have
// played, reckoned from the start so that no error adds up (from where it went on after a stall,
// which skips what it missed), and the wait between blocks ends at once when a stop is asked for.

#include "Status.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace evenlane::host {

// A stop asked for on one thread and seen on another, waking it from its wait.
class StopRequest {
public:
  void Request();
  bool Requested() const;
  // Waits until due or until a stop is asked for; true for a stop.
  bool WaitUntil(std::chrono::steady_clock::time_point due);

private:
  mutable std::mutex mMutex;
  std::condition_variable mWake;
  bool mRequested = false;
};

// Calls block over and over at the pace of audio at rate until stop is asked for or block fails:
// block handles the next block and gives its frames, which must be at least one.
Status LoopInRealTime(double rate, StopRequest& stop, const std::function<Status(int& frames)>& block);

} // namespace evenlane::host
