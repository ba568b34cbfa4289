/*
 * Sets up the processor's 25 parameters and 19 presets, turns each parameter change into the
 * derived values the signal path reads, and prepares delays, window and coefficients for the
 * current sample rate. OnParamChange stores the raw value, derives gains, slopes and logarithms,
 * and couples detector set 2 to set 1 through LinkFlag, CopySet1ToSet2 and CoupleSet2. It then
 * counts the change in mParamVersion. OnReset checks the host rate, stores it in mFs and, like
 * OnActivate, calls ResetForRate. ResetForRate sizes the averaging window by rate tier, sets the
 * reported latency and the three delays, and clears the running detector state.
 * UpdateReturnCoefficients and the side-chain filter both depend on mFs, so a rate change must
 * pass through ResetForRate.
 */
#include "Evenlane.h"
#include "IPlug_include_in_plug_src.h"
#include "IGraphics_include_in_plug_src.h"

#include <cmath>
#include <limits>

#include "dsp/FIRDelayComp2.h"
#include "dsp/HPLPFilter2.h"
#include "dsp/Resampler.h"

using namespace iplug;

namespace
{
// Unit argument of every parameter: the framework's custom unit.
constexpr IParam::EParamUnit kUnit = IParam::kUnitCustom;


// A rate the reset can work with: above zero, with a single-precision copy,
// and small enough that the clip hold time, a sixth of it in samples, fits an
// int. Every other rate would make a conversion undefined or is meaningless.
bool IsUsableSampleRate(double rate)
{
  // 2^31 is exact as a float; a rate whose sixth reaches it would overflow the int cast of the
  // clip hold time in ResetForRate. Example: 48000 / 6 = 8000, far below the limit.
  constexpr float kIntLimit = 2147483648.0f; // 2^31
  // NaN fails the first comparison and is rejected. The float-max bound keeps the cast to float in
  // OnReset defined; for example, 1e300 fails here.
  return rate > 0.0 && rate <= static_cast<double>(std::numeric_limits<float>::max()) &&
         static_cast<float>(rate) / 6.0f < kIntLimit;
}

// The averaging half-window by rate tier, the same length in time at 44.1/48, 88.2/96 and
// 176.4/192 kHz (the longest is Evenlane::kMaxWindowHalf).
constexpr int kWindowHalf = 550;
// Twice kWindowHalf, just as kMaxWindowHalf is four times it, so the window keeps its length in
// time as the rate doubles.
constexpr int kWindowHalfDoubleRate = 1100;
// These two are the lower bounds of the higher tiers: 96000 is at least 88200 but below 176400, so
// it takes 1100.
constexpr float kDoubleRate = 88200.0f;
constexpr float kQuadRate = 176400.0f;

// The per-sample coefficients below hold at this rate; at another they are raised to 44100 / rate.
constexpr float kReferenceRate = 44100.0f;
// Bases of the fast and the slow return of the gains, raised to 1 / Ave2 Rel.
constexpr float kFastReturnBase = 0.993f;
constexpr float kSlowReturnBase = 0.9993f;
// The envelope's rise and fall.
constexpr float kEnvelopeRise = 0.92f;
constexpr float kEnvelopeFall = 0.9992f;

// Decibels to linear amplitude: 0 dB gives 1, -6 dB about 0.501, +20 dB gives 10.
float DBToGain(float dB)
{
  return powf(10.0f, dB / 20.0f);
}

// Reciprocal of the amplitude of the threshold lowered by 3 dB. Example: -12 dB gives
// 10^((-15)/-20) = 10^0.75 ≈ 5.62; 0 dB gives about 1.41 and -40 dB about 141. Lower thresholds
// give larger scales.
float ThreshScale(float threshDB)
{
  return powf(10.0f, (threshDB + (-3.0f)) / (-20.0f));
}
} // namespace

