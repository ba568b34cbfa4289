#include "RealTimeLoop.h"

#include <cstdint>

namespace evenlane::host {

namespace {

// Lateness that timers and a loaded machine bring about; more is a stall.
constexpr std::chrono::milliseconds kMaxLag{100};

} // namespace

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
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  int64_t played = 0;
  while (!stop.Requested()) {
    int frames = 0;
    EVENLANE_RETURN_IF_ERROR(block(frames));
    if (frames < 1)
      return Status::Error("a block of the play holds no frames");
    played += frames;
    const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(static_cast<double>(played) / rate));
    const auto now = Clock::now();
    // After a stall (a suspended process, a machine too busy) the play goes on from now, as a
    // sound card would, instead of handling what it missed as fast as it can.
    if (now - due > kMaxLag) {
      start += now - due;
      continue;
    }
    stop.WaitUntil(due);
  }
  return Status::Ok();
}

} // namespace evenlane::host
