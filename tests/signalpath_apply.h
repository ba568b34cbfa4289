#pragma once
// Hands one set of reference parameter values to the processor through its parameters.
#include <gtest/gtest.h>

#include <cstring>

#include "signalpath_harness.h"
#include "signalpath_reference.h"

inline void ApplySettings(SignalPlug& plug, const ReferenceSettings& s)
{
  plug.Set(kSCHPF, s.scHpf);
  plug.Set(kInputTrim, s.inputTrim);
  plug.Set(kOutputMix, s.outputMix);
  plug.Set(kOutputTrim, s.outputTrim);
  plug.Set(kSidechain, s.extSideChain ? 1 : 0);
  plug.Set(kDetector, s.rms ? 1 : 0);
  plug.Set(kAve2Rel, s.ave2Rel);
  plug.Set(kMode, s.mode);
  plug.Set(kPlugBypass, s.bypass ? 1 : 0);
  // Set 2 before set 1: in Peak Link and Ave link a set-1 value is copied into set 2.
  plug.Set(kThresh2, s.thresh[1]);
  plug.Set(kRatio2, s.ratio[1]);
  plug.Set(kMaxGain2, s.maxGain[1]);
  plug.Set(kMaxAttn2, s.maxAttn[1]);
  plug.Set(kThresh1, s.thresh[0]);
  plug.Set(kRatio1, s.ratio[0]);
  plug.Set(kMaxGain1, s.maxGain[0]);
  plug.Set(kMaxAttn1, s.maxAttn[0]);
  plug.Set(kMeterScale, s.meterScale ? 1 : 0);
  plug.Set(kSCMon, s.scMon ? 1 : 0);
  plug.Set(kOCL, s.ocl ? 1 : 0);
  plug.Set(kOCLLevel, s.oclLevel);
}

// Runs the processor and the reference side by side over the same blocks. The reference
// gets the channels that the routing of a stereo output selects: the side-chain when one
// is connected, else the main input.
struct ComparisonResult
{
  std::vector<double> plugL, plugR, refL, refR;
};

inline ComparisonResult CompareRun(float rate, SignalLayout layout, const ReferenceSettings& settings,
                                   const SignalBuffers& input, const std::vector<int>& sizes)
{
  SignalPlug plug;
  ApplySettings(plug, settings);
  plug.Prepare(rate, layout);
  ReferenceSettings refSettings = settings;
  if (layout.out == 1)
    refSettings.mode = 0;
  ReferencePath ref(rate, refSettings);

  SignalBuffers buf = input;
  const int n = buf.Frames();
  ComparisonResult result;
  result.refL.assign(static_cast<size_t>(n), 0.0);
  result.refR.assign(static_cast<size_t>(n), 0.0);
  const std::vector<double>& mainR = layout.out == 2 ? input.in[1] : input.in[0];
  const std::vector<double>& scL = layout.sideChain > 0 ? input.in[2] : input.in[0];
  const std::vector<double>& scR = layout.sideChain == 2 ? input.in[3] : layout.sideChain == 1 ? input.in[2] : mainR;
  int start = 0;
  for (size_t b = 0; start < n; ++b)
  {
    const int len = BlockLength(sizes, b, start, n);
    ProcessSpan(plug, buf, start, len);
    const size_t at = static_cast<size_t>(start);
    ref.Block(input.in[0].data() + at, mainR.data() + at, scL.data() + at, scR.data() + at,
              result.refL.data() + at, result.refR.data() + at, len, layout.out == 2);
    EXPECT_EQ(plug.mMeterGain1, ref.meterGain[0]) << "block " << b;
    EXPECT_EQ(plug.mMeterGain2, ref.meterGain[1]) << "block " << b;
    EXPECT_EQ(plug.mMeterClipL, ref.meterClip[0]) << "block " << b;
    EXPECT_EQ(plug.mMeterClipR, ref.meterClip[1]) << "block " << b;
    start += len;
  }
  result.plugL = buf.out[0];
  result.plugR = buf.out[1];
  return result;
}

// The index of the first sample where two signals differ bit for bit, or -1.
inline long FirstDifference(const std::vector<double>& a, const std::vector<double>& b)
{
  for (size_t i = 0; i < a.size(); ++i)
  {
    const bool bothNaN = std::isnan(a[i]) && std::isnan(b[i]);
    if (!bothNaN && std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
      return static_cast<long>(i);
  }
  return -1;
}
