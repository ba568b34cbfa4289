#pragma once
// Program recalls and state restores one at a time, whichever of the host's threads asks for them,
// so that the result is always one whole program or one whole state. The audio thread never waits
// for it and never makes a system call on it: it only tries the lock, and when another thread
// holds it, leaves its program change to that thread, which sees so as it lets go.

#include <atomic>
#include <thread>

namespace iplug
{

class IPlugVST3RecallLock
{
public:
  // Any thread but the audio thread: waits for a recall or a restore under way on another thread
  // (no longer than one takes: it calls nothing that waits).
  void Lock()
  {
    while (!TryLock())
      std::this_thread::yield();
  }
  // The audio thread: holds the lock when no other thread does.
  bool TryLock()
  {
    int free = kFree;
    return mState.compare_exchange_strong(free, kHeld, std::memory_order_acquire);
  }
  // The audio thread, after TryLock failed: tells the thread that holds the lock that a program
  // change waits. False when the lock came free meanwhile: the audio thread tries it again.
  bool LeaveToHolder()
  {
    int held = kHeld;
    return mState.compare_exchange_strong(held, kHeldAndLeft, std::memory_order_acq_rel) || held == kHeldAndLeft;
  }
  // True when the audio thread left a program change while the lock was held.
  bool Unlock() { return mState.exchange(kFree, std::memory_order_acq_rel) == kHeldAndLeft; }

private:
  static constexpr int kFree = 0;
  static constexpr int kHeld = 1;
  static constexpr int kHeldAndLeft = 2;
  std::atomic<int> mState{kFree};
};

} // namespace iplug
