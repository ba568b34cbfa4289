// The detectors: split by mode, rectification, the boxcar window with its exact
// recomputation, the floor and the envelopes.
#include <gtest/gtest.h>

#include "signalpath_harness.h"

namespace
{
constexpr float kAverageScale = 1.115f;

// The threshold scale of the default threshold, -15 dB: 10^((-15 - 3) / -20).
float DefaultThreshScale() { return powf(10.0f, (-15.0f + (-3.0f)) / (-20.0f)); }

// Peak Link takes the signed value of the larger magnitude into both sets.
TEST(Detector, PeakLinkTakesTheLargerMagnitudeIntoBothSets)
{
  SignalPlug plug;
  plug.Prepare(44100.0, kStereo);
  const float scale = DefaultThreshScale();
  double out[2];
  const double pairs[][2] = {{0.5, -0.1}, {0.05, -0.7}, {-0.3, 0.3}, {0.2, 0.2}, {0.0, -0.9}};
  for (int rep = 0; rep < 50; ++rep)
    for (const auto& pair : pairs)
    {
      ProcessFrame(plug, pair[0], pair[1], 0.0, 0.0, out);
      const float l = plug.mSCFiltL;
      const float r = plug.mSCFiltR;
      const float larger = std::fabs(l) > std::fabs(r) ? l : r;
      ASSERT_EQ(plug.mDet1, std::fabs(larger * scale) * kAverageScale);
      ASSERT_EQ(plug.mDet2, plug.mDet1);
    }
}

// Mid/Side with signal on the left only: the mid detector gets half of it, the side detector
// the whole of it.
TEST(Detector, MidSideWithTheLeftOnly)
{
  SignalPlug plug;
  plug.Set(kMode, kModeMidSide);
  plug.Prepare(48000.0, kStereo);
  const std::vector<double> left = Noise(3000, 0.8, 11);
  const float scale = DefaultThreshScale();
  double out[2];
  for (double x : left)
  {
    ProcessFrame(plug, x, 0.0, 0.0, 0.0, out);
    ASSERT_EQ(plug.mSCFiltR, 0.0f);
    ASSERT_EQ(plug.mDet1, std::fabs((plug.mSCFiltL * 0.5f) * scale) * kAverageScale);
    ASSERT_EQ(plug.mDet2, std::fabs(plug.mSCFiltL * scale) * kAverageScale);
    ASSERT_EQ(plug.mDet2, plug.mDet1 * 2.0f);
  }
}

// The one-pole high-pass's gain at a frequency, for a feedback coefficient c.
double HighPassGain(double c, double freq, double rate)
{
  const double w = 2.0 * 3.141592653589793 * freq / rate;
  // H = 1 - (1 - c) / (1 - c e^{-jw})
  const double re = 1.0 - c * std::cos(w);
  const double im = c * std::sin(w);
  const double den = re * re + im * im;
  const double lowRe = (1.0 - c) * re / den;
  const double lowIm = -(1.0 - c) * im / den;
  return std::hypot(1.0 - lowRe, -lowIm);
}

// A steady sine whose half-periods fill the window exactly: the Average detector settles on
// the mean of |x| x scale x 1.115, the RMS detector on the root of the mean square.
TEST(Detector, SteadyStateLevels)
{
  const double rate = 44100.0;
  const int length = 1101;
  const double freq = 50.0 * rate / (2.0 * length);
  const double peak = 0.3;
  const double c = std::exp((70.0f * -6.2831855f) / 44100.0f);
  const double amplitude = peak * HighPassGain(c, freq, rate) * DefaultThreshScale();
  for (bool rms : {false, true})
  {
    SignalPlug plug;
    plug.Set(kDetector, rms ? 1 : 0);
    plug.Prepare(rate, kStereo);
    SignalBuffers buf(44100);
    buf.in[0] = Sine(44100, peak, freq, rate);
    buf.in[1] = buf.in[0];
    RunBlocks(plug, buf, {441});
    const double expected = rms ? amplitude * amplitude / 2.0 : amplitude * 2.0 / 3.141592653589793 * kAverageScale;
    EXPECT_NEAR(plug.mMean1, expected, expected * 2e-3) << (rms ? "RMS" : "Average");
    const double level = rms ? std::sqrt(expected) : expected;
    EXPECT_NEAR(plug.mEnv1, level, level * 0.05) << (rms ? "RMS" : "Average");
  }
}

// Silence drives each mean to the floor 1e-14f, and the envelopes to the floor's level:
// 1e-14f for Average, sqrtf(1e-14f) for RMS.
TEST(Detector, SilenceFloorsTheMeansAndTheEnvelopes)
{
  for (bool rms : {false, true})
  {
    SignalPlug plug;
    plug.Set(kDetector, rms ? 1 : 0);
    plug.Prepare(44100.0, kStereo);
    SignalBuffers buf(200000);
    RunBlocks(plug, buf, {512});
    EXPECT_EQ(plug.mMean1, 1e-14f);
    EXPECT_EQ(plug.mMean2, 1e-14f);
    // The falling step (env - level) x 0.9992 + level stalls once env is within a few hundred
    // steps of the last bit above the level, so the envelope rests just above it.
    const float level = rms ? sqrtf(1e-14f) : 1e-14f;
    for (float env : {plug.mEnv1, plug.mEnv2})
    {
      EXPECT_GE(env, level) << (rms ? "RMS" : "Average");
      EXPECT_LE(env, level * 1.001f) << (rms ? "RMS" : "Average");
    }
  }
}

// After a reset the means are summed afresh on the sample with index N and then on every
// (N + 1)-th sample; between those they follow the running update. A loud burst followed by
// quiet noise leaves the running update off the exact sum, so the two are told apart.
TEST(Detector, ExactRecomputationOnSampleNThenEveryNPlusOne)
{
  const uint32_t seed = 17u;
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  SignalPlug plug;
  plug.Set(kMode, kModeLeftRight);
  plug.Prepare(44100.0, kStereo);
  const int n = plug.mWindowHalf;
  ASSERT_EQ(n, 550);
  std::vector<double> input = Noise(6 * n, 0.01, seed);
  for (int i = 0; i < 40; ++i)
    input[static_cast<size_t>(i)] = 0.9;
  int distinct = 0;
  double out[2];
  for (int k = 0; k < static_cast<int>(input.size()); ++k)
  {
    const float before = plug.mMean1;
    const float outgoing = plug.mWindowBuf[plug.mWindowPos][0];
    ProcessFrame(plug, input[static_cast<size_t>(k)], 0.0, 0.0, 0.0, out);
    float running = before + (plug.mDet1 - outgoing) * plug.mWindowInv;
    float sum = 0.0f;
    for (int i = 0; i < plug.mWindowLength; ++i)
      sum = sum + plug.mWindowBuf[i][0];
    float exact = sum * plug.mWindowInv;
    running = std::max(running, 1e-14f);
    exact = std::max(exact, 1e-14f);
    const bool recomputed = k >= n && (k - n) % (n + 1) == 0;
    ASSERT_EQ(plug.mMean1, recomputed ? exact : running) << "sample " << k;
    distinct += recomputed && exact != running;
  }
  EXPECT_GE(distinct, 3);
}
} // namespace
