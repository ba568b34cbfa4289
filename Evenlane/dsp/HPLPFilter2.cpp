#include "dsp/HPLPFilter2.h"

#include <cmath>

HPLPFilter2::Coefficients HPLPFilter2::Compute(float fs, float fc)
{
  // -6.2831855f is the float nearest -2*pi; c = exp(-2*pi*fc/fs).
  const float c = std::exp((fc * -6.2831855f) / fs);
  return Coefficients{1.0f - c, c};
}

void HPLPFilter2::SetFilter(float fs, float fc)
{
  mCoeffs.store(Compute(fs, fc), std::memory_order_relaxed);
}

void HPLPFilter2::ResetFilter(float fs, float fc)
{
  SetFilter(fs, fc);
  mStateL = 0.0f;
  mStateR = 0.0f;
}

void HPLPFilter2::Process2(float inL, float inR, float& outL, float& outR, bool highPass)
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
