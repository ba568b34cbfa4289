/*
 * Checks HPLPFilter2, a stereo one-pole filter whose low-pass output follows y = c·y + (1 − c)·x
 * and whose high-pass output is the input minus that state; Process2's last argument picks which
 * one. The tests read c back from the filter and compare it with exp(−2π·fc/fs). They also trace
 * step responses against c^k and confirm that SetFilter keeps the state while a reset starts from
 * zero. Finally they check that the channels never mix and that a long random stream stays within
 * 1e-5 of a double-precision recursion.
 */
#include "dsp/HPLPFilter2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr unsigned kSeed = 20240611u;

// The feedback coefficient c, read off the filter: after a reset the first
// high-pass output for a unit step is 1 - (1 - c), which is c exactly for c >= 0.5.
float FeedbackOf(float fs, float fc)
{
  HPLPFilter2 f;
  f.ResetFilter(fs, fc);
  float l = 0.0f, r = 0.0f;
  f.Process2(1.0f, 1.0f, l, r, true);
  return l;
}

struct CoefficientCase
{
  float mFs;
  float mFc;
  float mC;
};

class FilterCoefficient : public ::testing::TestWithParam<CoefficientCase>
{
};

TEST_P(FilterCoefficient, MatchesQuotedValue)
{
  const CoefficientCase k = GetParam();
  const float c = FeedbackOf(k.mFs, k.mFc);
  // The quoted value is checked at 5e-7 and the closed form at 2e-7. For example, 44100 Hz and 70
  // Hz give exp(-2π·70/44100) = exp(-0.0099733) ≈ 0.990076.
  EXPECT_NEAR(c, k.mC, 5e-7);
  EXPECT_NEAR(c, std::exp(-2.0 * M_PI * k.mFc / k.mFs), 2e-7);
}

INSTANTIATE_TEST_SUITE_P(Rates, FilterCoefficient,
                         ::testing::Values(CoefficientCase{44100.0f, 70.0f, 0.990076f},
                                           CoefficientCase{48000.0f, 20.0f, 0.997385f},
                                           CoefficientCase{44100.0f, 200.0f, 0.971907f}));

TEST(HPLPFilter2, StepResponseAfterReset)
{
  const float c = FeedbackOf(44100.0f, 70.0f);
  const float x = 0.8f;
  HPLPFilter2 low;
  HPLPFilter2 high;
  low.ResetFilter(44100.0f, 70.0f);
  high.ResetFilter(44100.0f, 70.0f);
  // After k calls of a constant input, the low-pass has covered 1 - c^k of the way to the input
  // and the high-pass holds the rest. At k = 1 with c = 0.990076, lp ≈ 0.0079 x.
  double ck = 1.0;
  for (int k = 1; k <= 200; ++k)
  {
    ck *= c;
    float lpL = 0.0f, lpR = 0.0f, hpL = 0.0f, hpR = 0.0f;
    low.Process2(x, -x, lpL, lpR, false);
    high.Process2(x, -x, hpL, hpR, true);
    SCOPED_TRACE(k);
    EXPECT_NEAR(lpL, (1.0 - ck) * x, 2e-6);
    EXPECT_NEAR(hpL, ck * x, 2e-6);
    // The right input is -x, so the right outputs must be exact negations: the two channels run
    // the same arithmetic.
    EXPECT_EQ(lpR, -lpL);
    EXPECT_EQ(hpR, -hpL);
  }
}

TEST(HPLPFilter2, NeverResetRunsAtHalf)
{
  HPLPFilter2 f;
  // A filter never reset runs with c = 0.5: 0.5·0 + 0.5·3 = 1.5, then 0.5·1.5 + 1.5 = 2.25, and so
  // on, all exact in float.
  const float expected[] = {1.5f, 2.25f, 2.625f, 2.8125f};
  for (const float e : expected)
  {
    float l = 0.0f, r = 0.0f;
    f.Process2(3.0f, 3.0f, l, r, false);
    EXPECT_EQ(l, e);
    EXPECT_EQ(r, e);
  }
}

