#pragma once
#include <cfloat>
#include <cmath>

#include "SignalPair.h"

// The output clipper's pieces, applied at twice the sample rate.

// The saturation curve sign(v) x sqrt(tanh(v^2)); C(-0) is +0.
inline float SignalClipCurve(float v)
{
  const float s = sqrtf(tanhf(v * v));
  // -s is s with the sign bit flipped; flipping it by a mask instead of a branch, since the
  // signs of audio samples are as good as random and the branch would mispredict half the time.
  const SignalPair zero = SignalPair::All(0.0f);
  return SignalPairFirst(SignalFlipSign(SignalPairOf(v, 0.0f) < zero, SignalPairOf(s, 0.0f)));
}

// Clamps to [-1, 1] as |u + 0.5| - |u - 0.5| with u = y / 2.
inline float SignalClampUnit(float y)
{
  const float u = y * 0.5f;
  return fabsf(u + 0.5f) - fabsf(u - 0.5f);
}

// Raises a channel's held reduction to the ratio |v / C(v)| and restarts its hold.
// A ratio that is not finite holds nothing: 0 / 0 for a silent sample, and v / 0 for a
// sample so small that its square flushes to zero, which would otherwise read as full
// reduction on near-silence.
inline void SignalUpdateClipHold(float v, float clipped, float& hold, int& count, int holdTime)
{
  const float ratio = fabsf(v / clipped);
  if (ratio > hold && ratio <= FLT_MAX)
  {
    hold = ratio;
    count = holdTime;
  }
}