// Registers the parameters, the editor factories, the DSP objects and the presets, in that order.
Evenlane::Evenlane(const InstanceInfo& info)
: Plugin(info, MakeConfig(kNumParams, kNumPresets))
{
  // Every default here is the matching member's initial value from the header (70 Hz for this
  // one). The exponential shape spreads 20–200 Hz by ratio rather than evenly in hertz.
  GetParam(kSCHPF)->InitDouble("SC HPF", mSCHPFFreq, 20., 200., 1., "Hz", 0, "", IParam::ShapeExp(), kUnit);
  GetParam(kInputTrim)->InitDouble("Input Trim", mInputTrim, -20., 20., 0.1, "dB", 0, "", IParam::ShapeLinear(), kUnit);
  // OnParamChange turns this 0–100 % value into a wet and a dry gain that sum to one.
  GetParam(kOutputMix)->InitDouble("Output Mix", mOutputMix, 0., 100., 1., "%", 0, "", IParam::ShapeLinear(), kUnit);
  GetParam(kOutputTrim)->InitDouble("Output Trim", mOutputTrim, -20., 20., 0.1, "dB", 0, "", IParam::ShapeLinear(), kUnit);
  // Two-item enums store 0 or 1, which OnParamChange reads as a bool through value != 0.
  GetParam(kSidechain)->InitEnum("Sidechain", mExtSidechain, 2, "", 0, "", "Int SC", "EXT SC");
  GetParam(kDetector)->InitEnum("Detector", mDetectorRMS, 2, "", 0, "", "Average", "RMS");
  GetParam(kAve2Rel)->InitDouble("Ave2 Rel", mAve2Rel, 1., 50., 0.1, "", 0, "", IParam::ShapeExp(), kUnit);
  // The item order must match EStereoMode, because OnParamChange and the editor compare the stored
  // index with those constants.
  GetParam(kMode)->InitEnum("Mode", mMode, 4, "", 16, "", "Peak Link", "Ave link", "Left/Right", "Mid/Side");
  GetParam(kPlugBypass)->InitEnum("PlugBypass", mPlugBypass, 2, "", 0, "", "Process", "Bypass");
  // Set 2's four parameters share ranges, steps and shapes with set 1's below. CopySet1ToSet2
  // sends a normalized value across, so each pair must stay identical.
  GetParam(kThresh2)->InitDouble("Thresh2", mThresh2, -40., 0., 0.1, "dB", 16, "", IParam::ShapeLinear(), kUnit);
  // Ratios below and above 1 are both in range. WriteDetectorMembers turns each into ratio - 1:
  // 0.5 gives -0.5 and 1.25 gives 0.25.
  GetParam(kRatio2)->InitDouble("Ratio2", mRatio2, 0.1, 2., 0.01, ": 1", 16, "", IParam::ShapePowCurve(1.75), kUnit);
  GetParam(kMaxGain2)->InitDouble("MaxGain2", mMaxGain2, 0., 20., 0.1, "dB", 16, "", IParam::ShapeLinear(), kUnit);
  GetParam(kMaxAttn2)->InitDouble("MaxAttn2", mMaxAttn2, -40., 0., 0.1, "dB", 16, "", IParam::ShapeLinear(), kUnit);
  GetParam(kThreshLink)->InitEnum("Thresh Link", mThreshLink, 2, "", 16, "", "Indepent", "Linked");
  GetParam(kRatioLink)->InitEnum("Ratio Link", mRatioLink, 2, "", 16, "", "Indepent", "Linked");
  GetParam(kMaxGainLink)->InitEnum("MaxGain Link", mMaxGainLink, 2, "", 16, "", "Indepent", "Linked");
  GetParam(kMaxAttnLink)->InitEnum("MaxAttn Link", mMaxAttnLink, 2, "", 16, "", "Indepent", "Linked");
  GetParam(kThresh1)->InitDouble("Thresh1", mThresh1, -40., 0., 0.1, "dB", 16, "", IParam::ShapeLinear(), kUnit);
  GetParam(kRatio1)->InitDouble("Ratio1", mRatio1, 0.1, 2., 0.01, ": 1", 16, "", IParam::ShapePowCurve(1.75), kUnit);
  GetParam(kMaxGain1)->InitDouble("MaxGain1", mMaxGain1, 0., 20., 0.1, "dB", 16, "", IParam::ShapeLinear(), kUnit);
  GetParam(kMaxAttn1)->InitDouble("MaxAttn1", mMaxAttn1, -40., 0., 0.1, "dB", 16, "", IParam::ShapeLinear(), kUnit);
  GetParam(kMeterScale)->InitEnum("MeterScale", mMeterScale, 2, "", 0, "", "2dB", "1dB");
  GetParam(kSCMon)->InitEnum("SCMon", mSCMon, 2, "", 0, "", "Normal", "Sidechain");
  GetParam(kOCL)->InitEnum("OCL", 0, 2, "", 0, "", "Off", "On");
  // The range stops at -0.1 dB. OnParamChange keeps both the gain and its reciprocal.
  GetParam(kOCLLevel)->InitDouble("OCL Level", mOCLLevel, -20., -0.1, 0.1, "dB", 0, "", IParam::ShapeLinear(), kUnit);

  // The editor is built on demand at PLUG_WIDTH × PLUG_HEIGHT and scale 1; LayoutEditor then fills
  // it.
  mMakeGraphicsFunc = [this]() { return igraphics::MakeGraphics(*this, PLUG_WIDTH, PLUG_HEIGHT, PLUG_FPS, 1.0f); };
  mLayoutFunc = [this](igraphics::IGraphics* pGraphics) { LayoutEditor(pGraphics); };

  // These objects must exist before the first OnParamChange, which calls mSCFilter and
  // mOversampler without a null check.
  mSCFilter = std::make_unique<HPLPFilter2>();
  mBypassDelay = std::make_unique<FIRDelayComp2>();
  mLookaheadDelay = std::make_unique<FIRDelayComp2>();
  mOversampler = std::make_unique<Resampler>();
  mClipCompDelay = std::make_unique<FIRDelayComp2>();

  // The default preset comes first, so kNumPresets (19) is this one plus the 18 named presets
  // below.
  MakeDefaultPreset("Default", 1);
  // The count after each name must equal the number of name–value pairs that follow. It is 22
  // here, 21 where kMeterScale is not named, and 23 or 24 where kOCL and kOCLLevel are added.
  MakePresetFromNamedParams("UpComp", 22,
    kSCHPF, 70., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 0, kAve2Rel, 5., kMode, 1, kPlugBypass, 0,
    kThresh2, -12., kRatio2, 0.5, kMaxGain2, 8., kMaxAttn2, 0.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -12., kRatio1, 0.5, kMaxGain1, 8., kMaxAttn1, 0.,
    kMeterScale, 1);
  MakePresetFromNamedParams("DownComp", 22,
    kSCHPF, 70., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 3., kSidechain, 0,
    kDetector, 1, kAve2Rel, 5., kMode, 1, kPlugBypass, 0,
    kThresh2, -16., kRatio2, 0.5, kMaxGain2, 0., kMaxAttn2, -20.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -16., kRatio1, 0.5, kMaxGain1, 0., kMaxAttn1, -20.,
    kMeterScale, 1);
  MakePresetFromNamedParams("UpExpand", 22,
    kSCHPF, 60., kInputTrim, 0., kOutputMix, 100., kOutputTrim, -4., kSidechain, 0,
    kDetector, 1, kAve2Rel, 5., kMode, 2, kPlugBypass, 0,
    kThresh2, -20., kRatio2, 1.25, kMaxGain2, 10., kMaxAttn2, 0.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -20., kRatio1, 1.25, kMaxGain1, 10., kMaxAttn1, 0.,
    kMeterScale, 1);
  MakePresetFromNamedParams("DownExpand", 22,
    kSCHPF, 70., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 1, kAve2Rel, 5., kMode, 1, kPlugBypass, 0,
    kThresh2, -7., kRatio2, 1.25, kMaxGain2, 0., kMaxAttn2, -12.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -7., kRatio1, 1.25, kMaxGain1, 0., kMaxAttn1, -12.,
    kMeterScale, 1);
  // Values such as 0.667f are floats, promoted to double when passed through the variadic argument
  // list.
  MakePresetFromNamedParams("LRMaster", 24,
    kSCHPF, 70., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 0, kAve2Rel, 10., kMode, 2, kPlugBypass, 0,
    kThresh2, -12., kRatio2, 0.667f, kMaxGain2, 3., kMaxAttn2, -12.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -12., kRatio1, 0.667f, kMaxGain1, 3., kMaxAttn1, -12.,
    kMeterScale, 1, kOCL, 1, kOCLLevel, -0.3f);
  // Matches LRMaster except for Mid/Side mode and Thresh Link off, so set 2's threshold can differ
  // from set 1's.
  MakePresetFromNamedParams("MSMaster", 24,
    kSCHPF, 70., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 0, kAve2Rel, 10., kMode, 3, kPlugBypass, 0,
    kThresh2, -12., kRatio2, 0.667f, kMaxGain2, 3., kMaxAttn2, -12.,
    kThreshLink, 0, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -12., kRatio1, 0.667f, kMaxGain1, 3., kMaxAttn1, -12.,
    kMeterScale, 1, kOCL, 1, kOCLLevel, -0.3f);
  MakePresetFromNamedParams("CDtoCassette", 22,
    kSCHPF, 70., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 1, kAve2Rel, 10., kMode, 1, kPlugBypass, 0,
    kThresh2, -15., kRatio2, 0.57f, kMaxGain2, 10., kMaxAttn2, -20.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -15., kRatio1, 0.57f, kMaxGain1, 10., kMaxAttn1, -20.,
    kMeterScale, 1);
  MakePresetFromNamedParams("DecompressTop", 22,
    kSCHPF, 70., kInputTrim, 0., kOutputMix, 100., kOutputTrim, -4., kSidechain, 0,
    kDetector, 1, kAve2Rel, 1.5, kMode, 2, kPlugBypass, 0,
    kThresh2, -17., kRatio2, 1.2f, kMaxGain2, 4., kMaxAttn2, 0.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -17., kRatio1, 1.2f, kMaxGain1, 4., kMaxAttn1, 0.,
    kMeterScale, 1);
  MakePresetFromNamedParams("RangeExpand", 22,
    kSCHPF, 70., kInputTrim, 0., kOutputMix, 100., kOutputTrim, -2., kSidechain, 0,
    kDetector, 1, kAve2Rel, 2., kMode, 1, kPlugBypass, 0,
    kThresh2, -17., kRatio2, 1.15f, kMaxGain2, 2., kMaxAttn2, -40.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -17., kRatio1, 1.15f, kMaxGain1, 2., kMaxAttn1, -40.,
    kMeterScale, 1);
  MakePresetFromNamedParams("LeadVox", 21,
    kSCHPF, 100., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 0, kAve2Rel, 10., kMode, 0, kPlugBypass, 0,
    kThresh2, -14., kRatio2, 0.333f, kMaxGain2, 10., kMaxAttn2, -20.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -14., kRatio1, 0.333f, kMaxGain1, 10., kMaxAttn1, -20.);
  MakePresetFromNamedParams("BkgVox", 21,
    kSCHPF, 100., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 0, kAve2Rel, 10., kMode, 0, kPlugBypass, 0,
    kThresh2, -14., kRatio2, 0.1667f, kMaxGain2, 10., kMaxAttn2, -20.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -14., kRatio1, 0.1667f, kMaxGain1, 10., kMaxAttn1, -20.);
  MakePresetFromNamedParams("Leveler", 23,
    kSCHPF, 80., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 0, kAve2Rel, 50., kMode, 1, kPlugBypass, 0,
    kThresh2, -12., kRatio2, 0.1f, kMaxGain2, 20., kMaxAttn2, -40.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -12., kRatio1, 0.1f, kMaxGain1, 20., kMaxAttn1, -40.,
    kOCL, 1, kOCLLevel, -0.1f);
  MakePresetFromNamedParams("WebRadio", 23,
    kSCHPF, 80., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 3., kSidechain, 0,
    kDetector, 1, kAve2Rel, 50., kMode, 1, kPlugBypass, 0,
    kThresh2, -12., kRatio2, 0.1666f, kMaxGain2, 15., kMaxAttn2, -40.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -12., kRatio1, 0.1666f, kMaxGain1, 15., kMaxAttn1, -40.,
    kOCL, 1, kOCLLevel, -0.3f);
  MakePresetFromNamedParams("ParallelDrums", 23,
    kSCHPF, 80., kInputTrim, 3., kOutputMix, 70., kOutputTrim, 3., kSidechain, 0,
    kDetector, 1, kAve2Rel, 1., kMode, 0, kPlugBypass, 0,
    kThresh2, -14., kRatio2, 0.1f, kMaxGain2, 20., kMaxAttn2, -30.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -14., kRatio1, 0.1f, kMaxGain1, 20., kMaxAttn1, -30.,
    kOCL, 1, kOCLLevel, -0.1f);
  MakePresetFromNamedParams("RhythmGtr", 21,
    kSCHPF, 40., kInputTrim, 0., kOutputMix, 90., kOutputTrim, 0., kSidechain, 0,
    kDetector, 1, kAve2Rel, 3., kMode, 0, kPlugBypass, 0,
    kThresh2, -12., kRatio2, 0.5, kMaxGain2, 10., kMaxAttn2, -10.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -12., kRatio1, 0.5, kMaxGain1, 10., kMaxAttn1, -10.);
  MakePresetFromNamedParams("BassGtr", 21,
    kSCHPF, 20., kInputTrim, 0., kOutputMix, 80., kOutputTrim, 0., kSidechain, 0,
    kDetector, 1, kAve2Rel, 4., kMode, 0, kPlugBypass, 0,
    kThresh2, -12., kRatio2, 0.25, kMaxGain2, 10., kMaxAttn2, -20.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -12., kRatio1, 0.25, kMaxGain1, 10., kMaxAttn1, -20.);
  MakePresetFromNamedParams("FilmDialog", 21,
    kSCHPF, 70., kInputTrim, 4., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 0, kAve2Rel, 3., kMode, 0, kPlugBypass, 0,
    kThresh2, -24., kRatio2, 0.667f, kMaxGain2, 12., kMaxAttn2, -15.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -24., kRatio1, 0.667f, kMaxGain1, 12., kMaxAttn1, -15.);
  MakePresetFromNamedParams("ExpGate", 21,
    kSCHPF, 20., kInputTrim, 0., kOutputMix, 100., kOutputTrim, 0., kSidechain, 0,
    kDetector, 1, kAve2Rel, 1., kMode, 0, kPlugBypass, 0,
    kThresh2, -30., kRatio2, 2., kMaxGain2, 0., kMaxAttn2, -40.,
    kThreshLink, 1, kRatioLink, 1, kMaxGainLink, 1, kMaxAttnLink, 1,
    kThresh1, -30., kRatio1, 2., kMaxGain1, 0., kMaxAttn1, -40.);
}

