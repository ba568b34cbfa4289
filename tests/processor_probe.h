/*
 * Test subclass of Evenlane that overrides the host and editor hooks, recording each call in a
 * public vector. SendParameterValueFromDelegate and SetLatency record the call, then forward it to
 * Evenlane. InformHostOfParamChange and InformHostOfParamValuesChanged only record, so nothing
 * reaches a host. Tests usually call ForgetCalls after setup, so the records hold only what the
 * step under test caused. The using declarations make Evenlane's members public for the tests, and
 * ExpectDetectorStateAtRest checks the detector members a fresh processor starts with.
 */
#pragma once
// A processor that records what it tells the host and the editor side, and
// shows its members to the tests.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Evenlane.h"
#include "dsp/Resampler.h"

class EvenlaneProbe : public Evenlane
{
public:
  // Built with a default InstanceInfo; no host or editor is attached.
  EvenlaneProbe() : Evenlane(iplug::InstanceInfo()) {}

  // A host that sets a value and delivers the change.
  void HostSet(int paramIdx, double value)
  {
    // The value is set before the change is delivered, so the handler reads the new value.
    GetParam(paramIdx)->Set(value);
    // Qualified, so the change enters through IEditorDelegate's two-argument entry with source
    // kHost.
    iplug::IEditorDelegate::OnParamChange(paramIdx, iplug::kHost);
  }
  double Value(int paramIdx) const { return GetParam(paramIdx)->Value(); }
  // Only stores the rate; the processor's own members follow it at its next OnReset.
  void SetRate(double rate) { SetSampleRate(rate); }
  // Whether an oversampler clear was requested since the last call (and carries it out).
  bool TakeClearRequest() { return mOversampler->ClearIfRequested(); }
  // Leaves mValuesChangedAnnouncements as it is; only the three lists are cleared.
  void ForgetCalls()
  {
    mPushes.clear();
    mHostInformed.clear();
    mLatencyCalls.clear();
  }

  // Records the index, then forwards, so the processor behaves as it would without the probe.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override
  {
    mPushes.push_back(paramIdx);
    Evenlane::SendParameterValueFromDelegate(paramIdx, value, normalized);
  }
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override
  {
    // Not forwarded: the change is kept here and goes nowhere else.
    mHostInformed.emplace_back(paramIdx, normalizedValue);
  }
  bool InformHostOfParamValuesChanged() override
  {
    // Returns true as though a host had accepted the announcement.
    ++mValuesChangedAnnouncements;
    return true;
  }
  void SetLatency(int samples) override
  {
    // Forwarded after recording, so GetLatency still reports the value set.
    mLatencyCalls.push_back(samples);
    Evenlane::SetLatency(samples);
  }

  // One index per push, in call order, with repeats kept.
  std::vector<int> mPushes;
  // Parameter index with the normalised value sent to the host.
  std::vector<std::pair<int, double>> mHostInformed;
  std::vector<int> mLatencyCalls;
  int mValuesChangedAnnouncements = 0;

  using Evenlane::mAve2Rel;
  using Evenlane::mBypassDelay;
  using Evenlane::mClipCompDelay;
  using Evenlane::mLookaheadDelay;
  using Evenlane::mClipHoldCountL;
  using Evenlane::mClipHoldL;
  using Evenlane::mClipHoldR;
  using Evenlane::mClipHoldTime;
  using Evenlane::mDetectorRMS;
  using Evenlane::mDryGain;
  using Evenlane::mEnv1;
  using Evenlane::mEnv2;
  using Evenlane::mEnvFallCoef;
  using Evenlane::mEnvRiseCoef;
  using Evenlane::mExtSidechain;
  using Evenlane::mFs;
  using Evenlane::mInputTrim;
  using Evenlane::mInputTrimGain;
  using Evenlane::mLagGain1;
  using Evenlane::mLagGain2;
  using Evenlane::mLayoutDone;
  using Evenlane::mMaxAttn1;
  using Evenlane::mMaxAttn2;
  using Evenlane::mMaxAttnLink;
  using Evenlane::mMaxAttnLog1;
  using Evenlane::mMaxAttnLog2;
  using Evenlane::mMaxGain1;
  using Evenlane::mMaxGain2;
  using Evenlane::mMaxGainLink;
  using Evenlane::mMaxGainLog1;
  using Evenlane::mMaxGainLog2;
  using Evenlane::mMean1;
  using Evenlane::mMean2;
  using Evenlane::mMeterClipL;
  using Evenlane::mMeterClipR;
  using Evenlane::mMeterGain1;
  using Evenlane::mMeterGain2;
  using Evenlane::mMeterReady;
  using Evenlane::mMeterScale;
  using Evenlane::mMode;
  using Evenlane::mOCL;
  using Evenlane::mOCLLevel;
  using Evenlane::mOCLLevelGain;
  using Evenlane::mOCLLevelInv;
  using Evenlane::mOutputMix;
  using Evenlane::mOutputTrim;
  using Evenlane::mOutputTrimGain;
  using Evenlane::mPlugBypass;
  using Evenlane::mRatio1;
  using Evenlane::mRatio2;
  using Evenlane::mRatioLink;
  using Evenlane::mRatioSlope1;
  using Evenlane::mRatioSlope2;
  using Evenlane::mRefreshCount;
  using Evenlane::mRefreshInterval;
  using Evenlane::mRelFastBase;
  using Evenlane::mRelFastCoef;
  using Evenlane::mRelSlowBase;
  using Evenlane::mRelSlowCoef;
  using Evenlane::mSCFilter;
  using Evenlane::mSCHPFFreq;
  using Evenlane::mSCMon;
  using Evenlane::mThresh1;
  using Evenlane::mThresh2;
  using Evenlane::mThreshLink;
  using Evenlane::mThreshScale1;
  using Evenlane::mThreshScale2;
  using Evenlane::mWetGain;
  using Evenlane::mWindowBuf;
  using Evenlane::mWindowHalf;
  using Evenlane::mWindowInv;
  using Evenlane::mWindowLength;
  using Evenlane::mWindowPos;
};

// The detector state a processor starts from: window position, means, envelopes and lagging gains.
inline void ExpectDetectorStateAtRest(const EvenlaneProbe& plug)
{
  EXPECT_EQ(plug.mWindowPos, 0);
  // The resting mean is 1e-14f, not zero; the envelopes and lagging gains below rest at 1.
  EXPECT_EQ(plug.mMean1, 1e-14f);
  EXPECT_EQ(plug.mMean2, 1e-14f);
  EXPECT_EQ(plug.mEnv1, 1.0f);
  EXPECT_EQ(plug.mEnv2, 1.0f);
  EXPECT_EQ(plug.mLagGain1, 1.0f);
  EXPECT_EQ(plug.mLagGain2, 1.0f);
}
