#include "RealTimeLoop.h"

#include <cstdint>

namespace evenlane::host {

void StopRequest::Request() {
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    mRequested = true;
  }
  mWake.notify_all();
}

bool StopRequest::Requested() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mRequested;
}

bool StopRequest::WaitUntil(std::chrono::steady_clock::time_point due) {
  std::unique_lock<std::mutex> lock(mMutex);
  return mWake.wait_until(lock, due, [this] { return mRequested; });
}

Status LoopInRealTime(double rate, StopRequest& stop, const std::function<Status(int& frames)>& block) {
  const auto start = std::chrono::steady_clock::now();
  int64_t played = 0;
  while (!stop.Requested()) {
    int frames = 0;
    EVENLANE_RETURN_IF_ERROR(block(frames));
    if (frames < 1)
      return Status::Error("a block of the play holds no frames");
    played += frames;
    const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(static_cast<double>(played) / rate));
    stop.WaitUntil(due);
  }
  return Status::Ok();
}

} // namespace evenlane::host
