/*
 * Checks the processor's built-in presets against a table of expected values. The first test reads
 * each preset's stored chunk with StoredValues. The recall tests read the live parameters with
 * CurrentValues and the derived members through EvenlaneProbe. Most recall tests start from a
 * fresh processor, but RecallOrderEdgeCases chains recalls on one instance, so each recall must
 * overwrite what the one before it left. The last test checks that indexes outside the preset
 * range are turned away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "processor_probe.h"

namespace
{
// One expected preset: its name and one value per parameter, in parameter index order.
struct PresetRow
{
  const char* name;
  // Held as doubles so EXPECT_EQ compares exactly with the chunk; float literals such as 0.667f
  // are widened first, giving 0.6669999957084656 (checked at the end of the first test).
  double values[kNumParams];
};

// Every preset in index order of its values; f-suffixed numbers are floats widened.
const PresetRow kPresets[kNumPresets] = {
    {"Default", {70., 0., 100., 0., 0, 0, 5., 0, 0, -15., 1., 20., -40., 0, 0, 0, 0, -15., 1., 20., -40., 0, 0, 0, -0.1f}},
    {"UpComp", {70., 0., 100., 0., 0, 0, 5., 1, 0, -12., 0.5, 8., 0., 1, 1, 1, 1, -12., 0.5, 8., 0., 1, 0, 0, -0.1f}},
    {"DownComp", {70., 0., 100., 3., 0, 1, 5., 1, 0, -16., 0.5, 0., -20., 1, 1, 1, 1, -16., 0.5, 0., -20., 1, 0, 0, -0.1f}},
    {"UpExpand", {60., 0., 100., -4., 0, 1, 5., 2, 0, -20., 1.25, 10., 0., 1, 1, 1, 1, -20., 1.25, 10., 0., 1, 0, 0, -0.1f}},
    {"DownExpand", {70., 0., 100., 0., 0, 1, 5., 1, 0, -7., 1.25, 0., -12., 1, 1, 1, 1, -7., 1.25, 0., -12., 1, 0, 0, -0.1f}},
    {"LRMaster", {70., 0., 100., 0., 0, 0, 10., 2, 0, -12., 0.667f, 3., -12., 1, 1, 1, 1, -12., 0.667f, 3., -12., 1, 0, 1, -0.3f}},
    {"MSMaster", {70., 0., 100., 0., 0, 0, 10., 3, 0, -12., 0.667f, 3., -12., 0, 1, 1, 1, -12., 0.667f, 3., -12., 1, 0, 1, -0.3f}},
    {"CDtoCassette", {70., 0., 100., 0., 0, 1, 10., 1, 0, -15., 0.57f, 10., -20., 1, 1, 1, 1, -15., 0.57f, 10., -20., 1, 0, 0, -0.1f}},
    {"DecompressTop", {70., 0., 100., -4., 0, 1, 1.5, 2, 0, -17., 1.2f, 4., 0., 1, 1, 1, 1, -17., 1.2f, 4., 0., 1, 0, 0, -0.1f}},
    {"RangeExpand", {70., 0., 100., -2., 0, 1, 2., 1, 0, -17., 1.15f, 2., -40., 1, 1, 1, 1, -17., 1.15f, 2., -40., 1, 0, 0, -0.1f}},
    {"LeadVox", {100., 0., 100., 0., 0, 0, 10., 0, 0, -14., 0.333f, 10., -20., 1, 1, 1, 1, -14., 0.333f, 10., -20., 0, 0, 0, -0.1f}},
    {"BkgVox", {100., 0., 100., 0., 0, 0, 10., 0, 0, -14., 0.1667f, 10., -20., 1, 1, 1, 1, -14., 0.1667f, 10., -20., 0, 0, 0, -0.1f}},
    {"Leveler", {80., 0., 100., 0., 0, 0, 50., 1, 0, -12., 0.1f, 20., -40., 1, 1, 1, 1, -12., 0.1f, 20., -40., 0, 0, 1, -0.1f}},
    {"WebRadio", {80., 0., 100., 3., 0, 1, 50., 1, 0, -12., 0.1666f, 15., -40., 1, 1, 1, 1, -12., 0.1666f, 15., -40., 0, 0, 1, -0.3f}},
    {"ParallelDrums", {80., 3., 70., 3., 0, 1, 1., 0, 0, -14., 0.1f, 20., -30., 1, 1, 1, 1, -14., 0.1f, 20., -30., 0, 0, 1, -0.1f}},
    {"RhythmGtr", {40., 0., 90., 0., 0, 1, 3., 0, 0, -12., 0.5, 10., -10., 1, 1, 1, 1, -12., 0.5, 10., -10., 0, 0, 0, -0.1f}},
    {"BassGtr", {20., 0., 80., 0., 0, 1, 4., 0, 0, -12., 0.25, 10., -20., 1, 1, 1, 1, -12., 0.25, 10., -20., 0, 0, 0, -0.1f}},
    {"FilmDialog", {70., 4., 100., 0., 0, 0, 3., 0, 0, -24., 0.667f, 12., -15., 1, 1, 1, 1, -24., 0.667f, 12., -15., 0, 0, 0, -0.1f}},
    {"ExpGate", {20., 0., 100., 0., 0, 1, 1., 0, 0, -30., 2., 0., -40., 1, 1, 1, 1, -30., 2., 0., -40., 0, 0, 0, -0.1f}},
};

// The chunk is read until it runs out, so the vector holds however many doubles the preset stored;
// the size check in the first test catches a preset with extra or missing values.
std::vector<double> StoredValues(const EvenlaneProbe& plug, int presetIdx)
{
  const iplug::IPreset* preset = plug.GetPreset(presetIdx);
  std::vector<double> values;
  for (int pos = 0; pos < preset->mChunk.Size();)
  {
    double v = 0.0;
    // Get fills v and returns the position after it, which is why the loop has no increment of its
    // own.
    pos = preset->mChunk.Get(&v, pos);
    values.push_back(v);
  }
  return values;
}

// Reads the live values in index order, for comparison with a table row.
std::vector<double> CurrentValues(const EvenlaneProbe& plug)
{
  std::vector<double> values;
  for (int i = 0; i < kNumParams; ++i)
    values.push_back(plug.Value(i));
  return values;
}
} // namespace

TEST(ProcessorPresets, EveryPresetStoresItsTableValues)
{
  EvenlaneProbe plug;
  // Asserted, not expected, so the loop below never indexes past the table or the processor's
  // presets.
  ASSERT_EQ(plug.NPresets(), kNumPresets);
  for (int p = 0; p < kNumPresets; ++p)
  {
    SCOPED_TRACE(kPresets[p].name);
    EXPECT_STREQ(plug.GetPresetName(p), kPresets[p].name);
    EXPECT_TRUE(plug.GetPreset(p)->mInitialized);
    const std::vector<double> stored = StoredValues(plug, p);
    // Stops this preset before stored[i] could read past the end of a short chunk.
    ASSERT_EQ(stored.size(), static_cast<size_t>(kNumParams));
    for (int i = 0; i < kNumParams; ++i)
      EXPECT_EQ(stored[i], kPresets[p].values[i]) << plug.GetParam(i)->GetName();
  }
  // Floats are stored widened, not as the nearest double.
  EXPECT_EQ(StoredValues(plug, 5)[kRatio1], 0.6669999957084656);
  // The table's -0.1f widened to double, not -0.1.
  EXPECT_EQ(StoredValues(plug, 0)[kOCLLevel], -0.10000000149011612);
}

TEST(ProcessorPresets, RecallSetsEveryParameterAndMember)
{
  // Each preset gets a fresh processor, so values from an earlier recall cannot hide a missing
  // one.
  for (int p = 0; p < kNumPresets; ++p)
  {
    SCOPED_TRACE(kPresets[p].name);
    EvenlaneProbe plug;
    plug.GetParam(kSCMon)->Set(1.0);
    // Drops the pushes from construction and setup, so the counts below come only from the recall.
    plug.ForgetCalls();
    ASSERT_TRUE(plug.RestorePreset(p));
    EXPECT_EQ(plug.GetCurrentPresetIdx(), p);
    const std::vector<double> values = CurrentValues(plug);
    for (int i = 0; i < kNumParams; ++i)
      EXPECT_EQ(values[i], kPresets[p].values[i]) << plug.GetParam(i)->GetName();
    // Set 2 already equals set 1: no copy, nothing told to the host.
    EXPECT_TRUE(plug.mHostInformed.empty());
    // Every table row repeats set 1's threshold, ratio, max gain and max attenuation in set 2, so
    // each derived set-2 member must match its set-1 twin. Both sides are cast to float, so the
    // check holds whatever type the members have.
    EXPECT_EQ(float(plug.mRatio2), float(plug.mRatio1));
    EXPECT_EQ(float(plug.mRatioSlope2), float(plug.mRatioSlope1));
    EXPECT_EQ(float(plug.mThreshScale2), float(plug.mThreshScale1));
    EXPECT_EQ(float(plug.mMaxGainLog2), float(plug.mMaxGainLog1));
    EXPECT_EQ(float(plug.mMaxAttnLog2), float(plug.mMaxAttnLog1));
    EXPECT_FALSE(plug.mSCMon);
    // The oversampler is cleared on every recall, whether OCL is named or not.
    EXPECT_TRUE(plug.TakeClearRequest());
    // 25 replayed changes with 25 pushes each, then the restore's own 25.
    EXPECT_EQ(plug.mPushes.size(), 26u * kNumParams);
  }
}

TEST(ProcessorPresets, RecallOrderEdgeCases)
{
  EvenlaneProbe plug;
  // LRMaster turns OCL on at level -0.3f, which the UpComp recall must later undo.
  plug.RestorePreset(5); // LRMaster
  EXPECT_EQ(plug.Value(kOCL), 1.0);
  EXPECT_EQ(plug.Value(kOCLLevel), static_cast<double>(-0.3f));
  EXPECT_EQ(float(plug.mRatio1), 0.667f);
  EXPECT_EQ(float(plug.mRatio2), 0.667f);
  // Each ratio slope is the ratio less one: 0.667f - 1.0f.
  EXPECT_EQ(float(plug.mRatioSlope1), 0.667f - 1.0f);
  EXPECT_EQ(float(plug.mRatioSlope2), 0.667f - 1.0f);

  // UpComp's row turns OCL off and kMeterScale on; the LeadVox recall below must turn kMeterScale
  // off again.
  plug.RestorePreset(1); // UpComp
  EXPECT_EQ(plug.Value(kOCL), 0.0);
  EXPECT_EQ(plug.Value(kOCLLevel), -0.10000000149011612);
  EXPECT_FALSE(plug.mOCL);
  EXPECT_EQ(plug.Value(kMeterScale), 1.0);

  plug.RestorePreset(10); // LeadVox
  EXPECT_EQ(plug.Value(kMeterScale), 0.0);
  EXPECT_FALSE(plug.mMeterScale);

  // ParallelDrums is the only row with an output mix below 100; its mix of 70 gives the wet gain
  // of 0.7 checked below.
  plug.RestorePreset(14); // ParallelDrums
  EXPECT_EQ(plug.Value(kOutputMix), 70.0);
  EXPECT_EQ(plug.Value(kInputTrim), 3.0);
  EXPECT_EQ(plug.Value(kOutputTrim), 3.0);
  EXPECT_EQ(plug.Value(kRatio1), static_cast<double>(0.1f));
  EXPECT_EQ(plug.Value(kRatio2), static_cast<double>(0.1f));
  EXPECT_TRUE(plug.mOCL);
  EXPECT_EQ(float(plug.mOCLLevel), -0.1f);
  EXPECT_EQ(float(plug.mWetGain), 0.7f);

  plug.RestorePreset(18); // ExpGate
  for (int idx : {kRatio1, kRatio2})
    EXPECT_EQ(plug.Value(idx), 2.0);
  for (int idx : {kMaxGain1, kMaxGain2})
    EXPECT_EQ(plug.Value(idx), 0.0);
  for (int idx : {kMaxAttn1, kMaxAttn2})
    EXPECT_EQ(plug.Value(idx), -40.0);

  // The Default row must equal every parameter's declared default.
  plug.RestorePreset(0); // Default
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(plug.Value(i), plug.GetParam(i)->GetDefault()) << plug.GetParam(i)->GetName();
}

TEST(ProcessorPresets, MSMasterLeavesTheThresholdsUncoupled)
{
  EvenlaneProbe plug;
  plug.RestorePreset(6);
  // MSMaster's row selects the mode that these tests compare with kModeMidSide.
  EXPECT_EQ(plug.mMode, kModeMidSide);
  plug.HostSet(kThresh1, -20.0);
  // Stays at MSMaster's own -12, both as a parameter and as the member.
  EXPECT_EQ(plug.Value(kThresh2), -12.0);
  EXPECT_EQ(float(plug.mThresh2), -12.0f);
  // The other pairs stay coupled; the copy travels as a normalised value.
  plug.HostSet(kRatio1, 0.5);
  // DOUBLE_EQ because the copy goes through a normalised value and may not come back bit for bit.
  EXPECT_DOUBLE_EQ(plug.Value(kRatio2), 0.5);
}

TEST(ProcessorPresets, IndexOutsideThePresetsDoesNothing)
{
  EvenlaneProbe plug;
  // A value no preset recall is allowed to touch.
  plug.HostSet(kThresh1, -30.0);
  // Clears the pushes made by the HostSet, so the empty check covers only the rejected recalls.
  plug.ForgetCalls();
  for (int idx : {-1, kNumPresets, 1000})
  {
    EXPECT_FALSE(plug.RestorePreset(idx));
    EXPECT_EQ(plug.Value(kThresh1), -30.0);
    // The index a fresh processor reports, unchanged by every rejected index.
    EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
    EXPECT_TRUE(plug.mPushes.empty());
  }
}
