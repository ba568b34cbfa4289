#pragma once
#include <xmmintrin.h>

// Flush-to-zero and denormals-are-zero for the audio thread, switched through the
// SSE control and status word. Each flag is changed by its own read-modify-write,
// so every other bit of the word (rounding, exception masks) stays as it was.
namespace SignalFloatModes
{
constexpr unsigned kFlushToZero = 0x8000u;
constexpr unsigned kDenormalsAreZero = 0x0040u;

inline void SetFlag(unsigned flag, bool on)
{
  const unsigned word = _mm_getcsr();
  _mm_setcsr(on ? (word | flag) : (word & ~flag));
}

// Block start: flush-to-zero first, then denormals-are-zero.
inline void BeginBlock()
{
  SetFlag(kFlushToZero, true);
  SetFlag(kDenormalsAreZero, true);
}

// Block end: both cleared, in the same order, whatever they were before the block.
inline void EndBlock()
{
  SetFlag(kFlushToZero, false);
  SetFlag(kDenormalsAreZero, false);
}
} // namespace SignalFloatModes
