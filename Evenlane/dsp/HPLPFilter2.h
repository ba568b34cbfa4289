#pragma once
#include <atomic>

// Stereo one-pole low-pass whose per-sample call returns either the low-pass
// output or its complement (input minus low-pass), a one-pole high-pass.
//
// Threads: Process2 runs on the audio thread. SetFilter may run on any thread
// (host automation on the audio thread, editor edits on the user-interface
// thread) while Process2 runs; ResetFilter runs in the reset path while no
// block runs. The coefficient pair travels as one atomic word, so Process2
// always uses an input and a feedback coefficient from the same SetFilter call.
class HPLPFilter2
{
public:
  HPLPFilter2() = default;
  HPLPFilter2(const HPLPFilter2&) = delete;
  HPLPFilter2& operator=(const HPLPFilter2&) = delete;

  // New coefficients for sample rate fs and cutoff fc (both Hz); the states stay.
  void SetFilter(float fs, float fc);
  // As SetFilter, and the states are cleared.
  void ResetFilter(float fs, float fc);
  // One stereo sample; highPass selects input minus low-pass instead of low-pass.
  void Process2(float inL, float inR, float& outL, float& outR, bool highPass)
  {
    const Coefficients k = mCoeffs.load(std::memory_order_relaxed);
    mStateL = mStateL * k.mB1 + k.mA0 * inL;
    mStateR = mStateR * k.mB1 + k.mA0 * inR;
    if (highPass)
    {
      outL = inL - mStateL;
      outR = inR - mStateR;
    }
    else
    {
      outL = mStateL;
      outR = mStateR;
    }
  }

private:
  // mA0 = 1 - c is the input coefficient, mB1 = c the feedback coefficient.
  struct Coefficients
  {
    float mA0;
    float mB1;
  };
  static_assert(std::atomic<Coefficients>::is_always_lock_free,
                "the coefficient pair must be handed over without a lock");

  static Coefficients Compute(float fs, float fc);

  std::atomic<Coefficients> mCoeffs{Coefficients{0.5f, 0.5f}};
  float mStateL = 0.0f;
  float mStateR = 0.0f;
};
