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

  // Two channels of a doubled ring.
  const std::size_t ringSize = Idx(2 * 2 * mNumTaps);
  mUpRing.resize(ringSize);
  mDownRing.resize(ringSize);
  ClearResampler();

  std::vector<float> upKernel(Idx(mNumTaps));
  std::vector<float> downKernel(Idx(mNumTaps));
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
    upKernel[Idx(j)] = k;
    downKernel[Idx(j)] = k;
  }

  // Interpolation gain 2 (half the double-rate samples are new), decimation gain 1.
  float sum = 0.0f;
  for (const float k : upKernel)
    sum += k;
  const float upGain = 2.0f / sum;
  for (float& k : upKernel)
    k *= upGain;
  for (float& k : downKernel)
    k /= sum;

  // The filter calls use the centre tap and the odd taps below it, each odd tap once per lane.
  mUpCentre = upKernel[Idx(mLatency)];
  mDownCentre = downKernel[Idx(mLatency)];
  mUpOddTaps.clear();
  mDownOddTaps.clear();
  for (int m = 1; m < mLatency; m += 2)
  {
    mUpOddTaps.insert(mUpOddTaps.end(), 4, upKernel[Idx(m)]);
    mDownOddTaps.insert(mDownOddTaps.end(), 4, downKernel[Idx(m)]);
  }
}

void Resampler::ClearResampler()
{
  std::fill(mUpRing.begin(), mUpRing.end(), 0.0f);
  std::fill(mDownRing.begin(), mDownRing.end(), 0.0f);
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
