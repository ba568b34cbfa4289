#pragma once
#include <atomic>

// A value written on one thread and read on another, where each read needs
// only some recent whole value and no ordering with other memory: parameter
// copies and their derived values written by OnParamChange (audio or
// user-interface thread) and read by the signal path at every sample.
// Reads and writes look like those of a plain member.
template <class T>
class RelaxedAtomic
{
public:
  static_assert(std::atomic<T>::is_always_lock_free, "a hand-over value must not take a lock");

  RelaxedAtomic() = default;
  constexpr RelaxedAtomic(T value) : mValue(value) {}
  RelaxedAtomic(const RelaxedAtomic&) = delete;

  RelaxedAtomic& operator=(T value)
  {
    mValue.store(value, std::memory_order_relaxed);
    return *this;
  }
  RelaxedAtomic& operator=(const RelaxedAtomic& other) { return *this = other.Get(); }

  operator T() const { return Get(); }
  T Get() const { return mValue.load(std::memory_order_relaxed); }

private:
  std::atomic<T> mValue{};
};