Evenlane::~Evenlane()
{
  // Released in the order they were made, before the framework's own teardown.
  mSCFilter.reset();
  mBypassDelay.reset();
  mLookaheadDelay.reset();
  mOversampler.reset();
  mClipCompDelay.reset();
}

// Called once per changed index. Each case stores the raw value plus whatever derived values the
// signal path and the editor read.
void Evenlane::OnParamChange(int paramIdx)
{
  // An index outside 0..24 reads 0 and falls to the default case, yet still bumps mParamVersion
  // and resends all values.
  const double value = paramIdx >= 0 && paramIdx < kNumParams ? GetParam(paramIdx)->Value() : 0.0;
  const float v = static_cast<float>(value);
  const bool on = value != 0.0;

  switch (paramIdx)
  {
    case kSCHPF:
      mSCHPFFreq = v;
      // This uses the current mFs, which is the framework default before the first reset.
      // ResetForRate reprograms the filter from mSCHPFFreq once the real rate is known.
      mSCFilter->SetFilter(mFs, v);
      break;
    case kInputTrim:
      mInputTrim = v;
      mInputTrimGain = DBToGain(v);
      break;
    case kOutputMix:
    {
      mOutputMix = v;
      // Example: 70 % gives wet 0.7 and dry 0.3; 100 % leaves no dry signal.
      const float wet = v / 100.0f;
      mWetGain = wet;
      mDryGain = 1.0f - wet;
      break;
    }
    case kOutputTrim:
      mOutputTrim = v;
      mOutputTrimGain = DBToGain(v);
      break;
    case kSidechain:
      mExtSidechain = on;
      break;
    case kDetector:
      mDetectorRMS = on;
      break;
    case kAve2Rel:
      mAve2Rel = v;
      // The return coefficients depend on both this value and mFs.
      UpdateReturnCoefficients();
      break;
    case kMode:
      mMode = static_cast<int>(value);
      // Peak Link and Ave link both couple the sets. Each set-2 parameter is sent set 1's value,
      // and that send can start a nested change for that index.
      if (mMode <= kModeAveLink)
      {
        for (int set2Idx = kThresh2; set2Idx <= kMaxAttn2; ++set2Idx)
          CopySet1ToSet2(set2Idx);
      }
      break;
    case kPlugBypass:
      mPlugBypass = on;
      break;
    case kThresh2:
    case kRatio2:
    case kMaxGain2:
    case kMaxAttn2:
      // A set-2 change reaches its detector members unless its pair is linked and the mode is Peak
      // Link or Ave link. Example: moving Thresh2 while Thresh Link is on in Ave link writes
      // nothing here.
      if (!(LinkFlag(paramIdx) && mMode <= kModeAveLink))
        WriteDetectorMembers(paramIdx);
      break;
    case kThreshLink:
    case kRatioLink:
    case kMaxGainLink:
    case kMaxAttnLink:
    {
      // kSet2ToLink is 4: kMaxGainLink (15) - 4 = kMaxGain2 (11). Turning a link on copies set 1's
      // value at once.
      const int set2Idx = paramIdx - kSet2ToLink;
      LinkFlag(set2Idx) = on;
      CoupleSet2(set2Idx);
      break;
    }
    case kThresh1:
    case kRatio1:
    case kMaxGain1:
    case kMaxAttn1:
      WriteDetectorMembers(paramIdx);
      // kSet1ToSet2 is 8: kRatio1 (18) - 8 = kRatio2 (10). Set 1's members are written first; a
      // coupled set 2 then takes the same value.
      CoupleSet2(paramIdx - kSet1ToSet2);
      break;
    case kMeterScale:
      mMeterScale = on;
      break;
    case kSCMon:
      mSCMon = on;
      break;
    case kOCL:
      mOCL = on;
      // The clear is only requested here, because this can run on the user-interface thread while
      // a block is in progress.
      mOversampler->RequestClear();
      break;
    case kOCLLevel:
    {
      mOCLLevel = v;
      const float gain = DBToGain(v);
      mOCLLevelGain = gain;
      // Example: -0.1 dB gives about 0.98855, and its reciprocal is about 1.01158. The range keeps
      // the gain below 1 and above zero, so the division is defined.
      mOCLLevelInv = 1.0f / gain;
      break;
    }
    default:
      break;
  }
  // The increment comes after every member write of the case above. A reader that loads the new
  // count with acquire also sees those writes.
  mParamVersion.fetch_add(1, std::memory_order_release);

  // All 25 values, not only this one: a change may have moved others (set 2 following set 1, a
  // mode change coupling the sets), and the editor's control states, markers and overlay each
  // depend on several parameters, so the editor settles from the whole set in index order.
  SendCurrentParamValuesFromDelegate();
}

