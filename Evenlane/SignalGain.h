#pragma once
#include <cfloat>
#include <cmath>

#include "SignalPair.h"

// The gain computer of one detector set: G = log10(envelope) x slope, limited first
// from above, then from below, and the linear gain 10^G.
// Much of it depends on the slope and the limits alone, so it is settled once whenever they
// change (a plan) and each sample does only what its envelope decides:
// - the sign of log10 is that of envelope - 1 for any normal envelope, and |G| is far above the
//   smallest normal float, so the sign survives the product. Where the sign alone settles the
//   limited G (a slope of 0; a limit of 0 dB caught by a G of the other sign), all normal
//   envelopes above 1, or all below 1, share one gain, computed with the plan;
// - 10^limit is computed with the plan too: loud and quiet passages sit on a limit for long
//   stretches. (An envelope of exactly 1 takes the full path, whose G of +-0 gives the same.)
class SignalGainComputer
{
public:
  float Gain(float env, float slope, float upperLog, float lowerLog)
  {
    if (!(slope == mSlope && upperLog == mUpperLog && lowerLog == mLowerLog))
      Plan(slope, upperLog, lowerLog);
    return PlannedGain(env);
  }

  // The gain for the slope and limits of the last plan.
  float PlannedGain(float env) const
  {
    if (env > mAboveFrom && env <= FLT_MAX)
      return mAboveGain;
    if (env >= FLT_MIN && env < mBelowTo)
      return mBelowGain;
    const float g = log10f(env) * mSlope;
    if (g > mUpperLog)
      return mUpperGain;
    if (g < mLowerLog)
      return mLowerGain;
    return powf(10.0f, g);
  }

  // Settles what depends on the slope and the limits alone.
  void Plan(float slope, float upperLog, float lowerLog)
  {
    mSlope = slope;
    mUpperLog = upperLog;
    mLowerLog = lowerLog;
    mUpperGain = powf(10.0f, Limit(upperLog, upperLog, lowerLog));
    mLowerGain = powf(10.0f, lowerLog);
    if (slope == 0.0f)
    {
      // G = +-0 for every normal envelope.
      mAboveFrom = 1.0f;
      mBelowTo = INFINITY;
      mAboveGain = mBelowGain = powf(10.0f, Limit(0.0f, upperLog, lowerLog));
      return;
    }
    // Above 1 the logarithm is positive, below 1 negative.
    const float above = SettledBySign(slope > 0.0f ? 1.0f : -1.0f, upperLog, lowerLog);
    const float below = SettledBySign(slope > 0.0f ? -1.0f : 1.0f, upperLog, lowerLog);
    mAboveFrom = above == above ? 1.0f : INFINITY;
    mBelowTo = below == below ? 1.0f : -INFINITY;
    mAboveGain = powf(10.0f, above);
    mBelowGain = powf(10.0f, below);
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

  // The limited G that a G of the given sign (+1 or -1) gives, where the sign alone settles
  // it; NaN where the logarithm is needed.
  static float SettledBySign(float sign, float upperLog, float lowerLog)
  {
    if (sign > 0.0f && upperLog <= 0.0f)
      return Limit(upperLog, upperLog, lowerLog);
    if (sign < 0.0f && upperLog >= 0.0f && lowerLog >= 0.0f)
      return lowerLog;
    return NAN;
  }

  // The parameters the plan was made for; NaN makes the first call plan.
  float mSlope = NAN;
  float mUpperLog = NAN;
  float mLowerLog = NAN;
  // Normal envelopes above mAboveFrom and below mBelowTo take the gains planned for them.
  float mAboveFrom = INFINITY;
  float mBelowTo = -INFINITY;
  float mAboveGain = 1.0f;
  float mBelowGain = 1.0f;
  // 10^G for a G caught by the upper or the lower limit.
  float mUpperGain = 1.0f;
  float mLowerGain = 1.0f;
};

// A ratio of 1 or more (slope >= 0), per set.
inline SignalPairMask SignalRising(SignalPair slope) { return slope >= SignalPair::All(0.0f); }

// The return of a gain: the lagging gain h moves toward the instant gain g, quickly toward
// a rising gain and slowly toward a falling one for a ratio of 1 or more (slope >= 0),
// the other way round for a ratio below 1. Both sets at once.
inline SignalPair SignalLagGain2(SignalPair h, SignalPair g, SignalPair slope, SignalPair fastCoef,
                                 SignalPair slowCoef)
{
  const SignalPairMask fast = SignalSelect(SignalRising(slope), g > h, h > g);
  return (h - g) * SignalSelect(fast, fastCoef, slowCoef) + g;
}

inline float SignalLagGain(float h, float g, float slope, float fastCoef, float slowCoef)
{
  return SignalPairFirst(SignalLagGain2(SignalPair::All(h), SignalPair::All(g), SignalPair::All(slope),
                                        SignalPair::All(fastCoef), SignalPair::All(slowCoef)));
}

// "Ave link" hands both sets the more extreme of the two lagging gains: the larger for a ratio
// of 1 or more, the smaller below 1 (as std::max and std::min of set 1, set 2 choose).
inline SignalPair SignalLinkedLagGain2(SignalPair h, SignalPair slope)
{
  const SignalPair h1 = SignalPairOfFirst(h);
  const SignalPair h2 = SignalPairOfSecond(h);
  return SignalSelect(SignalRising(slope), SignalMax(h2, h1), SignalMin(h2, h1));
}

// The final gain of a set: the larger of the instant and the lagging gain for a ratio of
// 1 or more, the smaller for a ratio below 1. Both sets at once.
inline SignalPair SignalFinalGain2(SignalPair g, SignalPair h, SignalPair slope)
{
  return SignalSelect(SignalSelect(SignalRising(slope), h > g, g > h), h, g);
}

inline float SignalFinalGain(float g, float h, float slope)
{
  return SignalPairFirst(SignalFinalGain2(SignalPair::All(g), SignalPair::All(h), SignalPair::All(slope)));
}
