/*
 * Turns fs and fc into the one-pole coefficient pair and stores it as a single atomic value;
 * ResetFilter also zeroes both channel states.
 */
#include "dsp/HPLPFilter2.h"

#include <cmath>

HPLPFilter2::Coefficients HPLPFilter2::Compute(float fs, float fc)
{
  // -6.2831855f is the float nearest -2*pi; c = exp(-2*pi*fc/fs).
  const float c = std::exp((fc * -6.2831855f) / fs);
  // The coefficients sum to 1, giving unity gain at DC; fc = 0 gives c = 1 and A0 = 0, so the
  // state holds still.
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
