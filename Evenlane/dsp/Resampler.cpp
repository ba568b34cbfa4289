#include "dsp/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
constexpr float kHalfPi = 1.5707964f; // the float nearest pi/2
constexpr float kBeta = 6.2831855f;   // Kaiser window shape, the float nearest 2*pi

std::size_t Idx(int i)
{
  return static_cast<std::size_t>(i);
}
} // namespace

Resampler::Resampler()
{
  SetUpResampler(20);
}

void Resampler::SetUpResampler(int order)
{
  mNumTaps = 4 * order + 1;
  mLastTap = 4 * order;
  mLatency = 2 * order;
  mUpPos = 0;
  mDownPos = 0;

  const std::size_t ringSize = Idx(2 * mNumTaps);
  mUpBufL.resize(ringSize);
  mUpBufR.resize(ringSize);
  mDownBufL.resize(ringSize);
  mDownBufR.resize(ringSize);
  mUpKernel.resize(Idx(mNumTaps));
  mDownKernel.resize(Idx(mNumTaps));
  ClearResampler();

  const float i0Beta = Bessel(kBeta);
  const float span = static_cast<float>(mLastTap);
  for (int j = 0; j <= mLastTap; ++j)
  {
    // Half-band sinc sin(pi*t/2)/t, cut off at the base-rate Nyquist frequency.
    const int t = j - mLatency;
    const float x = static_cast<float>(t);
    const float sinc = (t == 0) ? kHalfPi : std::sin(x * kHalfPi) / x;
    // Kaiser window over u in [-1, 1].
    const float u = static_cast<float>(j + j) / span - 1.0f;
    const float v = 1.0f - u * u;
    const float w = Bessel(std::sqrt(v) * kBeta);
    const float k = (w / i0Beta) * sinc;
    mUpKernel[Idx(j)] = k;
    mDownKernel[Idx(j)] = k;
  }

  // Interpolation gain 2 (half the double-rate samples are new), decimation gain 1.
  float sum = 0.0f;
  for (const float k : mUpKernel)
    sum += k;
  const float upGain = 2.0f / sum;
  for (float& k : mUpKernel)
    k *= upGain;
  for (float& k : mDownKernel)
    k /= sum;
}

void Resampler::ClearResampler()
{
  for (std::vector<float>* ring : {&mUpBufL, &mUpBufR, &mDownBufL, &mDownBufR})
    std::fill(ring->begin(), ring->end(), 0.0f);
}

float Resampler::Bessel(float x)
{
  // Exactly ten terms of I0(x) = sum over k of ((x/2)^k / k!)^2, without a
  // convergence test: the kernel depends on this truncation.
  static constexpr float kFactorials[] = {6.0f, 24.0f, 120.0f, 720.0f, 5040.0f, 40320.0f, 362880.0f};
  const float y = 0.5f * x;
  const float t2 = 0.5f * y * y;
  float sum = 0.0f;
  sum += y * y;
  sum += t2 * t2;
  for (int k = 3; k <= 9; ++k)
  {
    const float t = std::pow(y, static_cast<float>(k)) / kFactorials[k - 3];
    sum += t * t;
  }
  return sum + 1.0f;
}

void Resampler::Write(std::vector<float>& ring, int pos, float x) const
{
  ring[Idx(pos)] = x;
  ring[Idx(pos + mNumTaps)] = x;
}

float Resampler::OddTapSum(const std::vector<float>& ring, const std::vector<float>& kernel, int base) const
{
  // Each odd tap below the centre serves the two samples at equal distance on
  // both sides of it; the doubled ring makes every index here contiguous.
  float sum = 0.0f;
  for (int m = 1; m < mLatency; m += 2)
    sum += kernel[Idx(m)] * (ring[Idx(base + m)] + ring[Idx(base + mLastTap - m)]);
  return sum;
}

void Resampler::UpChannel(std::vector<float>& ring, int p, int q, float x, float& out1, float& out2) const
{
  Write(ring, p, x);
  out1 = mUpKernel[Idx(mLatency)] * ring[Idx(p + mLatency)];
  out2 = OddTapSum(ring, mUpKernel, q);
}

void Resampler::DownChannel(std::vector<float>& ring, int p1, int p2, float a, float b, float& out) const
{
  Write(ring, p1, a);
  Write(ring, p2, b);
  // When p2 is the last tap, p2 + 1 is the copy of slot 0.
  const int base = p2 + 1;
  const float sum = OddTapSum(ring, mDownKernel, base);
  out = mDownKernel[Idx(mLatency)] * ring[Idx(base + mLatency)] + sum;
}

void Resampler::Upsample(float in, float& out1, float& out2)
{
  const int p = Move(mUpPos);
  mUpPos = Move(p);
  UpChannel(mUpBufL, p, mUpPos, in, out1, out2);
}

void Resampler::Upsample2(float inL, float inR, float& outL1, float& outR1, float& outL2, float& outR2)
{
  const int p = Move(mUpPos);
  mUpPos = Move(p);
  UpChannel(mUpBufL, p, mUpPos, inL, outL1, outL2);
  UpChannel(mUpBufR, p, mUpPos, inR, outR1, outR2);
}

void Resampler::Dwnsample(float in1, float in2, float& out)
{
  const int p1 = Move(mDownPos);
  mDownPos = Move(p1);
  DownChannel(mDownBufL, p1, mDownPos, in1, in2, out);
}

void Resampler::Dwnsample2(float inL1, float inR1, float inL2, float inR2, float& outL, float& outR)
{
  const int p1 = Move(mDownPos);
  mDownPos = Move(p1);
  DownChannel(mDownBufL, p1, mDownPos, inL1, inL2, outL);
  DownChannel(mDownBufR, p1, mDownPos, inR1, inR2, outR);
}

void Resampler::RequestClear()
{
  mClearRequested.store(true, std::memory_order_release);
}

bool Resampler::ClearIfRequested()
{
  if (!mClearRequested.exchange(false, std::memory_order_acquire))
    return false;
  ClearResampler();
  return true;
}
