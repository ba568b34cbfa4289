#pragma once
#include <cfloat>
#include <cmath>

// The gain computer of one detector set: G = log10(envelope) x slope, limited first
// from above, then from below, and the linear gain 10^G.
// Two shortcuts give exactly what that formula gives, for less:
// - the logarithm is skipped where its sign alone settles the limited G: a slope of 0 or an
//   envelope of 1 gives G = +-0, and a limit of 0 dB caught by a G of the other sign gives that
//   limit (the sign of log10 is that of envelope - 1 for any normal envelope, and |G| is far
//   above the smallest normal float, so the sign survives the product);
// - loud and quiet passages sit on a limit for long stretches, so 10^limit is kept from the last
//   time that limit was met and recomputed only when the limit moved.
class SignalGainComputer
{
public:
  float Gain(float env, float slope, float upperLog, float lowerLog)
  {
    return Pow10(LimitedLogGain(env, slope, upperLog, lowerLog), upperLog, lowerLog);
  }

private:
  static float Limit(float g, float upperLog, float lowerLog)
  {
    if (g > upperLog)
      g = upperLog;
    if (g < lowerLog)
      g = lowerLog;
    return g;
  }

  static float LimitedLogGain(float env, float slope, float upperLog, float lowerLog)
  {
    if (env >= FLT_MIN && env <= FLT_MAX)
    {
      if (slope == 0.0f || env == 1.0f)
        return Limit(0.0f, upperLog, lowerLog);
      const bool positive = (env > 1.0f) == (slope > 0.0f);
      if (positive && upperLog <= 0.0f)
        return Limit(upperLog, upperLog, lowerLog);
      if (!positive && upperLog >= 0.0f && lowerLog >= 0.0f)
        return lowerLog;
    }
    return Limit(log10f(env) * slope, upperLog, lowerLog);
  }

  float Pow10(float g, float upperLog, float lowerLog)
  {
    if (g == 0.0f)
      return 1.0f;
    if (g == upperLog)
      return mUpper.Pow10(upperLog);
    if (g == lowerLog)
      return mLower.Pow10(lowerLog);
    return powf(10.0f, g);
  }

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