TEST(HPLPFilter2, SetFilterKeepsState)
{
  const float x = 1.0f;
  HPLPFilter2 f;
  f.ResetFilter(44100.0f, 70.0f);
  float y = 0.0f, r = 0.0f;
  for (int k = 0; k < 50; ++k)
    f.Process2(x, x, y, r, false);
  // After 50 steps at c ≈ 0.990076 the state is about 1 − 0.607 ≈ 0.39, far from zero.
  ASSERT_GT(y, 0.3f);

  f.SetFilter(44100.0f, 200.0f);
  const double c = FeedbackOf(44100.0f, 200.0f);
  float next = 0.0f;
  f.Process2(x, x, next, r, false);
  // With the kept state of about 0.39 and the new c ≈ 0.9719, this is about 0.41, against 0.028
  // from a cleared filter.
  EXPECT_NEAR(next, c * y + (1.0 - c) * x, 1e-6);
  // A cleared filter would have given (1 - c) * x.
  EXPECT_GT(next, 0.3f);
}

TEST(HPLPFilter2, ChannelsAreIndependent)
{
  std::mt19937 rng(kSeed);
  SCOPED_TRACE(::testing::Message() << "seed " << kSeed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  HPLPFilter2 f;
  f.ResetFilter(48000.0f, 120.0f);
  for (int k = 0; k < 1000; ++k)
  {
    float l = 0.0f, r = 1.0f;
    // Alternates between low-pass and high-pass while the right input stays zero. Because r starts
    // at 1, both an unwritten output and left state leaking into the right channel would fail.
    f.Process2(dist(rng), 0.0f, l, r, k % 2 == 0);
    ASSERT_EQ(r, 0.0f) << "call " << k;
  }
}

TEST(HPLPFilter2, SwappedChannelsGiveSwappedOutputs)
{
  std::mt19937 rng(kSeed);
  SCOPED_TRACE(::testing::Message() << "seed " << kSeed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  HPLPFilter2 a;
  HPLPFilter2 b;
  a.ResetFilter(44100.0f, 90.0f);
  b.ResetFilter(44100.0f, 90.0f);
  for (int k = 0; k < 1000; ++k)
  {
    const float u = dist(rng);
    const float v = dist(rng);
    float aL = 0.0f, aR = 0.0f, bL = 0.0f, bR = 0.0f;
    a.Process2(u, v, aL, aR, true);
    // The second filter gets the channels swapped, so its outputs must be the first filter's
    // outputs swapped, bit for bit.
    b.Process2(v, u, bL, bR, true);
    ASSERT_EQ(aL, bR) << "call " << k;
    ASSERT_EQ(aR, bL) << "call " << k;
  }
}

// The low-pass against a double-precision recursion, and the high-pass as its complement.
TEST(HPLPFilter2, MatchesSlowReference)
{
  std::mt19937 rng(kSeed);
  SCOPED_TRACE(::testing::Message() << "seed " << kSeed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  const double c = FeedbackOf(48000.0f, 70.0f);
  HPLPFilter2 low;
  HPLPFilter2 high;
  low.ResetFilter(48000.0f, 70.0f);
  high.ResetFilter(48000.0f, 70.0f);
  double ref = 0.0;
  for (int k = 0; k < 20000; ++k)
  {
    const float x = dist(rng);
    // Runs the low-pass recursion in double with the c read from the filter, so only the filter's
    // float rounding is measured.
    ref = c * ref + (1.0 - c) * x;
    float lp = 0.0f, hp = 0.0f, unused = 0.0f;
    low.Process2(x, 0.0f, lp, unused, false);
    high.Process2(x, 0.0f, hp, unused, true);
    ASSERT_NEAR(lp, ref, 1e-5) << "call " << k;
    // hp is the input minus the state, so hp + lp is the input to within the last bit.
    const float larger = std::max(std::fabs(x), std::fabs(lp));
    // One unit in the last place of the larger magnitude. For 0.75 this is 2^-24 ≈ 6e-8.
    const double lastBit = std::nextafter(larger, 2.0f) - larger;
    ASSERT_LE(std::fabs((double(hp) + lp) - x), lastBit) << "call " << k;
  }
}
} // namespace
