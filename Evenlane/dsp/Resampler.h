#pragma once
#include <atomic>
#include <vector>

// Two-times polyphase oversampler: Upsample turns one base-rate sample into two
// double-rate samples, Dwnsample turns two double-rate samples into one. Both
// use one linear-phase half-band low-pass (a sinc under a Kaiser window) of
// 4n + 1 taps for order n; an up-sample followed by a down-sample delays by
// GetLatency() = 2n base-rate samples.
//
// Threads: the four filter calls and ClearIfRequested run on the audio thread.
// SetUpResampler and ClearResampler run where no filter call can run at the
// same time (construction, the reset path). RequestClear may be called from
// any thread; the audio thread carries the clear out at its next
// ClearIfRequested, between samples.
class Resampler
{
public:
  Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // The only call that allocates: designs the kernels for order (at least 1)
  // and sizes and clears the histories.
  void SetUpResampler(int order);
  // Silences the histories; the positions and the kernels stay.
  void ClearResampler();
  int GetLatency() const { return mLatency; }

  // The modified Bessel function I0, from exactly ten terms of its series.
  static float Bessel(float x);

  // One base-rate input to the earlier and the later double-rate output.
  void Upsample(float in, float& out1, float& out2);
  void Upsample2(float inL, float inR, float& outL1, float& outR1, float& outL2, float& outR2);
  // The earlier and the later double-rate input to one base-rate output.
  void Dwnsample(float in1, float in2, float& out);
  void Dwnsample2(float inL1, float inR1, float inL2, float inR2, float& outL, float& outR);

  // Any thread: asks the audio thread to clear the histories.
  void RequestClear();
  // Audio thread, between samples: clears the histories if a clear was
  // requested since the last call, and says whether it did.
  bool ClearIfRequested();

private:
  int Move(int pos) const { return pos == 0 ? mLastTap : pos - 1; }
  // Writes x to slot pos of a doubled ring and to its copy one ring further up.
  void Write(std::vector<float>& ring, int pos, float x) const;
  // The sum over the odd taps below the centre of kernel[m] * (h[base + m] + h[base + L - m]).
  float OddTapSum(const std::vector<float>& ring, const std::vector<float>& kernel, int base) const;
  // One channel of an up-sample, with the positions p (after the first move) and q (after the second).
  void UpChannel(std::vector<float>& ring, int p, int q, float x, float& out1, float& out2) const;
  // One channel of a down-sample, with the positions p1 and p2 after the two moves.
  void DownChannel(std::vector<float>& ring, int p1, int p2, float a, float b, float& out) const;

  std::vector<float> mUpBufL;
  std::vector<float> mUpBufR;
  std::vector<float> mDownBufL;
  std::vector<float> mDownBufR;
  std::vector<float> mUpKernel;
  std::vector<float> mDownKernel;
  int mUpPos = 0;
  int mDownPos = 0;
  int mNumTaps = 0;
  int mLastTap = 0;
  int mLatency = 0;
  std::atomic<bool> mClearRequested{false};
};
