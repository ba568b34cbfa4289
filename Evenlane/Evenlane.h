#pragma once
#include <atomic>
#include <memory>

#include "IPlug_include_in_plug_hdr.h"
#include "IGraphics_include_in_plug_hdr.h"
#include "RelaxedAtomic.h"

class HPLPFilter2;
class FIRDelayComp2;
class Resampler;

const int kNumPresets = 19;

enum EParams
{
  kSCHPF = 0,
  kInputTrim,
  kOutputMix,
  kOutputTrim,
  kSidechain,
  kDetector,
  kAve2Rel,
  kMode,
  kPlugBypass,
  kThresh2,
  kRatio2,
  kMaxGain2,
  kMaxAttn2,
  kThreshLink,
  kRatioLink,
  kMaxGainLink,
  kMaxAttnLink,
  kThresh1,
  kRatio1,
  kMaxGain1,
  kMaxAttn1,
  kMeterScale,
  kSCMon,
  kOCL,
  kOCLLevel,
  kNumParams
};

// The pairs of detector set 1 and set 2, and each set-2 parameter and its link, lie at fixed
// distances in EParams.
constexpr int kSet1ToSet2 = kThresh1 - kThresh2;
constexpr int kSet2ToLink = kThreshLink - kThresh2;

// The items of "Mode".
enum EStereoMode
{
  kModePeakLink = 0,
  kModeAveLink,
  kModeLeftRight,
  kModeMidSide
};

// Tags of the editor's meter, marker and scale-overlay bitmaps.
enum ECtrlTags
{
  kCtrlTagGainMeter1 = 0,
  kCtrlTagGainMeter2,
  kCtrlTagAttnMeter1,
  kCtrlTagAttnMeter2,
  kCtrlTagAttnMeterExt1,
  kCtrlTagAttnMeterExt2,
  kCtrlTagClipMeterL,
  kCtrlTagClipMeterR,
  kCtrlTagMaxGainMark1,
  kCtrlTagMaxGainMark2,
  kCtrlTagMaxAttnMark1,
  kCtrlTagMaxAttnMark2,
  kCtrlTagMaxAttnMarkExt1,
  kCtrlTagMaxAttnMarkExt2,
  kCtrlTagScaleOverlay
};

// The dynamics processor.
//
// Hand-over between threads:
// - OnParamChange runs on the audio thread (host automation) or the
//   user-interface thread (editor edits, state restore); the signal path reads
//   the parameter copies and derived values at every sample. Those members
//   are RelaxedAtomic: each read sees a whole value written by some change.
// - The side-chain filter's coefficient pair is handed over inside
//   HPLPFilter2::SetFilter as one atomic word.
// - An "OCL" change only requests the clearing of the oversampler; the audio
//   thread carries it out between samples (Resampler::ClearIfRequested).
// - mParamVersion counts the changes, so the signal path need not read every one of those
//   members at every sample to see a change.
// - The meter values are RelaxedAtomic; mMeterReady is stored with release
//   after them and loaded with acquire before them.
// - OnReset and OnActivate run while no block runs; the members only they
//   and the signal path touch are plain.
// Members are protected so that tests can observe them through a subclass.
class Evenlane : public iplug::Plugin
{
public:
  explicit Evenlane(const iplug::InstanceInfo& info);
  // Host's releasing thread.
  ~Evenlane() override;

  // Audio thread (automation) or user-interface thread (editor, state restore).
  void OnParamChange(int paramIdx) override;
  // User-interface thread.
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;
  // User-interface thread, from the idle timer.
  void OnIdle() override;
  // Audio thread.
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  // Host's set-up thread, no block running.
  void OnReset() override;
  // Host's set-up thread, no block running.
  void OnActivate(bool active) override;

protected:
  // The averaging window's half-length at 176.4 kHz and above, the longest: the window buffer holds
  // 2 x 2200 + 1 samples of both detector sets.
  static constexpr int kMaxWindowHalf = 2200;

