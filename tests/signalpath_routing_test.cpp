// Block start: connection flags, the routing of the host's channels, and the forced
// Peak Link of a mono output.
#include <gtest/gtest.h>

#include "signalpath_harness.h"

namespace
{
// A mono output runs in Peak Link, and keeps it after the output is stereo again, until the
// Mode parameter is next set.
TEST(Routing, MonoOutputForcesPeakLinkUntilModeIsNextSet)
{
  SignalPlug plug;
  plug.Set(kMode, kModeMidSide);
  plug.Prepare(44100.0, kMono);
  SignalBuffers buf(64);
  RunBlocks(plug, buf, {64});
  EXPECT_EQ(plug.mMode, kModePeakLink);
  EXPECT_FALSE(plug.mOutput1Connected);

  plug.Connect(kStereo);
  RunBlocks(plug, buf, {32});
  EXPECT_TRUE(plug.mOutput1Connected);
  EXPECT_EQ(plug.mMode, kModePeakLink);

  plug.Set(kMode, kModeLeftRight);
  RunBlocks(plug, buf, {32});
  EXPECT_EQ(plug.mMode, kModeLeftRight);
}

// A mono output also forces the mode on a block of no frames, and writes only channel 0.
TEST(Routing, MonoOutputWritesOneChannel)
{
  SignalPlug plug;
  plug.Set(kMode, kModeAveLink);
  plug.Prepare(48000.0, kMono);
  SignalBuffers buf(700);
  ProcessSpan(plug, buf, 0, 0);
  EXPECT_EQ(plug.mMode, kModePeakLink);

  buf.in[0] = Noise(700, 0.5, 3);
  buf.in[1] = Noise(700, 0.5, 4);
  buf.out[1].assign(700, 5.0);
  RunBlocks(plug, buf, {100});
  const int latency = PathLatency(48000.0);
  for (int i = latency; i < 700; ++i)
    ASSERT_EQ(buf.out[0][static_cast<size_t>(i)],
              static_cast<double>(static_cast<float>(buf.in[0][static_cast<size_t>(i - latency)])));
  for (double v : buf.out[1])
    ASSERT_EQ(v, 5.0);
}

// The high-passed detector inputs of every frame, run frame by frame.
std::vector<std::pair<float, float>> DetectorInputs(SignalPlug& plug, const SignalBuffers& buf)
{
  std::vector<std::pair<float, float>> result;
  double out[2];
  for (size_t i = 0; i < buf.in[0].size(); ++i)
  {
    ProcessFrame(plug, buf.in[0][i], buf.in[1][i], buf.in[2][i], buf.in[3][i], out);
    result.emplace_back(plug.mSCFiltL, plug.mSCFiltR);
  }
  return result;
}

SignalBuffers FourNoises(int n)
{
  SignalBuffers buf(n);
  for (size_t c = 0; c < 4; ++c)
    buf.in[c] = Noise(n, 0.5, 20 + static_cast<uint32_t>(c));
  return buf;
}

// What the detectors hear from a stereo side-chain whose two channels both carry channel 2.
std::vector<std::pair<float, float>> HeardFromChannelTwoOnBoth(const SignalBuffers& buf, double rate)
{
  SignalBuffers mirrored = buf;
  mirrored.in[3] = mirrored.in[2];
  SignalPlug plug;
  plug.Set(kSidechain, 1);
  plug.Prepare(rate, kStereoSC);
  return DetectorInputs(plug, mirrored);
}

// "EXT SC" without a side-chain listens to the main input before the input trim: the trim
// changes the audio but not what the detectors hear.
TEST(Routing, ExternalSideChainWithoutSideChainHearsTheUntrimmedInput)
{
  const SignalBuffers buf = FourNoises(2000);
  SignalPlug plain;
  plain.Set(kSidechain, 1);
  plain.Prepare(44100.0, kStereo);
  SignalPlug trimmed;
  trimmed.Set(kSidechain, 1);
  trimmed.Set(kInputTrim, 10.0);
  trimmed.Prepare(44100.0, kStereo);
  SignalPlug internal;
  internal.Set(kInputTrim, 10.0);
  internal.Prepare(44100.0, kStereo);

  const auto heardPlain = DetectorInputs(plain, buf);
  EXPECT_EQ(DetectorInputs(trimmed, buf), heardPlain);
  EXPECT_NE(DetectorInputs(internal, buf), heardPlain);
  EXPECT_FALSE(trimmed.mInput2Connected);
}

// With only side-chain channel 2 connected both detector channels read it; channel 3's
// buffer is not read.
TEST(Routing, OnlyChannelTwoFeedsBothDetectorChannels)
{
  SignalBuffers buf = FourNoises(1500);
  SignalPlug plug;
  plug.Set(kSidechain, 1);
  plug.Prepare(48000.0, {2, 1, 2});
  const auto heard = DetectorInputs(plug, buf);
  EXPECT_TRUE(plug.mInput2Connected);
  EXPECT_FALSE(plug.mInput3Connected);
  for (const auto& pair : heard)
    ASSERT_EQ(pair.first, pair.second);
  EXPECT_EQ(HeardFromChannelTwoOnBoth(buf, 48000.0), heard);
}

// A mono output with a side-chain reads side-chain channel 2 on both detector channels.
TEST(Routing, MonoOutputWithSideChainReadsChannelTwo)
{
  SignalBuffers buf = FourNoises(1500);
  SignalPlug plug;
  plug.Set(kSidechain, 1);
  plug.Prepare(44100.0, {1, 1, 1});
  const auto heard = DetectorInputs(plug, buf);
  EXPECT_EQ(HeardFromChannelTwoOnBoth(buf, 44100.0), heard);
}
} // namespace
