/*
 * Each lane operation is one SSE intrinsic on a single __m128, so a pair and a quad run the same
 * instructions. A pair lives in lanes 0 and 1, and Store for N == 2 writes only those two. Masks
 * are float registers holding lane bit patterns, which and, andnot and xor combine without
 * branching.
 */
#pragma once
// The SSE form of the lane operations, included by SignalPair.h: one register holds the lanes, a
// pair in its low half. A mask lane is all ones where set, all zeros elsewhere.
#include <emmintrin.h>

template <int N>
struct SignalLanes
{
  static_assert(N == 2 || N == 4, "a register holds a pair or two");
  __m128 v;

  static SignalLanes All(float x) { return {_mm_set1_ps(x)}; }
  static SignalLanes Load(const float* p)
  {
    // loadl_epi64 reads only 8 bytes and zeroes the upper half, so a pair load never touches
    // memory past p[1].
    if constexpr (N == 2)
      return {_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))};
    else
      return {_mm_loadu_ps(p)};
  }
  void Store(float* p) const
  {
    // storel_pi writes only the low 64 bits, leaving p[2] and p[3] as they were.
    if constexpr (N == 2)
      _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
    else
      _mm_storeu_ps(p, v);
  }
};

template <int N>
struct SignalMask
{
  __m128 v;
};

template <int N>
SignalLanes<N> operator+(SignalLanes<N> a, SignalLanes<N> b) { return {_mm_add_ps(a.v, b.v)}; }
template <int N>
SignalLanes<N> operator-(SignalLanes<N> a, SignalLanes<N> b) { return {_mm_sub_ps(a.v, b.v)}; }
template <int N>
SignalLanes<N> operator*(SignalLanes<N> a, SignalLanes<N> b) { return {_mm_mul_ps(a.v, b.v)}; }

template <int N>
SignalMask<N> operator>(SignalLanes<N> a, SignalLanes<N> b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
template <int N>
SignalMask<N> operator>=(SignalLanes<N> a, SignalLanes<N> b) { return {_mm_cmpge_ps(a.v, b.v)}; }
template <int N>
SignalMask<N> operator<(SignalLanes<N> a, SignalLanes<N> b) { return {_mm_cmplt_ps(a.v, b.v)}; }
template <int N>
SignalMask<N> operator<=(SignalLanes<N> a, SignalLanes<N> b) { return {_mm_cmple_ps(a.v, b.v)}; }

template <int N, class T>
T SignalSelect(SignalMask<N> m, T a, T b) { return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))}; }

// maxps and minps return the second operand when either is NaN or both are zero, the same result
// as the scalar ternaries.
template <int N>
SignalLanes<N> SignalMax(SignalLanes<N> a, SignalLanes<N> b) { return {_mm_max_ps(a.v, b.v)}; }
template <int N>
SignalLanes<N> SignalMin(SignalLanes<N> a, SignalLanes<N> b) { return {_mm_min_ps(a.v, b.v)}; }
// -0.0f has only the sign bit set, so andnot clears that bit and keeps the rest, NaNs included.
template <int N>
SignalLanes<N> SignalAbs(SignalLanes<N> a) { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
template <int N>
SignalLanes<N> SignalSqrt(SignalLanes<N> a) { return {_mm_sqrt_ps(a.v)}; }
template <int N>
SignalLanes<N> SignalFlipSign(SignalMask<N> m, SignalLanes<N> a)
{
  // The and leaves the sign bit only in set lanes; xor flips it there and nowhere else.
  return {_mm_xor_ps(a.v, _mm_and_ps(m.v, _mm_set1_ps(-0.0f)))};
}

// The upper two lanes are zero.
inline SignalPair SignalPairOf(float x, float y) { return {_mm_setr_ps(x, y, 0.0f, 0.0f)}; }
inline float SignalPairFirst(SignalPair a) { return _mm_cvtss_f32(a.v); }
// Shuffle selector 1 moves lane 1 into lane 0, which cvtss then reads.
inline float SignalPairSecond(SignalPair a) { return _mm_cvtss_f32(_mm_shuffle_ps(a.v, a.v, 1)); }
inline SignalPair SignalPairOfFirst(SignalPair a) { return {_mm_shuffle_ps(a.v, a.v, 0)}; }
// 0x55 is lane index 1 in every two-bit field, so lane 1 fills all four lanes; selector 0 does the
// same with lane 0.
inline SignalPair SignalPairOfSecond(SignalPair a) { return {_mm_shuffle_ps(a.v, a.v, 0x55)}; }
inline SignalQuad SignalQuadLoad(const float* low, const float* high)
{
  // The pair load fills the low half; loadh_pi then replaces lanes 2 and 3 with high[0] and
  // high[1].
  return {_mm_loadh_pi(SignalPair::Load(low).v, reinterpret_cast<const __m64*>(high))};
}