  // Every member has its value from construction on: a host may send a block of no frames (a flush
  // of parameter changes) before it sets up processing, and that block publishes the meters.
  float mWindowBuf[2 * kMaxWindowHalf + 1][2] = {};
  int mWindowHalf = 0;
  int mWindowPos = 0;
  int mWindowLength = 0;
  float mWindowInv = 0.0f;
  float mBypassL = 0.0f, mBypassR = 0.0f, mDelayedL = 0.0f, mDelayedR = 0.0f;
  double *mInL = nullptr, *mInR = nullptr, *mOutL = nullptr, *mOutR = nullptr, *mSCInL = nullptr, *mSCInR = nullptr;
  RelaxedAtomic<float> mThreshScale1;
  RelaxedAtomic<float> mThresh1 = -15.0f;
  RelaxedAtomic<float> mRatioSlope1;
  RelaxedAtomic<float> mRatio1 = 1.0f;
  RelaxedAtomic<float> mMaxGainLog1;
  RelaxedAtomic<float> mMaxGain1 = 20.0f;
  RelaxedAtomic<float> mMaxAttnLog1;
  RelaxedAtomic<float> mMaxAttn1 = -40.0f;
  RelaxedAtomic<float> mThreshScale2;
  RelaxedAtomic<float> mThresh2 = -15.0f;
  RelaxedAtomic<float> mRatioSlope2;
  RelaxedAtomic<float> mRatio2 = 1.0f;
  RelaxedAtomic<float> mMaxGainLog2;
  RelaxedAtomic<float> mMaxGain2 = 20.0f;
  RelaxedAtomic<float> mMaxAttnLog2;
  RelaxedAtomic<float> mMaxAttn2 = -40.0f;
  RelaxedAtomic<float> mSCHPFFreq = 70.0f;
  RelaxedAtomic<float> mInputTrimGain;
  RelaxedAtomic<float> mInputTrim = 0.0f;
  RelaxedAtomic<float> mOutputTrimGain;
  RelaxedAtomic<float> mOutputTrim = 0.0f;
  RelaxedAtomic<float> mOutputMix = 100.0f;
  RelaxedAtomic<float> mWetGain, mDryGain;
  RelaxedAtomic<float> mAve2Rel = 5.0f;
  RelaxedAtomic<float> mRelSlowBase, mRelFastBase;
  RelaxedAtomic<float> mOCLLevel = -0.1f;
  RelaxedAtomic<float> mOCLLevelInv, mOCLLevelGain;
  RelaxedAtomic<float> mMeterClipL, mMeterClipR;
  // The framework's default rate until the first reset stores the host's: the
  // parameter replay at initialisation divides by it before then.
  RelaxedAtomic<float> mFs = static_cast<float>(iplug::DEFAULT_SAMPLE_RATE);
  float mMainL = 0.0f, mMainR = 0.0f, mSCL = 0.0f, mSCR = 0.0f, mSCFiltL = 0.0f, mSCFiltR = 0.0f;
  float mOutSampleL = 0.0f, mOutSampleR = 0.0f, mDet1 = 0.0f;
  float mMean1 = 1e-14f;
  // Unity until the first frame: a block of no frames before any audio (a host flushing parameter
  // changes) leaves the meters at rest rather than at a cut without end.
  float mGain1 = 1.0f;
  RelaxedAtomic<float> mMeterGain1;
  float mDet2 = 0.0f;
  float mMean2 = 1e-14f;
  float mGain2 = 1.0f;
  RelaxedAtomic<float> mMeterGain2;
  float mLagGain1 = 1.0f, mLagGain2 = 1.0f;
  float mEnv1 = 1.0f, mEnv2 = 1.0f;
  RelaxedAtomic<float> mRelSlowCoef, mRelFastCoef;
  float mEnvFallCoef = 0.0f, mEnvRiseCoef = 0.0f;
  // No clipping held: the clip meters rest.
  float mClipHoldL = 0.0f, mClipHoldR = 0.0f;
  bool mOutput1Connected = true;
  RelaxedAtomic<bool> mPlugBypass = false, mExtSidechain = false, mThreshLink = false, mRatioLink = false,
                      mMaxGainLink = false, mMaxAttnLink = false;
  bool mInput2Connected = false, mInput3Connected = false;
  RelaxedAtomic<bool> mSCMon = false, mOCL = false, mDetectorRMS = false, mMeterScale = false;
  RelaxedAtomic<int> mMode = kModePeakLink;
  int mClipHoldCountL = 0, mClipHoldCountR = 0;
  int mClipHoldTime = 0;
  int mRefreshCount = 0, mRefreshInterval = 0;
  std::unique_ptr<HPLPFilter2> mSCFilter;
  std::unique_ptr<FIRDelayComp2> mBypassDelay, mLookaheadDelay;
  std::unique_ptr<Resampler> mOversampler;
  std::unique_ptr<FIRDelayComp2> mClipCompDelay;
  std::atomic<bool> mMeterReady{false};
  // Counts the parameter changes made: OnParamChange adds one (release) after its members are
  // written, so the signal path reads them again only when the count has moved (acquire).
  std::atomic<unsigned> mParamVersion{0};
  bool mLayoutDone = false;

private:
  // User-interface thread: fills a new editor context, then sets mLayoutDone.
  void LayoutEditor(iplug::igraphics::IGraphics* pGraphics);
  // The link flag of the pair whose set-2 parameter is set2Idx.
  RelaxedAtomic<bool>& LinkFlag(int set2Idx);
  // The set-1 or set-2 members of one parameter of the detector sets, from its value.
  void WriteDetectorMembers(int paramIdx);
  // Sends the set-1 value to the set-2 parameter where the two differ.
  void CopySet1ToSet2(int set2Idx);
  // While the pair is coupled: the copy, then the set-2 members from the result.
  void CoupleSet2(int set2Idx);
  // The release bases and coefficients from mAve2Rel and mFs.
  void UpdateReturnCoefficients();
  // Everything a reset does after the rate is stored.
  void ResetForRate();
  // Block start of the signal path: connection flags, channel positions, forced mode.
  void RouteBlock(iplug::sample** inputs, iplug::sample** outputs);
  // The parameter-derived values the per-frame signal path uses, read together.
  struct FrameSettings;
  FrameSettings ReadFrameSettings() const;
  // The per-frame signal path over one block.
  void ProcessFrames(int nFrames);
  // Block end: the four meter values, then the ready flag.
  void PublishMeters();
};
