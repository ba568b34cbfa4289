#pragma once
#include <atomic>
#include <cstddef>
#include <vector>

#include "SignalPair.h"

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
  void Upsample(float in, float& out1, float& out2)
  {
    float outR1, outR2;
    Up(SignalPairOf(in, 0.0f), false, out1, outR1, out2, outR2);
  }
  void Upsample2(float inL, float inR, float& outL1, float& outR1, float& outL2, float& outR2)
  {
    Up(SignalPairOf(inL, inR), true, outL1, outR1, outL2, outR2);
  }
  // The earlier and the later double-rate input to one base-rate output.
  void Dwnsample(float in1, float in2, float& out)
  {
    float outR;
    Down(SignalPairOf(in1, 0.0f), SignalPairOf(in2, 0.0f), false, out, outR);
  }
  void Dwnsample2(float inL1, float inR1, float inL2, float inR2, float& outL, float& outR)
  {
    Down(SignalPairOf(inL1, inR1), SignalPairOf(inL2, inR2), true, outL, outR);
  }

  // Two stereo calls in turn at once, bit for bit the same: each array holds left and right of
  // the first call, then of the second. The two calls' sums run side by side in one quad.
  void Upsample2Twice(const float in[4], float out1[4], float out2[4])
  {
    const int pA = Move(mUpPos);
    const int baseA = Move(pA);
    const int pB = Move(baseA);
    mUpPos = Move(pB);
    float* ring = mUpRing.data();
    // The first call reads no slot that the second writes, so both write first.
    Write(ring, pA, SignalPair::Load(in), true);
    Write(ring, pB, SignalPair::Load(in + 2), true);
    (SignalQuad::All(mUpCentre) * Join(ring, pA + mLatency, pB + mLatency)).Store(out1);
    OddTapSumTwice(ring, mUpOddTaps.data(), baseA, mUpPos).Store(out2);
  }
  void Dwnsample2Twice(const float in1[4], const float in2[4], float out[4])
  {
    const int p1A = Move(mDownPos);
    const int posA = Move(p1A);
    const int p1B = Move(posA);
    const int posB = Move(p1B);
    float* ring = mDownRing.data();
    Write(ring, p1A, SignalPair::Load(in1), true);
    Write(ring, posA, SignalPair::Load(in2), true);
    // The first call reads (through the ring's copy) a slot that the second overwrites, and the
    // second reads neither of its own slots: the second writes after both sums.
    const int baseA = posA + 1;
    const int baseB = posB + 1;
    const SignalQuad sum = OddTapSumTwice(ring, mDownOddTaps.data(), baseA, baseB);
    const SignalQuad centre = SignalQuad::All(mDownCentre) * Join(ring, baseA + mLatency, baseB + mLatency);
    (centre + sum).Store(out);
    Write(ring, p1B, SignalPair::Load(in1 + 2), true);
    Write(ring, posB, SignalPair::Load(in2 + 2), true);
    mDownPos = posB;
  }

  // Any thread: asks the audio thread to clear the histories.
  void RequestClear();
  // Audio thread, between samples: clears the histories if a clear was
  // requested since the last call, and says whether it did.
  bool ClearIfRequested();

