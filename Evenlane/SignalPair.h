#pragma once
#include <emmintrin.h>

// The two detector sets side by side in the two low lanes of one register, set 1 in lane 0.
// Each lane takes exactly the operations of its set on its own; choices between two values
// become lane masks instead of branches, which the envelopes and gains would mispredict.
using SignalPair = __m128;

inline SignalPair SignalPairOf(float set1, float set2) { return _mm_setr_ps(set1, set2, 0.0f, 0.0f); }
inline SignalPair SignalPairLoad(const float* p)
{
  return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
inline void SignalPairStore(float* p, SignalPair v) { _mm_storel_pi(reinterpret_cast<__m64*>(p), v); }
inline float SignalPairFirst(SignalPair v) { return _mm_cvtss_f32(v); }
inline float SignalPairSecond(SignalPair v) { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, 1)); }

// Per lane: where the mask is set, a; elsewhere b.
inline SignalPair SignalPairSelect(SignalPair mask, SignalPair a, SignalPair b)
{
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