// Only kThresh2, kRatio2 and kMaxGain2 are matched. Any other index, kMaxAttn2 included, returns
// mMaxAttnLink, so callers must pass a set-2 index.
RelaxedAtomic<bool>& Evenlane::LinkFlag(int set2Idx)
{
  switch (set2Idx)
  {
    case kThresh2:
      return mThreshLink;
    case kRatio2:
      return mRatioLink;
    case kMaxGain2:
      return mMaxGainLink;
    default:
      return mMaxAttnLink;
  }
}

// Reads the parameter's current value instead of taking one as an argument, so after a nested send
// it picks up whatever set 2 now holds. Examples: Thresh1 -12 dB gives mThreshScale1 ≈ 5.62,
// MaxGain1 8 dB gives 0.4, and MaxAttn1 -20 dB gives -1. Other indices change nothing.
void Evenlane::WriteDetectorMembers(int paramIdx)
{
  const float v = static_cast<float>(GetParam(paramIdx)->Value());
  switch (paramIdx)
  {
    case kThresh1:
      mThresh1 = v;
      mThreshScale1 = ThreshScale(v);
      break;
    case kRatio1:
      mRatio1 = v;
      // Ratio 1 gives slope 0, 0.333 gives about -0.667, and 2 gives 1.
      mRatioSlope1 = v - 1.0f;
      break;
    case kMaxGain1:
      mMaxGain1 = v;
      mMaxGainLog1 = v / 20.0f;
      break;
    case kMaxAttn1:
      mMaxAttn1 = v;
      mMaxAttnLog1 = v / 20.0f;
      break;
    case kThresh2:
      mThresh2 = v;
      mThreshScale2 = ThreshScale(v);
      break;
    case kRatio2:
      mRatio2 = v;
      mRatioSlope2 = v - 1.0f;
      break;
    case kMaxGain2:
      mMaxGain2 = v;
      mMaxGainLog2 = v / 20.0f;
      break;
    case kMaxAttn2:
      mMaxAttn2 = v;
      mMaxAttnLog2 = v / 20.0f;
      break;
    default:
      break;
  }
}

