/*
 * Tests how a parameter change reaches the processor's members. Some members are plain copies of
 * parameters; others are gains, slopes and coefficients derived from them in single precision. The
 * tests also cover the coupling between the two parameter sets. Set 2 follows set 1 when that
 * pair's link switch is on or the mode is one of the two linked modes. Copies are written back
 * into the set-2 parameters and reported to the host, while a restored state defers the report to
 * one announcement. The probe records host notifications, index pushes and oversampler clear
 * requests, and each test starts from a replayed instance with those records emptied.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dsp/HPLPFilter2.h"
#include "processor_probe.h"

namespace
{
// A processor after the framework's initial replay of all parameters.
std::unique_ptr<EvenlaneProbe> Initialised()
{
  auto plug = std::make_unique<EvenlaneProbe>();
  // Replays every parameter as the framework does at start.
  plug->OnParamReset(iplug::kReset);
  // Drops the replay's notifications and pushes so each test's records begin empty.
  plug->ForgetCalls();
  plug->TakeClearRequest(); // the replay of "OCL" asked for one

  return plug;
}

// Builds the expected push record: every index from 0 to kNumParams − 1, repeated; with 25
// parameters AllIndices(2) has 50 entries. One repetition stands for one handled change, nested
// ones included.
std::vector<int> AllIndices(int times)
{
  std::vector<int> order;
  for (int t = 0; t < times; ++t)
    for (int i = 0; i < kNumParams; ++i)
      order.push_back(i);
  return order;
}

// Keeps only the parameter index of each host notification, in the order they were sent.
std::vector<int> InformedIndices(const EvenlaneProbe& plug)
{
  std::vector<int> indices;
  for (const auto& entry : plug.mHostInformed)
    indices.push_back(entry.first);
  return indices;
}
} // namespace

TEST(ProcessorParamChange, ConstructorCopiesThenTheFirstReplayDerives)
{
  EvenlaneProbe plug;
  // The parameter copies hold the defaults before any replay.
  const struct
  {
    // A reference, so each check reads the live member rather than a snapshot.
    const RelaxedAtomic<float>& member;
    float value;
  } copies[] = {{plug.mThresh1, -15.0f},   {plug.mThresh2, -15.0f}, {plug.mRatio1, 1.0f},
                {plug.mRatio2, 1.0f},      {plug.mMaxGain1, 20.0f}, {plug.mMaxGain2, 20.0f},
                {plug.mMaxAttn1, -40.0f},  {plug.mMaxAttn2, -40.0f}, {plug.mSCHPFFreq, 70.0f},
                {plug.mInputTrim, 0.0f},   {plug.mOutputTrim, 0.0f}, {plug.mOutputMix, 100.0f},
                {plug.mAve2Rel, 5.0f},     {plug.mOCLLevel, -0.1f}};
  for (const auto& c : copies)
    EXPECT_EQ(float(c.member), c.value);
  for (const RelaxedAtomic<bool>* flag :
       {&plug.mPlugBypass, &plug.mExtSidechain, &plug.mThreshLink, &plug.mRatioLink, &plug.mMaxGainLink,
        &plug.mMaxAttnLink, &plug.mSCMon, &plug.mOCL, &plug.mDetectorRMS, &plug.mMeterScale})
    EXPECT_FALSE(*flag);
  EXPECT_EQ(plug.mMode, kModePeakLink);
  ExpectDetectorStateAtRest(plug);

  // The replay before the first reset divides by the start rate, the default 44100.
  plug.OnParamReset(iplug::kReset);
  // The threshold scale is 10^((T − 3)/−20): with T = −15 the exponent is 0.9, giving about 7.94.
  const float scale = powf(10.0f, (-15.0f + (-3.0f)) / (-20.0f));
  EXPECT_EQ(float(plug.mThreshScale1), scale);
  EXPECT_EQ(float(plug.mThreshScale2), scale);
  // Ratio 1 gives a slope of 0; both max-gain and max-attenuation logs are the dB value over 20,
  // so 20 dB gives 1 and −40 dB gives −2.
  EXPECT_EQ(float(plug.mRatioSlope1), 0.0f);
  EXPECT_EQ(float(plug.mRatioSlope2), 0.0f);
  EXPECT_EQ(float(plug.mMaxGainLog1), 1.0f);
  EXPECT_EQ(float(plug.mMaxGainLog2), 1.0f);
  EXPECT_EQ(float(plug.mMaxAttnLog1), -2.0f);
  EXPECT_EQ(float(plug.mMaxAttnLog2), -2.0f);
  EXPECT_EQ(float(plug.mInputTrimGain), 1.0f);
  EXPECT_EQ(float(plug.mOutputTrimGain), 1.0f);
  // Full mix: all wet, no dry.
  EXPECT_EQ(float(plug.mWetGain), 1.0f);
  EXPECT_EQ(float(plug.mDryGain), 0.0f);
  // At the default release of 5 the base coefficients are raised to 1/5, and at the start rate the
  // rate factor 44100/44100 leaves them as they are.
  EXPECT_EQ(float(plug.mRelFastCoef), powf(0.993f, 0.2f));
  EXPECT_EQ(float(plug.mRelSlowCoef), powf(0.9993f, 0.2f));
  // −0.1 dB is a gain of about 0.98855; the inverse, about 1.01158, undoes it.
  const float oclGain = powf(10.0f, -0.1f / 20.0f);
  EXPECT_EQ(float(plug.mOCLLevelGain), oclGain);
  EXPECT_EQ(float(plug.mOCLLevelInv), 1.0f / oclGain);
  // Set 2 equals set 1 in the defaults: the replay tells the host nothing.
  EXPECT_TRUE(plug.mHostInformed.empty());
}

TEST(ProcessorParamChange, DerivedMembersInSinglePrecision)
{
  auto plug = Initialised();
  // Every expected value is computed with float powf, so exact equality holds only if the members
  // are derived in float too; +6 dB gives about 1.995.
  plug->HostSet(kInputTrim, 6.0);
  EXPECT_EQ(float(plug->mInputTrim), 6.0f);
  EXPECT_EQ(float(plug->mInputTrimGain), powf(10.0f, 6.0f / 20.0f));
  plug->HostSet(kOutputTrim, -3.5);
  EXPECT_EQ(float(plug->mOutputTrimGain), powf(10.0f, -3.5f / 20.0f));
  plug->HostSet(kOutputMix, 70.0);
  // A mix of 70 splits into 0.7 wet and 0.3 dry.
  EXPECT_EQ(float(plug->mWetGain), 0.7f);
  EXPECT_EQ(float(plug->mDryGain), 0.3f);
  plug->HostSet(kThresh1, -15.0);
  // (−15 − 3)/−20 = 0.9, as in the default.
  EXPECT_EQ(float(plug->mThreshScale1), powf(10.0f, 0.9f));
  plug->HostSet(kRatio1, 0.5);
  // Ratio 0.5 gives a slope of −0.5, and 8 dB over 20 gives 0.4 below.
  EXPECT_EQ(float(plug->mRatioSlope1), -0.5f);
  plug->HostSet(kMaxGain1, 8.0);
  EXPECT_EQ(float(plug->mMaxGainLog1), 0.4f);
  plug->HostSet(kMaxAttn1, -12.0);
  EXPECT_EQ(float(plug->mMaxAttnLog1), -12.0f / 20.0f);
  plug->HostSet(kOCLLevel, static_cast<double>(-0.3f));
  const float gain = powf(10.0f, -0.3f / 20.0f);
  EXPECT_EQ(float(plug->mOCLLevelGain), gain);
  EXPECT_EQ(float(plug->mOCLLevelInv), 1.0f / gain);
  // Mode index 3 is Mid/Side.
  plug->HostSet(kMode, 3.0);
  EXPECT_EQ(plug->mMode, kModeMidSide);

  struct Switch
  {
    int idx;
    const RelaxedAtomic<bool>& member;
  } switches[] = {{kSidechain, plug->mExtSidechain}, {kDetector, plug->mDetectorRMS},
                  {kPlugBypass, plug->mPlugBypass},  {kMeterScale, plug->mMeterScale},
                  {kSCMon, plug->mSCMon},            {kOCL, plug->mOCL}};
  // Each switch is driven on and then off, so a member stuck at either value fails.
  for (const Switch& s : switches)
  {
    plug->HostSet(s.idx, 1.0);
    EXPECT_TRUE(s.member) << s.idx;
    plug->HostSet(s.idx, 0.0);
    EXPECT_FALSE(s.member) << s.idx;
  }
}

TEST(ProcessorParamChange, ReleaseCoefficientsFollowTheRate)
{
  auto plug = Initialised();
  plug->HostSet(kAve2Rel, 5.0);
  EXPECT_EQ(float(plug->mRelFastBase), powf(0.993f, 0.2f));
  EXPECT_EQ(float(plug->mRelSlowBase), powf(0.9993f, 0.2f));
  EXPECT_EQ(float(plug->mRelFastCoef), powf(0.993f, 0.2f));
  EXPECT_EQ(float(plug->mRelSlowCoef), powf(0.9993f, 0.2f));

  // Doubling the rate halves the exponent, 44100/88200 = 0.5, so each coefficient becomes the
  // square root of its value at the start rate.
  plug->SetRate(88200.0);
  plug->OnReset();
  plug->HostSet(kAve2Rel, 5.0);
  EXPECT_EQ(float(plug->mRelFastCoef), powf(powf(0.993f, 0.2f), 0.5f));
  EXPECT_EQ(float(plug->mRelSlowCoef), powf(powf(0.9993f, 0.2f), 0.5f));
  // Cross-checked against sqrt within 1e-7, since powf with 0.5 and sqrt may differ in the last
  // bit.
  EXPECT_NEAR(float(plug->mRelFastCoef), std::sqrt(powf(0.993f, 0.2f)), 1e-7);
}

TEST(ProcessorParamChange, CutoffChangeSetsTheFilterAndKeepsItsState)
{
  auto plug = Initialised();
  // No rate is set, so the filter runs at the default 44100.
  plug->OnReset();
  plug->HostSet(kSCHPF, 100.0);
  EXPECT_EQ(float(plug->mSCHPFFreq), 100.0f);
  // From rest, the high-pass answer to a step starts at c.
  float hpL = 0.0f, hpR = 0.0f;
  plug->mSCFilter->Process2(1.0f, 1.0f, hpL, hpR, true);
  // c = exp(−2π·100/44100) ≈ 0.98585; an exact match shows the filter uses the new cutoff at that
  // rate.
  EXPECT_EQ(hpL, expf(100.0f * -6.2831855f / 44100.0f));
}

TEST(ProcessorParamChange, LinkedSet1ChangeCopiesIntoSet2AndTellsTheHost)
{
  // With the link on, the pair is coupled in every mode, split ones included.
  for (int mode : {kModePeakLink, kModeAveLink, kModeLeftRight, kModeMidSide})
  {
    SCOPED_TRACE(mode);
    auto plug = Initialised();
    plug->HostSet(kMode, mode);
    plug->HostSet(kThreshLink, 1.0);
    plug->ForgetCalls();

    plug->HostSet(kThresh1, -20.0);
    EXPECT_EQ(plug->Value(kThresh2), -20.0);
    ASSERT_EQ(plug->mHostInformed.size(), 1u);
    EXPECT_EQ(plug->mHostInformed[0].first, kThresh2);
    // The host hears set 2 at set 1's normalised value.
    EXPECT_EQ(plug->mHostInformed[0].second, plug->GetParam(kThresh1)->GetNormalized());
    EXPECT_EQ(float(plug->mThresh2), float(plug->mThresh1));
    EXPECT_EQ(float(plug->mThreshScale2), float(plug->mThreshScale1));
    // The nested change pushes first, then the outer one.
    EXPECT_EQ(plug->mPushes, AllIndices(2));
  }
}

TEST(ProcessorParamChange, IndependentSet1ChangeInSplitModesMovesOnlySet1)
{
  for (int mode : {kModeLeftRight, kModeMidSide})
  {
    auto plug = Initialised();
    plug->HostSet(kMode, mode);
    const float scale2 = plug->mThreshScale2;
    plug->ForgetCalls();
    plug->HostSet(kThresh1, -20.0);
    EXPECT_EQ(float(plug->mThresh1), -20.0f);
    // Without the link, a split mode leaves the set-2 parameter, member and derived scale
    // untouched and tells the host nothing.
    EXPECT_EQ(plug->Value(kThresh2), -15.0);
    EXPECT_EQ(float(plug->mThresh2), -15.0f);
    EXPECT_EQ(float(plug->mThreshScale2), scale2);
    EXPECT_TRUE(plug->mHostInformed.empty());
    EXPECT_EQ(plug->mPushes, AllIndices(1));
  }
}

TEST(ProcessorParamChange, IndependentSet1ChangeInLinkedModesStillCopies)
{
  // Linked modes couple the pair even with every link switch off.
  for (int mode : {kModePeakLink, kModeAveLink})
  {
    auto plug = Initialised();
    plug->HostSet(kMode, mode);
    plug->HostSet(kMaxGain1, 5.0);
    EXPECT_DOUBLE_EQ(plug->Value(kMaxGain2), 5.0);
    EXPECT_EQ(float(plug->mMaxGainLog2), float(plug->mMaxGainLog1));
  }
}

TEST(ProcessorParamChange, Set2ChangeIgnoredWhileCoupledByLinkAndMode)
{
  auto plug = Initialised();
  plug->HostSet(kThreshLink, 1.0);
  const float scale2 = plug->mThreshScale2;
  plug->ForgetCalls();
  // The default mode is Peak Link, so link and mode both couple: the parameter takes −30 but the
  // members keep set 1's −15.
  plug->HostSet(kThresh2, -30.0);
  EXPECT_EQ(plug->Value(kThresh2), -30.0);
  EXPECT_EQ(float(plug->mThresh2), -15.0f);
  EXPECT_EQ(float(plug->mThreshScale2), scale2);
  // Ignored, yet the push runs.
  EXPECT_EQ(plug->mPushes, AllIndices(1));
}

// The link alone does not block set 2: in a split mode a linked set-2 change still reaches the
// members.
TEST(ProcessorParamChange, Set2ChangeAppliedWhileLinkedInSplitMode)
{
  auto plug = Initialised();
  plug->HostSet(kMode, kModeMidSide);
  plug->HostSet(kThreshLink, 1.0);
  plug->HostSet(kThresh2, -30.0);
  EXPECT_EQ(float(plug->mThresh2), -30.0f);
  // (−30 − 3)/−20 = 1.65, a scale of about 44.7.
  EXPECT_EQ(float(plug->mThreshScale2), powf(10.0f, (-30.0f + (-3.0f)) / (-20.0f)));
}

TEST(ProcessorParamChange, LinkSwitchedOnCopiesAndOffInSplitModeOnlyFlags)
{
  auto plug = Initialised();
  plug->HostSet(kMode, kModeLeftRight);
  plug->HostSet(kRatio2, 1.5);
  plug->HostSet(kRatio1, 0.5);
  ASSERT_EQ(float(plug->mRatio2), 1.5f);
  plug->ForgetCalls();

  // Turning the link on copies set 1's 0.5 into set 2 and reports only Ratio2.
  plug->HostSet(kRatioLink, 1.0);
  EXPECT_TRUE(plug->mRatioLink);
  EXPECT_DOUBLE_EQ(plug->Value(kRatio2), 0.5);
  EXPECT_EQ(InformedIndices(*plug), std::vector<int>{kRatio2});
  EXPECT_EQ(float(plug->mRatio2), float(plug->mRatio1));
  EXPECT_EQ(float(plug->mRatioSlope2), float(plug->mRatioSlope1));

  plug->HostSet(kRatio2, 1.5); // applied: linked but Left/Right
  plug->ForgetCalls();
  // Turning it off in a split mode only clears the flag: set 2 keeps 1.5 and nothing is reported.
  plug->HostSet(kRatioLink, 0.0);
  EXPECT_FALSE(plug->mRatioLink);
  EXPECT_EQ(plug->Value(kRatio2), 1.5);
  EXPECT_EQ(float(plug->mRatio2), 1.5f);
  EXPECT_TRUE(plug->mHostInformed.empty());
  EXPECT_EQ(plug->mPushes, AllIndices(1));
}

TEST(ProcessorParamChange, LinkSwitchedOffInLinkedModeStillCopies)
{
  auto plug = Initialised();
  plug->HostSet(kMaxAttnLink, 1.0);
  plug->HostSet(kMaxAttn2, -10.0); // ignored by the members
  plug->ForgetCalls();
  // Set 2's −10 never reached the members while coupled; with the link off, Peak Link still
  // couples, so the parameter is brought back to set 1's −40 and reported.
  plug->HostSet(kMaxAttnLink, 0.0);
  EXPECT_EQ(plug->Value(kMaxAttn2), -40.0);
  EXPECT_EQ(InformedIndices(*plug), std::vector<int>{kMaxAttn2});
}

TEST(ProcessorParamChange, ModeChangeIntoLinkedModeCopiesAllFourPairsInOrder)
{
  auto plug = Initialised();
  plug->HostSet(kMode, kModeLeftRight);
  plug->HostSet(kThresh2, -30.0);
  plug->HostSet(kRatio2, 1.5);
  plug->HostSet(kMaxGain2, 3.0);
  plug->HostSet(kMaxAttn2, -6.0);
  plug->ForgetCalls();

  // Entering a linked mode copies each pair in the order Thresh, Ratio, MaxGain, MaxAttn, with one
  // report each.
  plug->HostSet(kMode, kModeAveLink);
  EXPECT_EQ(InformedIndices(*plug), (std::vector<int>{kThresh2, kRatio2, kMaxGain2, kMaxAttn2}));
  EXPECT_DOUBLE_EQ(plug->Value(kThresh2), -15.0);
  EXPECT_DOUBLE_EQ(plug->Value(kRatio2), 1.0);
  EXPECT_DOUBLE_EQ(plug->Value(kMaxGain2), 20.0);
  EXPECT_DOUBLE_EQ(plug->Value(kMaxAttn2), -40.0);
  // With the links off the nested changes write the set-2 members.
  EXPECT_FLOAT_EQ(plug->mThresh2, -15.0f);
  EXPECT_FLOAT_EQ(plug->mRatio2, 1.0f);
  EXPECT_FLOAT_EQ(plug->mMaxGain2, 20.0f);
  EXPECT_FLOAT_EQ(plug->mMaxAttn2, -40.0f);
  // Four nested pushes and the outer one.
  EXPECT_EQ(plug->mPushes, AllIndices(5));
}

TEST(ProcessorParamChange, ModeChangeLeavesLinkedSet2MembersAlone)
{
  auto plug = Initialised();
  plug->HostSet(kMode, kModeLeftRight);
  plug->HostSet(kThreshLink, 1.0);
  plug->HostSet(kThresh2, -30.0); // applied: Left/Right
  ASSERT_EQ(float(plug->mThresh2), -30.0f);
  plug->ForgetCalls();

  // The copy reaches the parameter and the host, but the nested change arrives while link and mode
  // both couple, so the member keeps −30.
  plug->HostSet(kMode, kModePeakLink);
  EXPECT_DOUBLE_EQ(plug->Value(kThresh2), -15.0);
  EXPECT_EQ(float(plug->mThresh2), -30.0f);
  EXPECT_EQ(InformedIndices(*plug), std::vector<int>{kThresh2});
}

TEST(ProcessorParamChange, EqualValuesSendNoCopy)
{
  auto plug = Initialised();
  plug->HostSet(kThreshLink, 1.0);
  plug->ForgetCalls();
  // Both calls find set 2 already equal to set 1, so no copy is sent; each still records one push
  // pass.
  plug->HostSet(kThresh1, -15.0);
  plug->HostSet(kMode, kModePeakLink);
  EXPECT_TRUE(plug->mHostInformed.empty());
  EXPECT_EQ(plug->mPushes, AllIndices(2));
}

TEST(ProcessorParamChange, OversamplerClearedOnEveryOCLChange)
{
  auto plug = Initialised();
  // Switching OCL either way asks for a clear; a level change does not.
  plug->HostSet(kOCL, 1.0);
  EXPECT_TRUE(plug->TakeClearRequest());
  plug->HostSet(kOCL, 0.0);
  EXPECT_TRUE(plug->TakeClearRequest());
  plug->HostSet(kOCLLevel, -3.0);
  EXPECT_FALSE(plug->TakeClearRequest());
}

TEST(ProcessorParamChange, IndexOutsideTheParametersChangesNothingAndPushes)
{
  // One below the first index and one past the last.
  for (int idx : {-1, static_cast<int>(kNumParams)})
  {
    auto plug = Initialised();
    const float thresh1 = plug->mThresh1, scale1 = plug->mThreshScale1, mix = plug->mWetGain;
    const int mode = plug->mMode;
    // Called directly rather than through HostSet, since no parameter exists at these indices.
    plug->OnParamChange(idx);
    EXPECT_EQ(float(plug->mThresh1), thresh1);
    EXPECT_EQ(float(plug->mThreshScale1), scale1);
    EXPECT_EQ(float(plug->mWetGain), mix);
    EXPECT_EQ(plug->mMode, mode);
    EXPECT_FALSE(plug->TakeClearRequest());
    EXPECT_EQ(plug->mPushes, AllIndices(1));
  }
}

TEST(ProcessorParamChange, ReplayCopiesACoupledPairThatDiffersInRestoredState)
{
  auto plug = Initialised();
  iplug::IByteChunk state;
  plug->SerializeState(state);
  // A state whose Thresh2 differs while Thresh Link is on.
  iplug::IByteChunk edited;
  // The state is kNumParams doubles back to back, read at offsets of 8·i and put again in the same
  // order.
  for (int i = 0; i < kNumParams; ++i)
  {
    double v = 0.0;
    state.Get(&v, i * static_cast<int>(sizeof(double)));
    if (i == kThresh2)
      v = -33.0;
    if (i == kThreshLink)
      v = 1.0;
    // Mid/Side is a split mode, so only the link couples the pair during the restore.
    if (i == kMode)
      v = kModeMidSide;
    edited.Put(&v);
  }
  plug->ForgetCalls();
  // A complete read returns the end position, which equals the chunk's size.
  EXPECT_EQ(plug->UnserializeState(edited, 0), edited.Size());
  // Replaying Thresh1 copies it over the restored −33.
  EXPECT_DOUBLE_EQ(plug->Value(kThresh2), -15.0);
  EXPECT_EQ(float(plug->mThresh2), float(plug->mThresh1));
  // The host may be inside its own call: it hears of the copy with the whole state, afterwards.
  EXPECT_EQ(InformedIndices(*plug), std::vector<int>{});
  EXPECT_EQ(plug->mValuesChangedAnnouncements, 0);
  plug->AnnounceParamValuesChanged();
  EXPECT_EQ(plug->mValuesChangedAnnouncements, 1);
}
