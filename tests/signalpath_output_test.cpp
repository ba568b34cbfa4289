// The output stage and the meters: the clipper and its holds, the meter scale, and recovery
// from samples that are not finite.
#include <gtest/gtest.h>

#include <cmath>

#include "signalpath_harness.h"

namespace
{
constexpr double kRate = 44100.0;

// Clipper on, a steady sine whose peak is twice the ceiling: the output stays within the
// ceiling and both clip meters read above 0 while the sine lasts.
TEST(Clipper, SineOfTwiceTheCeilingStaysWithinIt)
{
  for (SignalLayout layout : {kStereo, kMono})
  {
    SignalPlug plug;
    plug.Set(kOCL, 1);
    plug.Set(kOCLLevel, -6.0);
    plug.Prepare(kRate, layout);
    const float ceiling = powf(10.0f, -6.0f / 20.0f);
    const int n = 20000;
    SignalBuffers buf(n);
    buf.in[0] = Sine(n, 2.0 * ceiling, 997.0, kRate);
    buf.in[1] = Sine(n, 2.0 * ceiling, 1503.0, kRate);
    const int block = 256;
    for (int start = 0; start + block <= n; start += block)
    {
      ProcessSpan(plug, buf, start, block);
      if (start < 2 * PathLatency(kRate))
        continue;
      ASSERT_GT(plug.mMeterClipL, 0.0f) << "block at " << start;
      if (layout.out == 2)
      {
        ASSERT_GT(plug.mMeterClipR, 0.0f) << "block at " << start;
      }
    }
    const int nOut = layout.out;
    for (int ch = 0; ch < nOut; ++ch)
      for (double v : buf.out[static_cast<size_t>(ch)])
        ASSERT_LE(std::fabs(v), static_cast<double>(ceiling));
    if (layout.out == 1)
    {
      // The right hold is not updated by the mono clipper.
      EXPECT_EQ(plug.mMeterClipR, -INFINITY);
    }
  }
}

// With the clipper off no hold runs: the clip meters read negative infinity at once after a
// reset, and again once the holds of an earlier clipped passage have run out.
TEST(Clipper, MetersReadMinusInfinityWithoutAHold)
{
  SignalPlug plug;
  plug.Prepare(kRate, kStereo);
  SignalBuffers buf(30000);
  buf.in[0] = Sine(30000, 3.0, 440.0, kRate);
  buf.in[1] = buf.in[0];
  ProcessSpan(plug, buf, 0, 64);
  EXPECT_EQ(plug.mMeterClipL, -INFINITY);
  EXPECT_EQ(plug.mMeterClipR, -INFINITY);

  plug.Set(kOCL, 1);
  ProcessSpan(plug, buf, 64, 4000);
  EXPECT_GT(plug.mMeterClipL, 0.0f);
  plug.Set(kOCL, 0);
  // The hold lasts int(44100 / 6) = 7350 samples from the last clipped sample; it is dropped at
  // the start of the first block that takes its counter below zero.
  const int holdTime = 7350;
  EXPECT_EQ(plug.mClipHoldCountL, holdTime);
  int start = 4064;
  int counted = holdTime;
  while (counted - 1000 >= 0)
  {
    ProcessSpan(plug, buf, start, 1000);
    start += 1000;
    counted -= 1000;
    ASSERT_EQ(plug.mClipHoldCountL, counted);
    ASSERT_GT(plug.mMeterClipL, 0.0f);
  }
  ProcessSpan(plug, buf, start, 1000);
  EXPECT_EQ(plug.mClipHoldCountL, 0);
  EXPECT_EQ(plug.mMeterClipL, -INFINITY);
  EXPECT_EQ(plug.mMeterClipR, -INFINITY);
}

// A non-zero double-rate sample so small that its square flushes to zero would give the clip
// ratio v / 0 = infinity: it holds nothing, and the meters stay at negative infinity.
TEST(Clipper, NearSilenceRaisesNoHold)
{
  SignalPlug plug;
  plug.Set(kOCL, 1);
  plug.Prepare(kRate, kStereo);
  SignalBuffers buf(4000);
  buf.in[0].assign(4000, 1e-21);
  buf.in[1].assign(4000, -3e-22);
  RunBlocks(plug, buf, {512});
  // The curve of such samples is 0, so the clipped output is silent.
  EXPECT_EQ(buf.out[0].back(), 0.0);
  EXPECT_EQ(plug.mClipHoldL, 0.0f);
  EXPECT_EQ(plug.mClipHoldR, 0.0f);
  EXPECT_EQ(plug.mMeterClipL, -INFINITY);
  EXPECT_EQ(plug.mMeterClipR, -INFINITY);
}

// The "1dB" scale doubles every meter value, negative infinity included.
TEST(Meters, OneDbScaleDoublesEveryValue)
{
  SignalBuffers input(20000);
  input.in[0] = SteppedNoise(20000, kRate, 51);
  input.in[1] = Sine(20000, 1.5, 300.0, kRate);
  SignalPlug plain;
  SignalPlug doubled;
  for (SignalPlug* plug : {&plain, &doubled})
  {
    plug->RestorePreset(1);
    plug->Set(kOCL, 1);
    plug->Prepare(kRate, kStereo);
  }
  plain.Set(kMeterScale, 0);
  doubled.Set(kMeterScale, 1);
  SignalBuffers a = input;
  SignalBuffers b = input;
  int infinite = 0;
  for (int start = 0; start < 20000; start += 500)
  {
    ProcessSpan(plain, a, start, 500);
    ProcessSpan(doubled, b, start, 500);
    ASSERT_EQ(doubled.mMeterGain1, plain.mMeterGain1 * 2.0f);
    ASSERT_EQ(doubled.mMeterGain2, plain.mMeterGain2 * 2.0f);
    ASSERT_EQ(doubled.mMeterClipL, plain.mMeterClipL * 2.0f);
    ASSERT_EQ(doubled.mMeterClipR, plain.mMeterClipR * 2.0f);
    infinite += std::isinf(plain.mMeterClipL);
    ASSERT_TRUE(doubled.mMeterReady.load());
  }
  EXPECT_GT(infinite, 0);
  EXPECT_EQ(plain.mMeterGain1, log10f(plain.mGain1));
}

struct BadSample
{
  const char* name;
  double value;
  bool inSideChain;
  bool rms;
};

void PrintTo(const BadSample& c, std::ostream* os) { *os << c.name; }

class BadInput : public ::testing::TestWithParam<BadSample>
{
};

// One sample of NaN, infinity or a huge value in the input or the side-chain does not leave
// the processor broken: at ratio 1 the output is again exactly the delayed input once that
// sample has passed, and under a working compressor it is finite again.
TEST_P(BadInput, PathRecoversOnceTheSampleHasPassed)
{
  const BadSample& c = GetParam();
  const int n = 30000;
  const int at = 5000;
  const int latency = PathLatency(kRate);
  for (bool compress : {false, true})
  {
    SignalPlug plug;
    if (compress)
      plug.RestorePreset(1);
    plug.Set(kDetector, c.rms ? 1 : 0);
    plug.Set(kSidechain, c.inSideChain ? 1 : 0);
    plug.Prepare(kRate, kStereoSC);
    SignalBuffers buf(n);
    for (size_t ch = 0; ch < 4; ++ch)
      buf.in[ch] = Noise(n, 0.5, 60 + static_cast<uint32_t>(ch));
    buf.in[c.inSideChain ? 2 : 0][at] = c.value;
    buf.in[c.inSideChain ? 3 : 1][at + 1] = -c.value;
    RunBlocks(plug, buf, {128});
    // Past the delays, and past the window and its next exact recomputation.
    const int clean = at + 2 + latency + 2 * 1101 + 600;
    for (size_t ch = 0; ch < 2; ++ch)
      for (int i = clean; i < n; ++i)
      {
        const double v = buf.out[ch][static_cast<size_t>(i)];
        ASSERT_TRUE(std::isfinite(v)) << (compress ? "compressing" : "ratio 1") << " sample " << i;
        if (!compress)
        {
          ASSERT_EQ(v, static_cast<double>(static_cast<float>(buf.in[ch][static_cast<size_t>(i - latency)])));
        }
      }
    EXPECT_TRUE(std::isfinite(plug.mMeterGain1));
    EXPECT_TRUE(std::isfinite(plug.mMeterGain2));
    EXPECT_TRUE(std::isfinite(plug.mEnv1));
    EXPECT_TRUE(std::isfinite(plug.mLagGain1));
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, BadInput,
                         ::testing::Values(BadSample{"NaNInInput", NAN, false, false},
                                           BadSample{"InfinityInInput", INFINITY, false, true},
                                           BadSample{"HugeInInputRMS", 1e30, false, true},
                                           BadSample{"HugeInInputAverage", 3e38, false, false},
                                           BadSample{"NaNInSideChain", NAN, true, true},
                                           BadSample{"InfinityInSideChain", -INFINITY, true, false}),
                         [](const ::testing::TestParamInfo<BadSample>& paramInfo) { return std::string(paramInfo.param.name); });
} // namespace
