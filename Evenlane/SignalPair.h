#pragma once

// The two detector sets side by side in two lanes, set 1 in the first; the oversampler puts the
// left and right channel there, and two such pairs side by side (a quad) where it runs two calls
// at once. Each lane takes exactly the operations of its set on its own; choices between two
// values become lane masks instead of branches, which the envelopes and gains would mispredict.
//
// Arithmetic and comparisons are written as operators; a comparison gives a mask (SignalMask),
// which SignalSelect and SignalFlipSign read. Every operation is one single-precision operation
// per lane: + - * and the square root rounded as IEEE 754 has them, comparisons false where a NaN
// takes part, and max, min, abs and the sign flip defined bit by bit below. So the two forms give
// the same bits: SSE where the processor has it, else plain floats, one per lane (also where the
// build defines EVENLANE_SCALAR_SIMD).
template <int N>
struct SignalLanes;
template <int N>
struct SignalMask;
using SignalPair = SignalLanes<2>;
using SignalQuad = SignalLanes<4>;
using SignalPairMask = SignalMask<2>;

// Both forms define, for lanes a, b, x and masks m, a, b (per lane):
//   SignalLanes<N>::All(x), ::Load(p), .Store(p)  x in every lane; N floats from or to p (any alignment)
//   a + b, a - b, a * b; a > b, a >= b, a < b, a <= b (masks)
//   SignalSelect(m, a, b)   a where m is set, else b (a and b lanes or masks)
//   SignalMax(a, b)         a where a > b, else b (so b where either is NaN, and on +0 vs -0)
//   SignalMin(a, b)         a where a < b, else b
//   SignalAbs(a)            a with the sign bit cleared; SignalSqrt(a)
//   SignalFlipSign(m, a)    a with the sign bit flipped where m is set
//   SignalPairOf(x, y), SignalPairFirst(a), SignalPairSecond(a)
//   SignalPairOfFirst(a), SignalPairOfSecond(a)   the pair of a's first (second) lane twice
//   SignalQuadLoad(low, high)                     the pairs at low and high side by side
#if !defined(EVENLANE_SCALAR_SIMD) && (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#include "SignalLanesSse.h"
constexpr bool kSignalLanesScalar = false;
#else
#include "SignalLanesScalar.h"
constexpr bool kSignalLanesScalar = true;
#endif
