// The gain computers, the lagging and final gains, and how the modes apply them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "SignalGain.h"
#include "signalpath_harness.h"

namespace
{
// The gain computer written out plainly: logarithm, upper limit, lower limit, power.
float PlainGain(float env, float slope, float upperLog, float lowerLog)
{
  float g = log10f(env) * slope;
  if (g > upperLog)
    g = upperLog;
  if (g < lowerLog)
    g = lowerLog;
  return powf(10.0f, g);
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0 || (a != a && b != b); }

struct GainCase
{
  float env, slope, upperLog, lowerLog, expected;
};

// Ratio 0.5 at an envelope of 10 (20 dB over 1): G = -0.5 within MaxAttn -40 dB, held at -0.3
// by MaxAttn -6 dB; ratio 1 gives 1 whatever the envelope; a quiet signal under a ratio below 1
// is capped by MaxGain, and MaxGain 0 dB allows no boost at all.
TEST(GainComputer, RatioSetsTheGainWithinMaxGainAndMaxAttn)
{
  const GainCase cases[] = {
    {10.0f, -0.5f, 1.0f, -2.0f, powf(10.0f, -0.5f)},
    {10.0f, -0.5f, 1.0f, -0.3f, powf(10.0f, -0.3f)},
    {10.0f, 0.0f, 1.0f, -2.0f, 1.0f},
    {1e-7f, 0.0f, 1.0f, -2.0f, 1.0f},
    {1234.5f, 0.0f, 0.0f, 0.0f, 1.0f},
    {0.001f, -0.5f, 0.4f, 0.0f, powf(10.0f, 0.4f)},
    {0.001f, -0.5f, 0.0f, 0.0f, 1.0f},
    {0.5f, 1.0f, 1.0f, -2.0f, powf(10.0f, log10f(0.5f))},
  };
  for (const GainCase& c : cases)
  {
    SignalGainComputer computer;
    EXPECT_EQ(computer.Gain(c.env, c.slope, c.upperLog, c.lowerLog), c.expected)
      << "env " << c.env << " slope " << c.slope << " limits " << c.upperLog << ", " << c.lowerLog;
  }
}

// The shortcuts change no bit: random and boundary envelopes, slopes and limits (limits of
// 0 dB and -0 included), through one computer whose cached powers must follow the limits.
TEST(GainComputer, MatchesThePlainFormulaBitForBit)
{
  const uint32_t seed = 2024u;
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> logEnv(-15.0f, 4.0f);
  const float envs[] = {1.0f, std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), FLT_MIN, FLT_MAX,
                        1e-14f, 0.0f, INFINITY, NAN, 1e-40f};
  const float slopes[] = {0.0f, -0.5f, 1.0f, -0.9f, 0.25f, -1e-7f, 1.2e-7f, -0.0f};
  const float uppers[] = {0.0f, -0.0f, 0.4f, 1.0f, 0.15f};
  const float lowers[] = {0.0f, -0.0f, -2.0f, -0.6f, -0.3f};
  SignalGainComputer computer;
  for (int i = 0; i < 200000; ++i)
  {
    const float env = i % 5 == 0 ? envs[static_cast<size_t>(i / 5) % 10] : powf(10.0f, logEnv(rng));
    const float slope = slopes[rng() % 8];
    const float upper = uppers[rng() % 5];
    const float lower = lowers[rng() % 5];
    const float expected = PlainGain(env, slope, upper, lower);
    const float got = computer.Gain(env, slope, upper, lower);
    ASSERT_TRUE(SameBits(got, expected)) << "env " << env << " slope " << slope << " limits " << upper << ", "
                                         << lower << ": " << got << " vs " << expected;
  }
}

// Envelopes within a few tenths of a per cent of where G meets a limit, on both sides, for
// slopes and limits that the presets use: every shortcut decides as the formula does.
TEST(GainComputer, MatchesThePlainFormulaNearTheLimits)
{
  const float slopes[] = {-0.5f, -0.9f, -0.333f, 0.25f, 1.0f, 0.05f, -0.05f, 0.667f - 1.0f, 0.1666f - 1.0f};
  const float uppers[] = {0.4f, 0.15f, 1.0f, 0.5f, 0.75f};
  const float lowers[] = {-0.6f, -2.0f, -1.0f, -0.75f, -0.5f};
  SignalGainComputer computer;
  for (float slope : slopes)
    for (float upper : uppers)
      for (float lower : lowers)
        for (float limit : {upper, lower})
        {
          const double cut = std::pow(10.0, static_cast<double>(limit) / static_cast<double>(slope));
          if (!(cut > 1e-30 && cut < 1e30))
            continue;
          for (int step = -4000; step <= 4000; ++step)
          {
            const float env = static_cast<float>(cut * (1.0 + step * 1e-6));
            const float expected = PlainGain(env, slope, upper, lower);
            const float got = computer.Gain(env, slope, upper, lower);
            ASSERT_TRUE(SameBits(got, expected))
              << "env " << env << " slope " << slope << " limits " << upper << ", " << lower;
          }
        }
}

