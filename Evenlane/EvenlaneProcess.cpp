// The signal path: Evenlane::ProcessBlock and its block start, per-frame loop and block end.
#include "Evenlane.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "SignalClipper.h"
#include "SignalFloatModes.h"
#include "SignalGain.h"
#include "dsp/FIRDelayComp2.h"
#include "dsp/HPLPFilter2.h"
#include "dsp/Resampler.h"

namespace
{
constexpr float kMeanFloor = 1e-14f;
constexpr float kAverageScale = 1.115f;

bool IsFinite(float x) { return std::fabs(x) <= FLT_MAX; }

// A detector input sample that is not finite is heard as silence: the side-chain filter
// would otherwise keep an infinity or NaN in its state for good.
float DetectorInput(float x) { return IsFinite(x) ? x : 0.0f; }

// Rectified detector value of one set: the square for RMS, the scaled magnitude for Average.
float Rectify(float x, bool rms) { return rms ? x * x : std::fabs(x) * kAverageScale; }

// One envelope step toward the level. A level that is not finite (a mean that briefly holds an
// infinity or NaN until the exact recomputation replaces it) leaves the envelope where it was,
// since an envelope of NaN would never recover; from a finite level and envelope the step
// stays finite. The test sits on the level, off the envelope's sample-to-sample chain.
float FollowEnvelope(float env, float level, float riseCoef, float fallCoef)
{
  if (!IsFinite(level))
    return env;
  return (env - level) * (level > env ? riseCoef : fallCoef) + level;
}

// The exact sums of the first length pairs of the window, each set in one accumulator in index
// order. Rare (once every N + 1 samples), so kept out of line and out of the way of the frame loop.
[[gnu::noinline]] void SumWindow(const float (*window)[2], int length, float& sum1, float& sum2)
{
  sum1 = 0.0f;
  sum2 = 0.0f;
  for (int i = 0; i < length; ++i)
  {
    sum1 = sum1 + window[i][0];
    sum2 = sum2 + window[i][1];
  }
}

void CountDownClipHold(int& count, float& hold, int nFrames)
{
  count = count - nFrames;
  if (count < 0)
  {
    count = 0;
    hold = 0.0f;
  }
}
} // namespace

void Evenlane::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  SignalFloatModes::BeginBlock();
  RouteBlock(inputs, outputs);
  // An "OCL" change on another thread only asked for this; no oversampler call runs now.
  mOversampler->ClearIfRequested();
  CountDownClipHold(mClipHoldCountL, mClipHoldL, nFrames);
  CountDownClipHold(mClipHoldCountR, mClipHoldR, nFrames);
  if (nFrames > 0)
    ProcessFrames(nFrames);
  PublishMeters();
  SignalFloatModes::EndBlock();
}

void Evenlane::RouteBlock(iplug::sample** inputs, iplug::sample** outputs)
{
  mOutput1Connected = IsChannelConnected(iplug::kOutput, 1);
  mInput2Connected = IsChannelConnected(iplug::kInput, 2);
  mInput3Connected = IsChannelConnected(iplug::kInput, 3);

  mInL = inputs[0];
  mOutL = outputs[0];
  if (mOutput1Connected)
  {
    mInR = inputs[1];
    mOutR = outputs[1];
    mSCInL = mInput2Connected ? inputs[2] : mInL;
    mSCInR = mInput2Connected ? (mInput3Connected ? inputs[3] : inputs[2]) : mInR;
  }
  else
  {
    // A mono output has one channel to apply a gain to: detect as Peak Link until Mode is next set.
    mMode = kModePeakLink;
    mInR = mInL;
    mOutR = mOutL;
    mSCInL = mSCInR = mInput2Connected ? inputs[2] : mInL;
  }
}

