/*
 * Checks FIRDelayComp2 as a pure stereo delay: after SetUpDelay(n), each Process2 call returns the
 * input of n calls earlier on both channels, with zeros for the first n calls. Parameterised tests
 * trace impulses and seeded random streams at several lengths. The other tests check that
 * SetUpDelay clears held samples whether the length stays, shrinks or grows, that
 * ClearAudioBuffers clears without changing the length, and that special float values come through
 * bit for bit.
 */
#include "dsp/FIRDelayComp2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr unsigned kSeed = 77031u;

// Compares bit patterns, because == would call NaN unequal to itself and treat -0 as equal to 0.
std::uint32_t Bits(float x)
{
  std::uint32_t b = 0;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

float Step(FIRDelayComp2& d, float inL, float inR, float& outR)
{
  float outL = 0.0f;
  d.Process2(inL, inR, outL, outR);
  return outL;
}

// Feeds nonzero ramps (1, 2, 3… on the left; -2, -3, -4… on the right) rather than random values,
// so any sample that survives a reset shows up as a nonzero output.
void FillWithNoise(FIRDelayComp2& d, int calls)
{
  float r = 0.0f;
  for (int k = 0; k < calls; ++k)
    Step(d, 1.0f + static_cast<float>(k), -2.0f - static_cast<float>(k), r);
}

// Every output is zero, for `calls` calls of silent input.
void ExpectSilence(FIRDelayComp2& d, int calls)
{
  for (int k = 0; k < calls; ++k)
  {
    // Starts at 1 so that a call which fails to write the right output is caught.
    float r = 1.0f;
    const float l = Step(d, 0.0f, 0.0f, r);
    ASSERT_EQ(l, 0.0f) << "call " << k;
    ASSERT_EQ(r, 0.0f) << "call " << k;
  }
}

class DelayLength : public ::testing::TestWithParam<int>
{
};

TEST_P(DelayLength, ImpulseLeavesExactlyLengthCallsLater)
{
  const int n = GetParam();
  // Places the impulse at the first call, a little later, and after the first n outputs have
  // passed. With n = 7 and at = 12, the left 1.0 must appear at call 19 and the right -0.5 at call
  // 20.
  for (const int at : {0, 3, n + 5})
  {
    SCOPED_TRACE(::testing::Message() << "impulse at call " << at);
    FIRDelayComp2 d;
    d.SetUpDelay(n);
    // The right channel carries its impulse one call later, with another value.
    for (int k = 0; k < at + 3 * n + 10; ++k)
    {
      float r = 0.0f;
      const float l = Step(d, k == at ? 1.0f : 0.0f, k == at + 1 ? -0.5f : 0.0f, r);
      ASSERT_EQ(l, k == at + n ? 1.0f : 0.0f) << "call " << k;
      ASSERT_EQ(r, k == at + 1 + n ? -0.5f : 0.0f) << "call " << k;
    }
  }
}

TEST_P(DelayLength, RandomStreamComesOutDelayed)
{
  const int n = GetParam();
  // Each length gets its own seed, and the trace prints it so a failure can be reproduced.
  std::mt19937 rng(kSeed + static_cast<unsigned>(n));
  SCOPED_TRACE(::testing::Message() << "seed " << kSeed + static_cast<unsigned>(n));
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  FIRDelayComp2 d;
  d.SetUpDelay(n);
  std::vector<float> inL;
  std::vector<float> inR;
  for (int k = 0; k < 4 * n + 50; ++k)
  {
    inL.push_back(dist(rng));
    inR.push_back(dist(rng));
    float r = 0.0f;
    const float l = Step(d, inL.back(), inR.back(), r);
    // The first n outputs come from the line's initial contents, which must be silence.
    const bool filled = k >= n;
    ASSERT_EQ(l, filled ? inL[static_cast<std::size_t>(k - n)] : 0.0f) << "call " << k;
    ASSERT_EQ(r, filled ? inR[static_cast<std::size_t>(k - n)] : 0.0f) << "call " << k;
  }
}

// Covers the shortest length, 1, up to 300.
INSTANTIATE_TEST_SUITE_P(Lengths, DelayLength, ::testing::Values(1, 2, 7, 40, 81, 300));

TEST(FIRDelayComp2, LengthOneReturnsPreviousSample)
{
  FIRDelayComp2 d;
  d.SetUpDelay(1);
  float previous = 0.0f;
  for (int k = 0; k < 10; ++k)
  {
    const float in = 0.25f * static_cast<float>(k + 1);
    float r = 0.0f;
    // With length 1 each output is the previous call's input, so the first call gives 0 and call k
    // gives 0.25 * k.
    EXPECT_EQ(Step(d, in, -in, r), previous);
    EXPECT_EQ(r, -previous);
    previous = in;
  }
}

TEST(FIRDelayComp2, SetUpWithSameLengthClears)
{
  FIRDelayComp2 d;
  d.SetUpDelay(40);
  FillWithNoise(d, 57);
  // Setting up the same length again must still drop the 57 held samples. The 200 silent calls
  // cover the 40-call line five times.
  d.SetUpDelay(40);
  ExpectSilence(d, 200);
}

TEST(FIRDelayComp2, ShrinkThenGrowGivesZeros)
{
  FIRDelayComp2 d;
  d.SetUpDelay(100);
  FillWithNoise(d, 150);
  // Only 3 calls are checked at length 10. Growing back to 100 must not bring back any sample
  // written before the shrink.
  d.SetUpDelay(10);
  ExpectSilence(d, 3);
  d.SetUpDelay(100);
  ExpectSilence(d, 250);
}

TEST(FIRDelayComp2, ClearKeepsLength)
{
  FIRDelayComp2 d;
  d.SetUpDelay(5);
  FillWithNoise(d, 12);
  // The impulse sent right after clearing comes out at call 5, which proves the length of 5 was
  // kept.
  d.ClearAudioBuffers();
  for (int k = 0; k < 12; ++k)
  {
    float r = 0.0f;
    const float l = Step(d, k == 0 ? 1.0f : 0.0f, 0.0f, r);
    ASSERT_EQ(l, k == 5 ? 1.0f : 0.0f) << "call " << k;
    ASSERT_EQ(r, 0.0f) << "call " << k;
  }
}

TEST(FIRDelayComp2, SpecialValuesPassUnchanged)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A quiet NaN with extra mantissa bits set. It passes unchanged only if the delay copies bits
  // rather than doing arithmetic that could change the NaN.
  std::uint32_t payloadBits = Bits(nan) | 0x1234u;
  float payloadNan = 0.0f;
  std::memcpy(&payloadNan, &payloadBits, sizeof payloadNan);
  const float values[] = {-0.0f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          nan,
                          -nan,
                          payloadNan,
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::max()};
  constexpr int kLength = 3;
  FIRDelayComp2 d;
  d.SetUpDelay(kLength);
  const int count = static_cast<int>(std::size(values));
  for (int k = 0; k < count + kLength; ++k)
  {
    const float in = k < count ? values[k] : 0.0f;
    float r = 0.0f;
    // The right channel gets the values in reverse order, so each channel carries a different
    // sequence.
    const float l = Step(d, in, k < count ? values[count - 1 - k] : 0.0f, r);
    if (k >= kLength)
    {
      // Output k holds input k - 3. For example, call 5 gives values[2] (NaN) on the left and
      // values[5] (the payload NaN) on the right.
      const int from = k - kLength;
      EXPECT_EQ(Bits(l), Bits(values[from])) << "value " << from;
      EXPECT_EQ(Bits(r), Bits(values[count - 1 - from])) << "value " << from;
    }
  }
}
} // namespace