// The lagging gain follows a rising gain with the fast coefficient and a falling one with the
// slow coefficient for ratios of 1 or more, the other way round below 1.
TEST(LagGain, CoefficientBySlopeAndDirection)
{
  const float fast = 0.5f;
  const float slow = 0.9f;
  EXPECT_EQ(SignalLagGain(1.0f, 2.0f, 0.0f, fast, slow), (1.0f - 2.0f) * fast + 2.0f);
  EXPECT_EQ(SignalLagGain(2.0f, 1.0f, 0.0f, fast, slow), (2.0f - 1.0f) * slow + 1.0f);
  EXPECT_EQ(SignalLagGain(2.0f, 1.0f, -0.5f, fast, slow), (2.0f - 1.0f) * fast + 1.0f);
  EXPECT_EQ(SignalLagGain(1.0f, 2.0f, -0.5f, fast, slow), (1.0f - 2.0f) * slow + 2.0f);
  EXPECT_EQ(SignalFinalGain(0.5f, 0.7f, 0.0f), 0.7f);
  EXPECT_EQ(SignalFinalGain(0.9f, 0.7f, 0.0f), 0.9f);
  EXPECT_EQ(SignalFinalGain(0.9f, 0.7f, -0.5f), 0.7f);
  EXPECT_EQ(SignalFinalGain(0.5f, 0.7f, -0.5f), 0.5f);
}

// "Ave link" with ratios below 1: each set's final gain is the smaller of its own instant gain
// and the smaller of the two lagging gains.
TEST(Modes, AveLinkBelowOneTakesTheSmallestGain)
{
  SignalPlug plug;
  plug.RestorePreset(1); // "UpComp": Ave link, ratio 0.5
  plug.Prepare(48000.0, kStereo);
  const std::vector<double> left = SteppedNoise(30000, 48000.0, 31);
  const std::vector<double> right = SteppedNoise(30000, 48000.0, 32);
  const float slope = 0.5f - 1.0f;
  const float upper = 8.0f / 20.0f;
  int linked = 0;
  double out[2];
  for (size_t i = 0; i < left.size(); ++i)
  {
    ProcessFrame(plug, left[i], right[i] * 0.1, 0.0, 0.0, out);
    const float smallerLag = std::min(plug.mLagGain1, plug.mLagGain2);
    const float g1 = PlainGain(plug.mEnv1, slope, upper, 0.0f);
    const float g2 = PlainGain(plug.mEnv2, slope, upper, 0.0f);
    ASSERT_EQ(plug.mGain1, std::min(g1, smallerLag)) << "sample " << i;
    ASSERT_EQ(plug.mGain2, std::min(g2, smallerLag)) << "sample " << i;
    linked += plug.mGain1 == plug.mGain2 && g1 != g2;
  }
  EXPECT_GT(linked, 1000);
}

// Runs a stereo signal through a plug-in that the settings prepare and returns the output.
SignalBuffers Render(const std::function<void(SignalPlug&)>& settings, const SignalBuffers& input)
{
  SignalPlug plug;
  settings(plug);
  plug.Prepare(44100.0, kStereo);
  SignalBuffers buf = input;
  RunBlocks(plug, buf, {500, 12});
  return buf;
}

SignalBuffers StereoInput(bool identical)
{
  const int n = 40000;
  SignalBuffers buf(n);
  buf.in[0] = SteppedNoise(n, 44100.0, 41);
  buf.in[1] = identical ? buf.in[0] : SteppedNoise(n, 44100.0, 42);
  return buf;
}

void SetSet1(SignalPlug& plug)
{
  plug.Set(kThresh1, -25.0);
  plug.Set(kRatio1, 0.4);
  plug.Set(kMaxGain1, 12.0);
  plug.Set(kMaxAttn1, -20.0);
}

void SetSet2(SignalPlug& plug)
{
  plug.Set(kThresh2, -3.0);
  plug.Set(kRatio2, 1.8);
  plug.Set(kMaxGain2, 2.0);
  plug.Set(kMaxAttn2, -35.0);
}

// In Peak Link set 2 is computed but never applied: the output does not depend on it.
TEST(Modes, PeakLinkOutputIgnoresSetTwo)
{
  const SignalBuffers input = StereoInput(false);
  const SignalBuffers base = Render([](SignalPlug& p) { SetSet1(p); }, input);
  const SignalBuffers other = Render(
    [](SignalPlug& p) {
      SetSet1(p);
      SetSet2(p);
    },
    input);
  EXPECT_EQ(other.out, base.out);
  EXPECT_NE(base.out[0], Render([](SignalPlug&) {}, input).out[0]);
}

// Mid/Side with identical channels: the side is 0, so both outputs are the mid whatever set 2.
TEST(Modes, MidSideWithIdenticalChannelsIgnoresSetTwo)
{
  const SignalBuffers input = StereoInput(true);
  const auto midSide = [](SignalPlug& p) {
    p.Set(kMode, kModeMidSide);
    SetSet1(p);
  };
  const SignalBuffers base = Render(midSide, input);
  const SignalBuffers other = Render(
    [&](SignalPlug& p) {
      midSide(p);
      SetSet2(p);
    },
    input);
  EXPECT_EQ(other.out, base.out);
  EXPECT_EQ(base.out[0], base.out[1]);
}

// Output Mix 0 %: the delayed, trimmed input times the output trim, whatever the gains do.
TEST(Mix, ZeroPercentIsTheDryInputTrimmed)
{
  const SignalBuffers input = StereoInput(false);
  const SignalBuffers out = Render(
    [](SignalPlug& p) {
      p.RestorePreset(1);
      p.Set(kOutputMix, 0.0);
      p.Set(kInputTrim, 4.0);
      p.Set(kOutputTrim, -3.0);
    },
    input);
  const float inTrim = powf(10.0f, 4.0f / 20.0f);
  const float outTrim = powf(10.0f, -3.0f / 20.0f);
  const int latency = PathLatency(44100.0);
  for (size_t ch = 0; ch < 2; ++ch)
    for (int i = latency; i < input.Frames(); ++i)
    {
      const float dry = static_cast<float>(input.in[ch][static_cast<size_t>(i - latency)]) * inTrim;
      ASSERT_EQ(out.out[ch][static_cast<size_t>(i)], static_cast<double>(dry * outTrim)) << "sample " << i;
    }
}
} // namespace