// Sends the normalized value, which stands for the same plain value only because each pair shares
// its range and shape. Nothing is sent when the two already match.
void Evenlane::CopySet1ToSet2(int set2Idx)
{
  const IParam* set1 = GetParam(set2Idx + kSet1ToSet2);
  // Not equal also when either is not a number.
  if (!(GetParam(set2Idx)->Value() == set1->Value()))
    SendParameterValueFromUI(set2Idx, set1->GetNormalized());
}

void Evenlane::CoupleSet2(int set2Idx)
{
  // With the pair unlinked in Left/Right or Mid/Side, set 2 keeps its own value. In every other
  // case, set 2 is copied and its members are rewritten.
  if (!(LinkFlag(set2Idx) || mMode <= kModeAveLink))
    return;
  CopySet1ToSet2(set2Idx);
  // Whatever the nested change did, set 2 now follows the copied value.
  WriteDetectorMembers(set2Idx);
}

void Evenlane::UpdateReturnCoefficients()
{
  // Example: Ave2Rel 5 gives r = 0.2 and a fast base of 0.993^0.2 ≈ 0.99860. A larger Ave2Rel
  // moves both bases closer to 1.
  const float r = 1.0f / mAve2Rel;
  const float fastBase = powf(kFastReturnBase, r);
  const float slowBase = powf(kSlowReturnBase, r);
  mRelFastBase = fastBase;
  mRelSlowBase = slowBase;
  // p rescales the per-sample coefficient to the rate, so base^44100 is reached per second at any
  // rate. At 44.1 kHz the coefficient equals its base; at 96 kHz p ≈ 0.459 and the fast
  // coefficient is about 0.99935.
  const float p = kReferenceRate / mFs;
  mRelFastCoef = powf(fastBase, p);
  mRelSlowCoef = powf(slowBase, p);
}

