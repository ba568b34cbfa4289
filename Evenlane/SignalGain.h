#pragma once
#include <cfloat>
#include <cmath>

// The gain computer of one detector set: G = log10(envelope) x slope, limited first
// from above, then from below, and the linear gain 10^G.
// Loud and quiet passages sit on a limit for long stretches, so 10^limit is kept
// from the last time that limit was met and recomputed only when the limit moved;
// a slope of 0 (ratio 1) gives G = +-0 and the gain 1 without a logarithm. Both
// shortcuts return exactly what powf would.
class SignalGainComputer
{
public:
  float Gain(float env, float slope, float upperLog, float lowerLog)
  {
    float g = 0.0f;
    if (slope != 0.0f || !(env >= FLT_MIN && env <= FLT_MAX))
      g = log10f(env) * slope;
    if (g > upperLog)
      g = upperLog;
    if (g < lowerLog)
      g = lowerLog;
    if (g == 0.0f)
      return 1.0f;
    if (g == upperLog)
      return mUpper.Pow10(upperLog);
    if (g == lowerLog)
      return mLower.Pow10(lowerLog);
    return powf(10.0f, g);
  }

private:
  struct CachedPow10
  {
    float Pow10(float exponent)
    {
      if (!(exponent == mExponent))
      {
        mExponent = exponent;
        mValue = powf(10.0f, exponent);
      }
      return mValue;
    }
    float mExponent = NAN;
    float mValue = 1.0f;
  };

  CachedPow10 mUpper;
  CachedPow10 mLower;
};

// The return of a gain: the lagging gain h moves toward the instant gain g, quickly toward
// a rising gain and slowly toward a falling one for a ratio of 1 or more (slope >= 0),
// the other way round for a ratio below 1.
inline float SignalLagGain(float h, float g, float slope, float fastCoef, float slowCoef)
{
  const bool fast = slope >= 0.0f ? g > h : h > g;
  return (h - g) * (fast ? fastCoef : slowCoef) + g;
}

// The final gain of a set: the larger of the instant and the lagging gain for a ratio of
// 1 or more, the smaller for a ratio below 1.
inline float SignalFinalGain(float g, float h, float slope)
{
  if (slope >= 0.0f ? h > g : g > h)
    return h;
  return g;
}
