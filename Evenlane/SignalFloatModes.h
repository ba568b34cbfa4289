#pragma once

// Flush-to-zero for the audio thread: subnormal results, and subnormal operands too, count as
// zero during a block. Only SetFlushToZero differs between processors.
#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <xmmintrin.h>

namespace SignalFloatModes
{
// The SSE control and status word has a flag for results (flush-to-zero) and one for operands
// (denormals-are-zero). Each flag is changed by its own read-modify-write, so every other bit of
// the word (rounding, exception masks) stays as it was.
constexpr unsigned kFlushToZero = 0x8000u;
constexpr unsigned kDenormalsAreZero = 0x0040u;

inline void SetFlag(unsigned flag, bool on)
{
  const unsigned word = _mm_getcsr();
  _mm_setcsr(on ? (word | flag) : (word & ~flag));
}

// Flush-to-zero first, then denormals-are-zero, on as off.
inline void SetFlushToZero(bool on)
{
  SetFlag(kFlushToZero, on);
  SetFlag(kDenormalsAreZero, on);
}
} // namespace SignalFloatModes
#elif defined(__aarch64__)
#include <cstdint>

namespace SignalFloatModes
{
// The FZ bit of the floating-point control register covers results and operands alike; every
// other bit of the register stays as it was.
inline void SetFlushToZero(bool on)
{
  constexpr std::uint64_t kFlushToZero = std::uint64_t{1} << 24;
  std::uint64_t word;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(word));
  word = on ? (word | kFlushToZero) : (word & ~kFlushToZero);
  __asm__ __volatile__("msr fpcr, %0" : : "r"(word));
}
} // namespace SignalFloatModes
#else
#error "no flush-to-zero switch for this processor: add one to SignalFloatModes.h"
#endif

namespace SignalFloatModes
{
// Block start: on.
inline void BeginBlock() { SetFlushToZero(true); }

// Block end: off, whatever it was before the block.
inline void EndBlock() { SetFlushToZero(false); }
} // namespace SignalFloatModes