void Evenlane::ProcessFrames(int nFrames)
{
  FIRDelayComp2& bypassDelay = *mBypassDelay;
  FIRDelayComp2& lookaheadDelay = *mLookaheadDelay;
  FIRDelayComp2& clipCompDelay = *mClipCompDelay;
  HPLPFilter2& scFilter = *mSCFilter;
  Resampler& oversampler = *mOversampler;
  const double* const inL = mInL;
  const double* const inR = mInR;
  const double* const scInL = mSCInL;
  const double* const scInR = mSCInR;
  double* const outL = mOutL;
  double* const outR = mOutR;
  const bool stereo = mOutput1Connected;
  const int windowLength = mWindowLength;
  const float windowInv = mWindowInv;
  const int refreshInterval = mRefreshInterval;
  const float envRiseCoef = mEnvRiseCoef;
  const float envFallCoef = mEnvFallCoef;
  const int clipHoldTime = mClipHoldTime;

  // The running state and the values of the current sample live in locals for the block;
  // the members take them back at its end.
  int windowPos = mWindowPos;
  int refreshCount = mRefreshCount;
  float mean1 = mMean1, mean2 = mMean2;
  float env1 = mEnv1, env2 = mEnv2;
  float lag1 = mLagGain1, lag2 = mLagGain2;
  float gain1 = mGain1, gain2 = mGain2;
  float clipHoldL = mClipHoldL, clipHoldR = mClipHoldR;
  int clipHoldCountL = mClipHoldCountL, clipHoldCountR = mClipHoldCountR;
  float mainL = 0.0f, mainR = 0.0f, scL = 0.0f, scR = 0.0f;
  float bypassL = 0.0f, bypassR = 0.0f, delayedL = 0.0f, delayedR = 0.0f;
  float filtL = 0.0f, filtR = 0.0f, det1 = 0.0f, det2 = 0.0f, outSampleL = 0.0f, outSampleR = 0.0f;
  SignalGainComputer computer1;
  SignalGainComputer computer2;

  for (int frame = 0; frame < nFrames; ++frame)
  {
    // S1: read.
    mainL = static_cast<float>(inL[frame]);
    mainR = static_cast<float>(inR[frame]);
    scL = static_cast<float>(scInL[frame]);
    scR = static_cast<float>(scInR[frame]);

    // S2, S3: the delays take the untrimmed input.
    bypassDelay.Process2(mainL, mainR, bypassL, bypassR);
    float dL, dR;
    lookaheadDelay.Process2(mainL, mainR, dL, dR);

    // S4: the trim in force now scales the detector input and the delayed audio alike.
    const float trim = mInputTrimGain;
    mainL = mainL * trim;
    mainR = mainR * trim;
    delayedL = dL * trim;
    delayedR = dR * trim;

    // S5, S6: the side-chain is never trimmed; the high-pass output is also the monitor signal.
    const bool ext = mExtSidechain;
    scFilter.Process2(DetectorInput(ext ? scL : mainL), DetectorInput(ext ? scR : mainR), filtL, filtR, true);

    // S7: split by mode.
    const int mode = mMode;
    if (mode == kModePeakLink)
    {
      // The signed value of the larger magnitude, the right one on a tie.
      det1 = det2 = std::fabs(filtL) > std::fabs(filtR) ? filtL : filtR;
    }
    else if (mode == kModeMidSide)
    {
      det1 = (filtL + filtR) * 0.5f;
      det2 = filtL - filtR;
    }
    else
    {
      det1 = filtL;
      det2 = filtR;
    }

    // S8, S9: threshold scale and rectification.
    const bool rms = mDetectorRMS;
    det1 = Rectify(det1 * mThreshScale1, rms);
    det2 = Rectify(det2 * mThreshScale2, rms);

    // S10: the window ring.
    float* slot = mWindowBuf[windowPos];
    const float out1 = slot[0];
    const float out2 = slot[1];
    slot[0] = det1;
    slot[1] = det2;
    windowPos = windowPos + 1 < windowLength ? windowPos + 1 : 0;

    // S11: running means.
    mean1 = mean1 + (det1 - out1) * windowInv;
    mean2 = mean2 + (det2 - out2) * windowInv;

    // S12: every (N + 1)-th sample the means are summed afresh, which also drops the
    // rounding that the running update gathers.
    const int count = refreshCount;
    refreshCount = count - 1;
    if (count <= 0)
    {
      float sum1, sum2;
      SumWindow(mWindowBuf, windowLength, sum1, sum2);
      mean1 = sum1 * windowInv;
      mean2 = sum2 * windowInv;
      refreshCount = refreshInterval;
    }

    // S13: floor.
    if (mean1 < kMeanFloor)
      mean1 = kMeanFloor;
    if (mean2 < kMeanFloor)
      mean2 = kMeanFloor;

    // S14, S15: level and envelope.
    env1 = FollowEnvelope(env1, rms ? sqrtf(mean1) : mean1, envRiseCoef, envFallCoef);
    env2 = FollowEnvelope(env2, rms ? sqrtf(mean2) : mean2, envRiseCoef, envFallCoef);

    // G1, G2: gain computers.
    const float slope1 = mRatioSlope1;
    const float slope2 = mRatioSlope2;
    const float g1 = computer1.Gain(env1, slope1, mMaxGainLog1, mMaxAttnLog1);
    const float g2 = computer2.Gain(env2, slope2, mMaxGainLog2, mMaxAttnLog2);

    // G3: lagging gains.
    const float fastCoef = mRelFastCoef;
    const float slowCoef = mRelSlowCoef;
    lag1 = SignalLagGain(lag1, g1, slope1, fastCoef, slowCoef);
    lag2 = SignalLagGain(lag2, g2, slope2, fastCoef, slowCoef);

    // G4: final gains; "Ave link" hands both sets the more extreme lagging gain of the two.
    float held1 = lag1;
    float held2 = lag2;
    if (mode == kModeAveLink)
    {
      held1 = slope1 >= 0.0f ? std::max(lag1, lag2) : std::min(lag1, lag2);
      held2 = slope2 >= 0.0f ? std::max(lag1, lag2) : std::min(lag1, lag2);
    }
    gain1 = SignalFinalGain(g1, held1, slope1);
    gain2 = SignalFinalGain(g2, held2, slope2);

    // G5: apply to the delayed audio.
    float wetL, wetR;
    if (mode == kModePeakLink)
    {
      wetL = delayedL * gain1;
      wetR = gain1 * delayedR;
    }
    else if (mode == kModeMidSide)
    {
      const float mid = ((delayedL + delayedR) * 0.5f) * gain1;
      const float side = ((delayedL - delayedR) * 0.5f) * gain2;
      wetL = mid + side;
      wetR = mid - side;
    }
    else
    {
      wetL = gain1 * delayedL;
      wetR = gain2 * delayedR;
    }

    // G6: mix and output trim.
    const float dry = mDryGain;
    const float wet = mWetGain;
    const float outTrim = mOutputTrimGain;
    const float mixL = (delayedL * dry + wetL * wet) * outTrim;
    const float mixR = (delayedR * dry + wetR * wet) * outTrim;

    // G7: the compensation delay runs every sample, so switching the clipper keeps the timing.
    clipCompDelay.Process2(mixL, mixR, outSampleL, outSampleR);

    // G8, G9: the clipper replaces the compensated pair.
    if (mOCL)
    {
      const float ceilingInv = mOCLLevelInv;
      const float ceiling = mOCLLevelGain;
      if (stereo)
      {
        float aL, aR, bL, bR;
        oversampler.Upsample2(mixL * ceilingInv, mixR * ceilingInv, aL, aR, bL, bR);
        const float clipAL = SignalClipCurve(aL);
        const float clipAR = SignalClipCurve(aR);
        SignalUpdateClipHold(aL, clipAL, clipHoldL, clipHoldCountL, clipHoldTime);
        SignalUpdateClipHold(aR, clipAR, clipHoldR, clipHoldCountR, clipHoldTime);
        float yL, yR;
        oversampler.Dwnsample2(clipAL, clipAR, SignalClipCurve(bL), SignalClipCurve(bR), yL, yR);
        outSampleL = SignalClampUnit(yL) * ceiling;
        outSampleR = SignalClampUnit(yR) * ceiling;
      }
      else
      {
        float a, b;
        oversampler.Upsample(mixL * ceilingInv, a, b);
        const float clipA = SignalClipCurve(a);
        SignalUpdateClipHold(a, clipA, clipHoldL, clipHoldCountL, clipHoldTime);
        float y;
        oversampler.Dwnsample(clipA, SignalClipCurve(b), y);
        outSampleL = SignalClampUnit(y) * ceiling;
      }
    }

    // G10, G11: the monitor, then bypass, which wins.
    if (mSCMon)
    {
      outSampleL = filtL;
      outSampleR = filtR;
    }
    if (mPlugBypass)
    {
      outSampleL = bypassL;
      outSampleR = bypassR;
    }

    // G12: write; a mono output has the left result only.
    outL[frame] = static_cast<double>(outSampleL);
    if (stereo)
      outR[frame] = static_cast<double>(outSampleR);
  }

  // G13: the positions move on by the frames processed.
  mInL += nFrames;
  mInR += nFrames;
  mSCInL += nFrames;
  mSCInR += nFrames;
  mOutL += nFrames;
  mOutR += nFrames;

  mWindowPos = windowPos;
  mRefreshCount = refreshCount;
  mMean1 = mean1;
  mMean2 = mean2;
  mEnv1 = env1;
  mEnv2 = env2;
  mLagGain1 = lag1;
  mLagGain2 = lag2;
  mGain1 = gain1;
  mGain2 = gain2;
  mClipHoldL = clipHoldL;
  mClipHoldR = clipHoldR;
  mClipHoldCountL = clipHoldCountL;
  mClipHoldCountR = clipHoldCountR;
  mMainL = mainL;
  mMainR = mainR;
  mSCL = scL;
  mSCR = scR;
  mBypassL = bypassL;
  mBypassR = bypassR;
  mDelayedL = delayedL;
  mDelayedR = delayedR;
  mSCFiltL = filtL;
  mSCFiltR = filtR;
  mDet1 = det1;
  mDet2 = det2;
  mOutSampleL = outSampleL;
  mOutSampleR = outSampleR;
}

void Evenlane::PublishMeters()
{
  // The values in dB / 20; the "1dB" scale doubles them, negative infinity included.
  const float scale = mMeterScale ? 2.0f : 1.0f;
  mMeterGain1 = log10f(mGain1) * scale;
  mMeterGain2 = log10f(mGain2) * scale;
  mMeterClipL = log10f(mClipHoldL) * scale;
  mMeterClipR = log10f(mClipHoldR) * scale;
  // Release: a reader that sees the flag also sees the four values.
  mMeterReady.store(true, std::memory_order_release);
}