private:
  // The two channels run side by side in the two lanes of a pair, left first: each lane takes
  // exactly the operations of a channel on its own. A mono call writes the left lane only and
  // ignores what the right lane computes, so the right history stays as it was.

  // The stereo pairs of ring slots a and b side by side.
  static SignalQuad Join(const float* ring, int a, int b) { return SignalQuadLoad(ring + 2 * a, ring + 2 * b); }

  int Move(int pos) const { return pos == 0 ? mLastTap : pos - 1; }

  // Writes x to slot pos of a doubled stereo ring and to its copy one ring further up.
  void Write(float* ring, int pos, SignalPair x, bool stereo) const
  {
    for (float* slot : {ring + 2 * pos, ring + 2 * (pos + mNumTaps)})
    {
      if (stereo)
        x.Store(slot);
      else
        slot[0] = SignalPairFirst(x);
    }
  }

  // The sum over the odd taps below the centre of kernel[m] * (h[base + m] + h[base + L - m]).
  // Each odd tap serves the two samples at equal distance on both sides of it; the doubled
  // ring makes every index here contiguous. oddTaps holds each odd tap four times, once per lane.
  SignalPair OddTapSum(const float* ring, const float* oddTaps, int base) const
  {
    const float* near = ring + 2 * (base + 1);
    const float* far = ring + 2 * (base + mLastTap - 1);
    const float* const end = oddTaps + 2 * mLatency;
    SignalPair sum = SignalPair::All(0.0f);
    // Unrolled: the sum is one chain of additions anyway, and the loop control would otherwise
    // cost as much as the arithmetic.
#pragma GCC unroll 4
    for (const float* k = oddTaps; k != end; k += 4, near += 4, far -= 4)
      sum = sum + SignalPair::Load(k) * (SignalPair::Load(near) + SignalPair::Load(far));
    return sum;
  }

  // The same sum for two bases at once, the first in the low half.
  SignalQuad OddTapSumTwice(const float* ring, const float* oddTaps, int baseA, int baseB) const
  {
    const float* nearA = ring + 2 * (baseA + 1);
    const float* farA = ring + 2 * (baseA + mLastTap - 1);
    // The second base's slots, as a distance from the first's.
    const std::ptrdiff_t toB = 2 * (baseB - baseA);
    const float* const end = oddTaps + 2 * mLatency;
    SignalQuad sum = SignalQuad::All(0.0f);
#pragma GCC unroll 4
    for (const float* k = oddTaps; k != end; k += 4, nearA += 4, farA -= 4)
    {
      const SignalQuad near = SignalQuadLoad(nearA, nearA + toB);
      const SignalQuad far = SignalQuadLoad(farA, farA + toB);
      sum = sum + SignalQuad::Load(k) * (near + far);
    }
    return sum;
  }

  void Up(SignalPair x, bool stereo, float& outL1, float& outR1, float& outL2, float& outR2)
  {
    const int p = Move(mUpPos);
    mUpPos = Move(p);
    float* ring = mUpRing.data();
    Write(ring, p, x, stereo);
    const SignalPair out1 = SignalPair::All(mUpCentre) * SignalPair::Load(ring + 2 * (p + mLatency));
    const SignalPair out2 = OddTapSum(ring, mUpOddTaps.data(), mUpPos);
    outL1 = SignalPairFirst(out1);
    outR1 = SignalPairSecond(out1);
    outL2 = SignalPairFirst(out2);
    outR2 = SignalPairSecond(out2);
  }

  void Down(SignalPair a, SignalPair b, bool stereo, float& outL, float& outR)
  {
    const int p1 = Move(mDownPos);
    mDownPos = Move(p1);
    float* ring = mDownRing.data();
    Write(ring, p1, a, stereo);
    Write(ring, mDownPos, b, stereo);
    // When the position is the last tap, the base is the copy of slot 0.
    const int base = mDownPos + 1;
    const SignalPair sum = OddTapSum(ring, mDownOddTaps.data(), base);
    const SignalPair out = SignalPair::All(mDownCentre) * SignalPair::Load(ring + 2 * (base + mLatency)) + sum;
    outL = SignalPairFirst(out);
    outR = SignalPairSecond(out);
  }

  // Doubled rings of left-right pairs, and the odd taps of each kernel, four of each.
  std::vector<float> mUpRing;
  std::vector<float> mDownRing;
  std::vector<float> mUpOddTaps;
  std::vector<float> mDownOddTaps;
  float mUpCentre = 0.0f;
  float mDownCentre = 0.0f;
  int mUpPos = 0;
  int mDownPos = 0;
  int mNumTaps = 0;
  int mLastTap = 0;
  int mLatency = 0;
  std::atomic<bool> mClearRequested{false};
};
