// The processor against the literal reference model, bit for bit, over settings that
// reach every branch of the signal path.
#include <gtest/gtest.h>

#include "signalpath_apply.h"

namespace
{
// One parameterised run: the rate, the host layout, and the settings both sides are run with.
struct Case
{
  const char* name;
  float rate;
  SignalLayout layout;
  ReferenceSettings settings;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Both channels share every setting, so the two gain computers differ only in what their detectors
// hear.
ReferenceSettings Linked(int mode, bool rms, float thresh, float ratio, float maxGain, float maxAttn)
{
  ReferenceSettings s;
  s.mode = mode;
  s.rms = rms;
  s.thresh[0] = s.thresh[1] = thresh;
  s.ratio[0] = s.ratio[1] = ratio;
  s.maxGain[0] = s.maxGain[1] = maxGain;
  s.maxAttn[0] = s.maxAttn[1] = maxAttn;
  return s;
}

ReferenceSettings Independent(int mode, bool rms)
{
  ReferenceSettings s = Linked(mode, rms, -20.0f, 0.4f, 12.0f, -30.0f);
  s.thresh[1] = -8.0f;
  s.ratio[1] = 1.6f;
  s.maxGain[1] = 4.0f;
  s.maxAttn[1] = -10.0f;
  return s;
}

ReferenceSettings With(ReferenceSettings s, void (*change)(ReferenceSettings&))
{
  change(s);
  return s;
}

std::vector<Case> Cases()
{
  // The rates cover all three window sizes: 550 at 44100 and 48000 Hz, 1100 at 96000 Hz and 2200
  // at 192000 Hz.
  return {
    {"UpCompAveLink", 48000.0f, kStereo, Linked(1, false, -12.0f, 0.5f, 8.0f, 0.0f)},
    {"DownCompPeakLinkRMS", 44100.0f, kStereo, Linked(0, true, -16.0f, 0.5f, 0.0f, -20.0f)},
    {"ExpanderLeftRight", 96000.0f, kStereo, Linked(2, true, -20.0f, 1.25f, 10.0f, 0.0f)},
    {"IndependentLeftRight", 44100.0f, kStereo, Independent(2, false)},
    {"IndependentMidSide", 48000.0f, kStereo, Independent(3, true)},
    {"MidSideClipper", 48000.0f, kStereo,
     With(Independent(3, true), [](ReferenceSettings& s) {
       s.ocl = true;
       s.oclLevel = -3.0f;
       s.outputTrim = 6.0f;
     })},
    {"ParallelMixTrims", 44100.0f, kStereo,
     With(Linked(0, true, -14.0f, 0.1f, 20.0f, -30.0f), [](ReferenceSettings& s) {
       s.inputTrim = 3.0f;
       s.outputMix = 70.0f;
       s.outputTrim = 3.0f;
       s.ave2Rel = 1.0f;
       s.ocl = true;
     })},
    {"ExternalSideChain", 48000.0f, kStereoSC,
     With(Linked(1, false, -24.0f, 0.667f, 12.0f, -15.0f), [](ReferenceSettings& s) {
       s.extSideChain = true;
       s.scHpf = 200.0f;
       s.inputTrim = -6.0f;
     })},
    {"MonoClipper", 44100.0f, kMono,
     With(Linked(0, false, -30.0f, 2.0f, 0.0f, -40.0f), [](ReferenceSettings& s) {
       s.ocl = true;
       s.oclLevel = -6.0f;
       s.outputTrim = 10.0f;
       s.meterScale = true;
     })},
    {"SideChainMonitor", 48000.0f, kStereo,
     With(Linked(1, false, -12.0f, 0.5f, 8.0f, 0.0f), [](ReferenceSettings& s) { s.scMon = true; })},
    {"Highest tier", 192000.0f, kStereo, Linked(1, true, -10.0f, 0.25f, 10.0f, -20.0f)},
  };
}

class ReferenceComparison : public ::testing::TestWithParam<Case>
{
};

TEST_P(ReferenceComparison, OutputAndMetersMatchBitForBit)
{
  const Case& c = GetParam();
  const uint32_t seed = 1234u;
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  // This gives 1.5 seconds of input, for example 72000 samples at 48000 Hz, which spans many
  // windows.
  const int n = static_cast<int>(c.rate * 1.5f);
  SignalBuffers input(n);
  // All four inputs are filled, even for layouts with no side-chain, each from its own seed.
  for (int ch = 0; ch < 4; ++ch)
    input.in[static_cast<size_t>(ch)] = SteppedNoise(n, c.rate, seed + static_cast<uint32_t>(ch));
  const ComparisonResult r = CompareRun(c.rate, c.layout, c.settings, input, {512, 1, 7, 300, 64});
  EXPECT_EQ(FirstDifference(r.plugL, r.refL), -1);
  if (c.layout.out == 2)
  {
    EXPECT_EQ(FirstDifference(r.plugR, r.refR), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, ReferenceComparison, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& paramInfo) {
                           std::string name = paramInfo.param.name;
                           // Spaces are stripped because gtest test names may not contain them, so
                           // "Highest tier" becomes "Highesttier".
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

// Changes between blocks act from the next sample on, in processor and model alike.
TEST(ReferenceComparison, ParameterChangesBetweenBlocks)
{
  const float rate = 48000.0f;
  const int n = 48000;
  SignalBuffers input(n);
  input.in[0] = SteppedNoise(n, rate, 7);
  input.in[1] = SteppedNoise(n, rate, 8);
  SignalPlug plug;
  // Ratio 0 starts at 0.4, so the first change below sets it to 1.5.
  ReferenceSettings s = Independent(2, false);
  ApplySettings(plug, s);
  plug.Prepare(rate, kStereo);
  ReferencePath ref(rate, s);
  SignalBuffers buf = input;
  std::vector<double> refL(n), refR(n);
  const int block = 480;
  // 48000 samples in blocks of 480 makes exactly 100 blocks, with none partial.
  for (int start = 0, b = 0; start < n; start += block, ++b)
  {
    // Blocks 5, 15, 25 and so on change settings. The ratio crosses 1 each time, the mode swaps
    // between 2 and 3, the detector flips, and the trim becomes b % 7 − 3 dB: 2 dB at block 5, −2
    // dB at 15 and 1 dB at 25.
    if (b % 10 == 5)
    {
      s.ratio[0] = s.ratio[0] < 1.0f ? 1.5f : 0.3f;
      s.mode = s.mode == 2 ? 3 : 2;
      s.rms = !s.rms;
      s.inputTrim = static_cast<float>(b % 7) - 3.0f;
      plug.Set(kMode, s.mode);
      plug.Set(kRatio1, s.ratio[0]);
      plug.Set(kDetector, s.rms ? 1 : 0);
      plug.Set(kInputTrim, s.inputTrim);
      ref.s = s;
    }
    ProcessSpan(plug, buf, start, block);
    // The main input is passed again as the side-chain. With extSideChain false, the model ignores
    // it.
    ref.Block(input.in[0].data() + start, input.in[1].data() + start, input.in[0].data() + start,
              input.in[1].data() + start, refL.data() + start, refR.data() + start, block, true);
  }
  EXPECT_EQ(FirstDifference(buf.out[0], refL), -1);
  EXPECT_EQ(FirstDifference(buf.out[1], refR), -1);
}
} // namespace
