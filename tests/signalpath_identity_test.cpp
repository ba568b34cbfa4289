// The path's timing and identities: ratio 1 is a pure delay of N + 40 samples, bypass is the
// untrimmed input delayed alike, a block of no frames touches no sample, and the
// floating-point modes are switched around every block.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include "signalpath_harness.h"

namespace
{
struct IdentityCase
{
  double rate;
  std::vector<int> blocks;
};

void PrintTo(const IdentityCase& c, std::ostream* os)
{
  *os << c.rate << " Hz, blocks";
  for (int b : c.blocks)
    *os << ' ' << b;
}

class RatioOneIdentity : public ::testing::TestWithParam<IdentityCase>
{
};

// The output is the input delayed by exactly N + 40, bit for bit (after the conversion to
// single precision), and silent before that.
TEST_P(RatioOneIdentity, OutputIsInputDelayedByTheLatency)
{
  const IdentityCase& c = GetParam();
  const uint32_t seed = 99u;
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  const int n = 3 * PathLatency(c.rate) + 20000;
  SignalBuffers buf(n);
  buf.in[0] = Noise(n, 1.0, seed);
  buf.in[1] = Noise(n, 0.25, seed + 1);
  SignalPlug plug;
  plug.Prepare(c.rate, kStereo);
  RunBlocks(plug, buf, c.blocks);

  const int latency = PathLatency(c.rate);
  for (int ch = 0; ch < 2; ++ch)
  {
    const std::vector<double>& in = buf.in[static_cast<size_t>(ch)];
    const std::vector<double>& out = buf.out[static_cast<size_t>(ch)];
    for (int i = 0; i < n; ++i)
    {
      const double expected = i < latency ? 0.0 : static_cast<double>(static_cast<float>(in[static_cast<size_t>(i - latency)]));
      ASSERT_EQ(out[static_cast<size_t>(i)], expected) << "channel " << ch << " sample " << i;
    }
  }
}

std::vector<IdentityCase> IdentityCases()
{
  std::vector<IdentityCase> cases;
  for (double rate : {44100.0, 96000.0, 192000.0})
    for (const std::vector<int>& blocks : std::vector<std::vector<int>>{{1}, {7}, {512}, {512, 1, 7, 333, 2, 64}})
      cases.push_back({rate, blocks});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlocks, RatioOneIdentity, ::testing::ValuesIn(IdentityCases()));

// Bypass gives the untrimmed input N + 40 samples late, whatever the rest of the settings.
TEST(Bypass, IsTheUntrimmedInputDelayedByTheLatency)
{
  const double rate = 48000.0;
  const int n = 30000;
  SignalBuffers buf(n);
  buf.in[0] = SteppedNoise(n, rate, 5);
  buf.in[1] = SteppedNoise(n, rate, 6);
  buf.in[2] = Noise(n, 0.5, 7);
  buf.in[3] = Noise(n, 0.5, 8);
  SignalPlug plug;
  plug.RestorePreset(6); // Mid/Side, clipper on, ratios below 1
  plug.Set(kInputTrim, 12.0);
  plug.Set(kOutputTrim, -7.0);
  plug.Set(kOutputMix, 40.0);
  plug.Set(kSidechain, 1);
  plug.Set(kSCMon, 1);
  plug.Set(kPlugBypass, 1);
  plug.Prepare(rate, kStereoSC);
  RunBlocks(plug, buf, {256, 3});
  const int latency = PathLatency(rate);
  for (size_t ch = 0; ch < 2; ++ch)
    for (int i = latency; i < n; ++i)
      ASSERT_EQ(buf.out[ch][static_cast<size_t>(i)],
                static_cast<double>(static_cast<float>(buf.in[ch][static_cast<size_t>(i - latency)])))
        << "channel " << ch << " sample " << i;
}

// A block of no frames reads and writes nothing, keeps the hold counters, and still
// publishes the meters from the kept gains and holds.
TEST(EmptyBlock, TouchesNoSampleAndStillPublishesTheMeters)
{
  SignalPlug plug;
  plug.RestorePreset(1);
  plug.Set(kOCL, 1);
  plug.Set(kMeterScale, 0);
  plug.Prepare(44100.0, kStereo);
  SignalBuffers buf(4096);
  buf.in[0] = Sine(4096, 3.0, 440.0, 44100.0);
  buf.in[1] = Sine(4096, 3.0, 550.0, 44100.0);
  RunBlocks(plug, buf, {4096});
  ASSERT_GT(plug.mClipHoldL, 1.0f);
  plug.mMeterReady.store(false);
  const int countL = plug.mClipHoldCountL;
  const int countR = plug.mClipHoldCountR;

  double sentinelIn[4] = {7.0, 7.0, 7.0, 7.0};
  double sentinelOut[2] = {9.0, 9.0};
  double* in[4] = {&sentinelIn[0], &sentinelIn[1], &sentinelIn[2], &sentinelIn[3]};
  double* out[2] = {&sentinelOut[0], &sentinelOut[1]};
  plug.ProcessBlock(in, out, 0);

  EXPECT_EQ(sentinelOut[0], 9.0);
  EXPECT_EQ(sentinelOut[1], 9.0);
  EXPECT_EQ(plug.mClipHoldCountL, countL);
  EXPECT_EQ(plug.mClipHoldCountR, countR);
  EXPECT_TRUE(plug.mMeterReady.load());
  EXPECT_EQ(plug.mMeterGain1, log10f(plug.mGain1));
  EXPECT_EQ(plug.mMeterGain2, log10f(plug.mGain2));
  EXPECT_EQ(plug.mMeterClipL, log10f(plug.mClipHoldL));
  EXPECT_EQ(plug.mMeterClipR, log10f(plug.mClipHoldR));
}

// Before any frame the gains are unity: a block of no frames shows no gain and no cut.
TEST(EmptyBlock, BeforeAnyAudioLeavesTheMetersAtRest)
{
  SignalPlug plug;
  plug.Prepare(48000.0, kStereo);
  double* none[4] = {nullptr, nullptr, nullptr, nullptr};
  plug.ProcessBlock(none, none, 0);
  EXPECT_TRUE(plug.mMeterReady.load());
  EXPECT_EQ(plug.mMeterGain1, 0.0f);
  EXPECT_EQ(plug.mMeterGain2, 0.0f);
}

// Flush-to-zero is on inside the block (a subnormal input comes out as 0 where the identity
// would otherwise carry it), and both modes are off after it, whatever they were before.
TEST(FloatModes, OnForTheBlockAndOffAfterIt)
{
  SignalPlug plug;
  plug.Prepare(44100.0, kStereo);
  const int latency = PathLatency(44100.0);
  SignalBuffers buf(latency + 1);
  buf.in[0][0] = 1e-40;
  buf.in[1][0] = -3e-39;
  _mm_setcsr(_mm_getcsr() | 0x8040u);
  RunBlocks(plug, buf, {latency + 1});
  EXPECT_EQ(_mm_getcsr() & 0x8040u, 0u);
  EXPECT_EQ(buf.out[0][static_cast<size_t>(latency)], 0.0);
  EXPECT_EQ(buf.out[1][static_cast<size_t>(latency)], 0.0);
}
} // namespace
