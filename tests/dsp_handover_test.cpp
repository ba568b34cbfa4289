// Hand-overs between the audio thread and other threads, run on two real threads.
#include "dsp/HPLPFilter2.h"
#include "dsp/Resampler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace
{
struct Pair
{
  float mA0;
  float mB1;
};

// The coefficient pair one SetFilter call writes, read off a filter's first outputs
// for a unit step: the low-pass gives 1 - c, the high-pass c (exact for c >= 0.5).
Pair PairOf(float fs, float fc)
{
  HPLPFilter2 f;
  float lp = 0.0f, hp = 0.0f, unused = 0.0f;
  f.ResetFilter(fs, fc);
  f.Process2(1.0f, 1.0f, lp, unused, false);
  f.ResetFilter(fs, fc);
  f.Process2(1.0f, 1.0f, hp, unused, true);
  return Pair{lp, hp};
}

// Every low-pass output must come from the previous state through one whole pair;
// a mixed pair gives a value that neither pair gives.
TEST(HandOver, FilterSeesWholeCoefficientPairs)
{
  constexpr float kFs = 48000.0f;
  constexpr float kLow = 20.0f;
  constexpr float kHigh = 200.0f;
  const Pair pairs[] = {PairOf(kFs, kLow), PairOf(kFs, kHigh)};
  ASSERT_NE(pairs[0].mB1, pairs[1].mB1);

  HPLPFilter2 f;
  f.ResetFilter(kFs, kLow);
  std::atomic<bool> started{false};
  std::atomic<bool> done{false};
  std::thread ui([&] {
    started.store(true, std::memory_order_relaxed);
    for (int k = 0; !done.load(std::memory_order_relaxed); ++k)
      f.SetFilter(kFs, k % 2 == 0 ? kHigh : kLow);
  });
  while (!started.load(std::memory_order_relaxed))
    std::this_thread::yield();

  // Runs until the writer has been seen changing the pair (it may be scheduled late
  // on a loaded machine), and for at least a minimum number of calls.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool seen[2] = {false, false};
  float state = 0.0f;
  int mismatches = 0;
  long calls = 0;
  for (; calls < 1000000 || !(seen[0] && seen[1]); ++calls)
  {
    if (calls % 4096 == 0 && std::chrono::steady_clock::now() > deadline)
      break;
    // An alternating input keeps the state small, so that both coefficients matter.
    const float x = (calls % 2 == 0) ? 1.0f : -1.0f;
    float left = 0.0f, right = 0.0f;
    f.Process2(x, x, left, right, false);
    bool matched = false;
    for (int i = 0; i < 2; ++i)
    {
      const float expected = state * pairs[i].mB1 + pairs[i].mA0 * x;
      if (left == expected && right == expected)
      {
        matched = true;
        seen[i] = true;
      }
    }
    if (!matched)
      ++mismatches;
    state = left;
  }
  done.store(true, std::memory_order_relaxed);
  ui.join();

  EXPECT_EQ(mismatches, 0) << "of " << calls << " calls";
  EXPECT_TRUE(seen[0] && seen[1]) << "the pair never changed under the filter";
}

// Clears requested from another thread happen only at ClearIfRequested, between
// samples: the outputs always equal those of a twin cleared at the same points.
TEST(HandOver, ResamplerClearsOnlyBetweenSamples)
{
  constexpr unsigned kSeed = 9191u;
  SCOPED_TRACE(::testing::Message() << "seed " << kSeed);
  constexpr int kBlock = 64;
  constexpr int kRequests = 2000;

  Resampler audio;
  Resampler twin;
  std::atomic<bool> finished{false};
  std::thread ui([&] {
    for (int k = 0; k < kRequests; ++k)
    {
      audio.RequestClear();
      std::this_thread::yield();
    }
    finished.store(true, std::memory_order_release);
  });

  std::mt19937 rng(kSeed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  int clears = 0;
  bool uiDone = false;
  while (!uiDone)
  {
    uiDone = finished.load(std::memory_order_acquire);
    if (audio.ClearIfRequested())
    {
      ++clears;
      twin.ClearResampler();
    }
    for (int s = 0; s < kBlock; ++s)
    {
      const float l = dist(rng);
      const float r = dist(rng);
      float a[4], b[4], outA[2], outB[2];
      audio.Upsample2(l, r, a[0], a[1], a[2], a[3]);
      twin.Upsample2(l, r, b[0], b[1], b[2], b[3]);
      audio.Dwnsample2(a[0], a[1], a[2], a[3], outA[0], outA[1]);
      twin.Dwnsample2(b[0], b[1], b[2], b[3], outB[0], outB[1]);
      ASSERT_EQ(outA[0], outB[0]);
      ASSERT_EQ(outA[1], outB[1]);
    }
  }
  ui.join();

  EXPECT_GE(clears, 1);
  EXPECT_LE(clears, kRequests);
  // Every request has been seen by now: a last one is carried out once, then none.
  audio.RequestClear();
  EXPECT_TRUE(audio.ClearIfRequested());
  EXPECT_FALSE(audio.ClearIfRequested());
}
} // namespace
