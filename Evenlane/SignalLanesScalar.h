/*
 * Each operation is a plain loop over the N floats of a lane array, so lane i of a result depends
 * only on lane i of the operands. Comparisons fill a bool per lane, which SignalSelect and
 * SignalFlipSign read back. The pair and quad helpers at the end rely on the SignalPair and
 * SignalQuad aliases that SignalPair.h declares before it includes this file.
 */
#pragma once
// The portable form of the lane operations, included by SignalPair.h: a float per lane, each
// taking the one single-precision operation that the SSE form applies to its lane.
#include <cmath>

template <int N>
struct SignalLanes
{
  float lane[N];

  static SignalLanes All(float x)
  {
    // r starts uninitialised; the loop writes every lane before r is returned.
    SignalLanes r;
    for (float& l : r.lane)
      l = x;
    return r;
  }
  static SignalLanes Load(const float* p)
  {
    // Reads exactly N floats from p, one by one, so p needs no alignment.
    SignalLanes r;
    for (int i = 0; i < N; ++i)
      r.lane[i] = p[i];
    return r;
  }
  void Store(float* p) const
  {
    for (int i = 0; i < N; ++i)
      p[i] = lane[i];
  }
};

template <int N>
struct SignalMask
{
  // True where the comparison held; any comparison with a NaN operand is false, so that lane is
  // false.
  bool lane[N];
};

// Result's lane i is op(a's lane i, b's lane i); op(a's lane i) for one operand.
template <class Result, int N, class Op>
Result SignalLaneWise(SignalLanes<N> a, SignalLanes<N> b, Op op)
{
  // Result is either SignalLanes or SignalMask: the lambda's float or bool result goes into the
  // matching lane array, which lets one loop serve arithmetic and comparisons alike.
  Result r;
  for (int i = 0; i < N; ++i)
    r.lane[i] = op(a.lane[i], b.lane[i]);
  return r;
}
template <int N, class Op>
SignalLanes<N> SignalLaneWise(SignalLanes<N> a, Op op)
{
  SignalLanes<N> r;
  for (int i = 0; i < N; ++i)
    r.lane[i] = op(a.lane[i]);
  return r;
}

template <int N>
SignalLanes<N> operator+(SignalLanes<N> a, SignalLanes<N> b)
{
  return SignalLaneWise<SignalLanes<N>>(a, b, [](float x, float y) { return x + y; });
}
template <int N>
SignalLanes<N> operator-(SignalLanes<N> a, SignalLanes<N> b)
{
  return SignalLaneWise<SignalLanes<N>>(a, b, [](float x, float y) { return x - y; });
}
template <int N>
SignalLanes<N> operator*(SignalLanes<N> a, SignalLanes<N> b)
{
  return SignalLaneWise<SignalLanes<N>>(a, b, [](float x, float y) { return x * y; });
}

template <int N>
SignalMask<N> operator>(SignalLanes<N> a, SignalLanes<N> b)
{
  return SignalLaneWise<SignalMask<N>>(a, b, [](float x, float y) { return x > y; });
}
template <int N>
SignalMask<N> operator>=(SignalLanes<N> a, SignalLanes<N> b)
{
  return SignalLaneWise<SignalMask<N>>(a, b, [](float x, float y) { return x >= y; });
}
template <int N>
SignalMask<N> operator<(SignalLanes<N> a, SignalLanes<N> b)
{
  return SignalLaneWise<SignalMask<N>>(a, b, [](float x, float y) { return x < y; });
}
template <int N>
SignalMask<N> operator<=(SignalLanes<N> a, SignalLanes<N> b)
{
  return SignalLaneWise<SignalMask<N>>(a, b, [](float x, float y) { return x <= y; });
}

template <int N, class T>
T SignalSelect(SignalMask<N> m, T a, T b)
{
  T r;
  for (int i = 0; i < N; ++i)
    r.lane[i] = m.lane[i] ? a.lane[i] : b.lane[i];
  return r;
}

template <int N>
SignalLanes<N> SignalMax(SignalLanes<N> a, SignalLanes<N> b)
{
  // x > y is false when either value is NaN or on +0 against -0, so the second operand wins:
  // SignalMax(NaN, 1) gives 1, and SignalMax(+0, -0) gives -0.
  return SignalLaneWise<SignalLanes<N>>(a, b, [](float x, float y) { return x > y ? x : y; });
}
template <int N>
SignalLanes<N> SignalMin(SignalLanes<N> a, SignalLanes<N> b)
{
  // By the same rule SignalMin(1, NaN) gives NaN, since 1 < NaN is false.
  return SignalLaneWise<SignalLanes<N>>(a, b, [](float x, float y) { return x < y ? x : y; });
}
template <int N>
SignalLanes<N> SignalAbs(SignalLanes<N> a)
{
  return SignalLaneWise(a, [](float x) { return std::fabs(x); });
}
template <int N>
SignalLanes<N> SignalSqrt(SignalLanes<N> a)
{
  return SignalLaneWise(a, [](float x) { return std::sqrt(x); });
}
template <int N>
SignalLanes<N> SignalFlipSign(SignalMask<N> m, SignalLanes<N> a)
{
  SignalLanes<N> r;
  // Negation flips only the sign bit, so 0 becomes -0 and a NaN keeps its payload with the sign
  // flipped.
  for (int i = 0; i < N; ++i)
    r.lane[i] = m.lane[i] ? -a.lane[i] : a.lane[i];
  return r;
}

inline SignalPair SignalPairOf(float x, float y) { return {{x, y}}; }
inline float SignalPairFirst(SignalPair a) { return a.lane[0]; }
inline float SignalPairSecond(SignalPair a) { return a.lane[1]; }
// The first lane copied into both lanes; SignalPairOfSecond does the same with the second lane.
inline SignalPair SignalPairOfFirst(SignalPair a) { return {{a.lane[0], a.lane[0]}}; }
inline SignalPair SignalPairOfSecond(SignalPair a) { return {{a.lane[1], a.lane[1]}}; }
// Lanes 0 and 1 come from low, lanes 2 and 3 from high; the two pointers need not be adjacent.
inline SignalQuad SignalQuadLoad(const float* low, const float* high) { return {{low[0], low[1], high[0], high[1]}}; }