void Evenlane::OnReset()
{
  // GetSampleRate is read only here; everything after reads mFs.
  double rate = GetSampleRate();
  // The framework's default takes the place of a rate the reset cannot work with.
  if (!IsUsableSampleRate(rate))
    rate = DEFAULT_SAMPLE_RATE;
  // Stored before ResetForRate, which reads it.
  mFs = static_cast<float>(rate);
  ResetForRate();
}

void Evenlane::OnActivate(bool active)
{
  // Only activation resets; deactivation leaves the state as it is.
  if (active)
    ResetForRate();
}

void Evenlane::ResetForRate()
{
  const float fs = mFs;
  // 48 kHz keeps 550 (a window of 1101 samples), 96 kHz takes 1100 (2201), and 192 kHz takes 2200
  // (4401, all of mWindowBuf).
  int n = kWindowHalf;
  if (fs >= kQuadRate)
    n = kMaxWindowHalf;
  else if (fs >= kDoubleRate)
    n = kWindowHalfDoubleRate;
  const int length = 2 * n + 1;
  mWindowHalf = n;
  mWindowLength = length;

  // The oversampler is cleared before its latency is read, and that latency becomes the clip
  // compensation delay.
  mOversampler->ClearResampler();
  const int oversamplerLatency = mOversampler->GetLatency();
  mClipCompDelay->SetUpDelay(oversamplerLatency);

  // The reported latency is the oversampler's plus the half-window: with oversampler latency L at
  // 48 kHz it is L + 550.
  const int latency = oversamplerLatency + n;
  // SetLatency is called only when the value changes.
  if (latency != GetLatency())
    SetLatency(latency);

  // The bypass delay takes the whole reported latency, while the lookahead delay takes only the
  // half-window.
  mBypassDelay->SetUpDelay(latency);
  mLookaheadDelay->SetUpDelay(n);
  // Example: a window of 1101 samples gives about 9.08e-4.
  mWindowInv = 1.0f / static_cast<float>(length);
  // Every row is zeroed, not only the first length rows, so a shorter window after a rate drop
  // also starts from zeros.
  for (auto& pair : mWindowBuf)
    pair[0] = pair[1] = 0.0f;
  mWindowPos = 0;
  // The detector means restart at a tiny positive value, and the gains and envelopes at unity.
  mMean1 = mMean2 = 1e-14f;
  mLagGain1 = mLagGain2 = mEnv1 = mEnv2 = 1.0f;
  // The refresh interval and its countdown both start at the half-window.
  mRefreshInterval = n;
  mRefreshCount = n;
  // Reprograms the side-chain filter for the new rate from the stored cutoff.
  mSCFilter->ResetFilter(fs, mSCHPFFreq);

  UpdateReturnCoefficients();
  // At 88.2 kHz p = 0.5, so the rise coefficient is √0.92 ≈ 0.959.
  const float p = kReferenceRate / fs;
  mEnvRiseCoef = powf(kEnvelopeRise, p);
  mEnvFallCoef = powf(kEnvelopeFall, p);

  // A sixth of a second in samples: 48000 / 6 = 8000. IsUsableSampleRate has already rejected any
  // rate whose sixth would overflow this cast.
  mClipHoldTime = static_cast<int>(fs / 6.0f);
  // Clip holds start clear after every reset, so the clip meters rest.
  mClipHoldL = mClipHoldR = 0.0f;
}
