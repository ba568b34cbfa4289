// The signal path: Evenlane::ProcessBlock and its block start, per-frame loop and block end.
#include "Evenlane.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "SignalClipper.h"
#include "SignalFloatModes.h"
#include "SignalGain.h"
#include "SignalPair.h"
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

// Rectified detector values of both sets: the square for RMS, the scaled magnitude for Average.
SignalPair Rectify2(SignalPair x, bool rms)
{
  return rms ? x * x : SignalAbs(x) * SignalPair::All(kAverageScale);
}

// One envelope step of both sets toward their levels. A level that is not finite (a mean that
// briefly holds an infinity or NaN until the exact recomputation replaces it) leaves the
// envelope where it was, since an envelope of NaN would never recover; from a finite level and
// envelope the step stays finite.
SignalPair FollowEnvelope2(SignalPair env, SignalPair level, SignalPair riseCoef, SignalPair fallCoef)
{
  const SignalPair coef = SignalSelect(level > env, riseCoef, fallCoef);
  const SignalPair step = (env - level) * coef + level;
  return SignalSelect(SignalAbs(level) <= SignalPair::All(FLT_MAX), step, env);
}

// The exact sums of the first length pairs of the window, each set in one accumulator in index
// order. Rare (once every N + 1 samples), so kept out of line, out of the way of the frame loop.
[[gnu::noinline]] SignalPair SumWindow(const float (*window)[2], int length)
{
  SignalPair sum = SignalPair::All(0.0f);
  for (int i = 0; i < length; ++i)
    sum = sum + SignalPair::Load(window[i]);
  return sum;
}

// Frames per chunk of the frame loop, and the values that its stages hand on per frame.
constexpr int kChunkFrames = 64;
struct SignalChunk
{
  float bypassL[kChunkFrames], bypassR[kChunkFrames];
  float delayedL[kChunkFrames], delayedR[kChunkFrames];
  float filtL[kChunkFrames], filtR[kChunkFrames];
  int mode[kChunkFrames];
  // Pairs of the two detector sets, set 1 first.
  alignas(16) float env[kChunkFrames][2];
  alignas(16) float slope[kChunkFrames][2];
  alignas(16) float g[kChunkFrames][2];
  bool clip[kChunkFrames];
  float ceiling[kChunkFrames];
  // The clipper's stages as left-right pairs from 2k on: two frames side by side fill one register.
  alignas(16) float x[2 * kChunkFrames];
  alignas(16) float a[2 * kChunkFrames];
  alignas(16) float b[2 * kChunkFrames];
  float outL[kChunkFrames], outR[kChunkFrames];
};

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

struct Evenlane::FrameSettings
{
  float inputTrimGain;
  bool extSidechain;
  int mode;
  bool detectorRMS;
  float threshScale1, threshScale2;
  float ratioSlope1, ratioSlope2;
  float maxGainLog1, maxGainLog2;
  float maxAttnLog1, maxAttnLog2;
  float relFastCoef, relSlowCoef;
  float dryGain, wetGain, outputTrimGain;
  bool ocl;
  float oclLevelGain, oclLevelInv;
  bool scMon, plugBypass;
};

Evenlane::FrameSettings Evenlane::ReadFrameSettings() const
{
  return FrameSettings{mInputTrimGain, mExtSidechain,  mMode,          mDetectorRMS,  mThreshScale1, mThreshScale2,
                       mRatioSlope1,   mRatioSlope2,   mMaxGainLog1,   mMaxGainLog2,  mMaxAttnLog1,  mMaxAttnLog2,
                       mRelFastCoef,   mRelSlowCoef,   mDryGain,       mWetGain,      mOutputTrimGain, mOCL,
                       mOCLLevelGain,  mOCLLevelInv,   mSCMon,         mPlugBypass};
}

void Evenlane::ProcessFrames(int nFrames)
{
  FIRDelayComp2& bypassDelay = *mBypassDelay;
  FIRDelayComp2& lookaheadDelay = *mLookaheadDelay;
  FIRDelayComp2& clipCompDelay = *mClipCompDelay;
  HPLPFilter2& scFilter = *mSCFilter;
  Resampler& oversampler = *mOversampler;
  const bool stereo = mOutput1Connected;
  const int windowLength = mWindowLength;
  const float windowInv = mWindowInv;
  const int refreshInterval = mRefreshInterval;
  const SignalPair envRiseCoef = SignalPair::All(mEnvRiseCoef);
  const SignalPair envFallCoef = SignalPair::All(mEnvFallCoef);
  const SignalPair meanFloor = SignalPair::All(kMeanFloor);
  const int clipHoldTime = mClipHoldTime;

  // The running state lives in locals for the block; the members take it back at its end.
  int windowPos = mWindowPos;
  int refreshCount = mRefreshCount;
  SignalPair mean = SignalPairOf(mMean1, mMean2);
  SignalPair env = SignalPairOf(mEnv1, mEnv2);
  SignalPair lag = SignalPairOf(mLagGain1, mLagGain2);
  SignalPair gain = SignalPairOf(mGain1, mGain2);
  float clipHoldL = mClipHoldL, clipHoldR = mClipHoldR;
  int clipHoldCountL = mClipHoldCountL, clipHoldCountR = mClipHoldCountR;
  float mainL = 0.0f, mainR = 0.0f, scL = 0.0f, scR = 0.0f;
  SignalPair det = SignalPair::All(0.0f);
  SignalGainComputer computer1;
  SignalGainComputer computer2;

  // The parameter-derived values as of the last published change: each sample that uses one
  // first compares the change count, and only a moved count reads them all again.
  unsigned seenVersion = mParamVersion.load(std::memory_order_acquire);
  FrameSettings s = ReadFrameSettings();
  // The threshold scales, slopes and release coefficients as pairs of both sets, and
  // the mix gains for both channels, made once per change.
  struct SettingPairs
  {
    SignalPair threshScales, slopes, fastCoef, slowCoef, dryGain, wetGain, outTrimGain;
  };
  const auto pairsOf = [](const FrameSettings& fs) {
    return SettingPairs{SignalPairOf(fs.threshScale1, fs.threshScale2), SignalPairOf(fs.ratioSlope1, fs.ratioSlope2),
                        SignalPair::All(fs.relFastCoef),  SignalPair::All(fs.relSlowCoef),
                        SignalPair::All(fs.dryGain),      SignalPair::All(fs.wetGain),
                        SignalPair::All(fs.outputTrimGain)};
  };
  SettingPairs pairs = pairsOf(s);
  const auto plan = [&] {
    computer1.Plan(s.ratioSlope1, s.maxGainLog1, s.maxAttnLog1);
    computer2.Plan(s.ratioSlope2, s.maxGainLog2, s.maxAttnLog2);
  };
  plan();
  // Reads the settings again and plans the gain computers where a change was published since
  // the last read, and gives the pairs for the settings in force. The pairs are handed in and
  // given back, not assigned in here: a lambda that assigned them would keep them in memory, to
  // be loaded again for every frame.
  const auto refresh = [&](const SettingPairs& current) {
    const unsigned version = mParamVersion.load(std::memory_order_acquire);
    if (version == seenVersion)
      return current;
    seenVersion = version;
    s = ReadFrameSettings();
    plan();
    return pairsOf(s);
  };

  // Each sample takes the steps in their order, but the block is walked in chunks, one stage
  // over every frame of a chunk before the next stage: the library calls of one stage (the
  // logarithms and powers, the oversampler, the clip curves) are then independent from frame
  // to frame and overlap, where one long chain per frame would wait on each in turn. Each
  // sample reads the parameters in the stages that use them.
  SignalChunk c;
  for (int first = 0; first < nFrames; first += kChunkFrames)
  {
    const int count = std::min(kChunkFrames, nFrames - first);

    // The output of frame k: the side-chain monitor, then bypass, which wins; written out (a mono
    // output has the left only). A frame that does not clip takes this right after its mix.
    const auto writeOut = [&](int k) {
      float outSampleL = c.outL[k];
      float outSampleR = c.outR[k];
      if (s.scMon)
      {
        outSampleL = c.filtL[k];
        outSampleR = c.filtR[k];
      }
      if (s.plugBypass)
      {
        outSampleL = c.bypassL[k];
        outSampleR = c.bypassR[k];
      }
      mOutL[first + k] = static_cast<double>(outSampleL);
      if (stereo)
        mOutR[first + k] = static_cast<double>(outSampleR);
      c.outL[k] = outSampleL;
      c.outR[k] = outSampleR;
    };

    // Input and detector stage: the input read, the bypass and look-ahead delays, the input trim,
    // the detector input (own or side-chain) through the side-chain filter, its split into the two
    // detector sets by mode, the averaging window and the envelopes.
    for (int k = 0; k < count; ++k)
    {
      const int frame = first + k;
      pairs = refresh(pairs);
      mainL = static_cast<float>(mInL[frame]);
      mainR = static_cast<float>(mInR[frame]);
      scL = static_cast<float>(mSCInL[frame]);
      scR = static_cast<float>(mSCInR[frame]);

      bypassDelay.Process2(mainL, mainR, c.bypassL[k], c.bypassR[k]);
      float dL, dR;
      lookaheadDelay.Process2(mainL, mainR, dL, dR);

      // The trim in force now scales the detector input and the delayed audio alike.
      const float trim = s.inputTrimGain;
      mainL = mainL * trim;
      mainR = mainR * trim;
      c.delayedL[k] = dL * trim;
      c.delayedR[k] = dR * trim;

      // The side-chain is never trimmed; the high-pass output is also the monitor signal.
      const bool ext = s.extSidechain;
      float filtL, filtR;
      scFilter.Process2(DetectorInput(ext ? scL : mainL), DetectorInput(ext ? scR : mainR), filtL, filtR, true);
      c.filtL[k] = filtL;
      c.filtR[k] = filtR;

      const int mode = s.mode;
      c.mode[k] = mode;
      float det1, det2;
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

      const bool rms = s.detectorRMS;
      det = Rectify2(SignalPairOf(det1, det2) * pairs.threshScales, rms);

      float* slot = mWindowBuf[windowPos];
      const SignalPair out = SignalPair::Load(slot);
      det.Store(slot);
      windowPos = windowPos + 1 < windowLength ? windowPos + 1 : 0;

      mean = mean + (det - out) * SignalPair::All(windowInv);

      // Every (N + 1)-th sample the means are summed afresh, which also drops the rounding
      // that the running update gathers.
      const int countdown = refreshCount;
      refreshCount = countdown - 1;
      if (countdown <= 0)
      {
        mean = SumWindow(mWindowBuf, windowLength) * SignalPair::All(windowInv);
        refreshCount = refreshInterval;
      }

      // Raised to the floor where below it (a NaN stays).
      mean = SignalMax(meanFloor, mean);
      env = FollowEnvelope2(env, rms ? SignalSqrt(mean) : mean, envRiseCoef, envFallCoef);
      env.Store(c.env[k]);
    }

    // The gain computers of both detector sets.
    for (int k = 0; k < count; ++k)
    {
      pairs = refresh(pairs);
      pairs.slopes.Store(c.slope[k]);
      c.g[k][0] = computer1.PlannedGain(c.env[k][0]);
      c.g[k][1] = computer2.PlannedGain(c.env[k][1]);
    }

    // Gain stage: the lagging and final gains, their application by mode, the wet/dry mix, the
    // output trim and the clipper's compensation delay.
    bool anyClip = false;
    for (int k = 0; k < count; ++k)
    {
      pairs = refresh(pairs);
      const SignalPair slope = SignalPair::Load(c.slope[k]);
      const SignalPair g = SignalPair::Load(c.g[k]);
      lag = SignalLagGain2(lag, g, slope, pairs.fastCoef, pairs.slowCoef);

      const int mode = c.mode[k];
      gain = SignalFinalGain2(g, mode == kModeAveLink ? SignalLinkedLagGain2(lag, slope) : lag, slope);

      // From here to the mix the two channels sit side by side, left in lane 0.
      const SignalPair delayed = SignalPairOf(c.delayedL[k], c.delayedR[k]);
      SignalPair wetIn;
      if (mode == kModeMidSide)
      {
        const float delayedL = c.delayedL[k];
        const float delayedR = c.delayedR[k];
        const float mid = ((delayedL + delayedR) * 0.5f) * SignalPairFirst(gain);
        const float side = ((delayedL - delayedR) * 0.5f) * SignalPairSecond(gain);
        wetIn = SignalPairOf(mid + side, mid - side);
      }
      else
      {
        // Peak link applies the gain of set 1 to both channels.
        wetIn = delayed * (mode == kModePeakLink ? SignalPairOfFirst(gain) : gain);
      }
      const SignalPair mix = (delayed * pairs.dryGain + wetIn * pairs.wetGain) * pairs.outTrimGain;
      const float mixL = SignalPairFirst(mix);
      const float mixR = SignalPairSecond(mix);

      // The compensation delay runs every sample, so switching the clipper keeps the timing.
      clipCompDelay.Process2(mixL, mixR, c.outL[k], c.outR[k]);
      const bool clip = s.ocl;
      c.clip[k] = clip;
      anyClip = anyClip || clip;
      if (clip)
      {
        c.ceiling[k] = s.oclLevelGain;
        const float ceilingInv = s.oclLevelInv;
        (mix * SignalPair::All(ceilingInv)).Store(c.x + 2 * k);
      }
      else
        writeOut(k);
    }

    // Output clipper: it replaces the compensated output where it is on: up-sampling, the
    // clip curve with the holds from the first double-rate samples, down-sampling, the clamp.
    // Stereo frames that clip in pairs of successive frames go through the oversampler two at
    // a time. Pairs of a chunk start at 2k: x, a and b are the pairs of frame k.
    const auto twice = [&](int k) { return stereo && k + 1 < count && c.clip[k] && c.clip[k + 1]; };
    for (int k = 0; anyClip && k < count; ++k)
    {
      const float* x = c.x + 2 * k;
      float* a = c.a + 2 * k;
      float* b = c.b + 2 * k;
      if (twice(k))
      {
        oversampler.Upsample2Twice(x, a, b);
        ++k;
      }
      else if (c.clip[k] && stereo)
        oversampler.Upsample2(x[0], x[1], a[0], a[1], b[0], b[1]);
      else if (c.clip[k])
        oversampler.Upsample(x[0], a[0], b[0]);
    }
    for (int k = 0; anyClip && k < count; ++k)
      if (c.clip[k])
      {
        float* a = c.a + 2 * k;
        float* b = c.b + 2 * k;
        const float aL = a[0];
        a[0] = SignalClipCurve(aL);
        SignalUpdateClipHold(aL, a[0], clipHoldL, clipHoldCountL, clipHoldTime);
        b[0] = SignalClipCurve(b[0]);
        if (stereo)
        {
          const float aR = a[1];
          a[1] = SignalClipCurve(aR);
          SignalUpdateClipHold(aR, a[1], clipHoldR, clipHoldCountR, clipHoldTime);
          b[1] = SignalClipCurve(b[1]);
        }
      }
    const auto clampOut = [&](int k, float yL, float yR) {
      c.outL[k] = SignalClampUnit(yL) * c.ceiling[k];
      c.outR[k] = SignalClampUnit(yR) * c.ceiling[k];
    };
    for (int k = 0; anyClip && k < count; ++k)
    {
      const float* a = c.a + 2 * k;
      const float* b = c.b + 2 * k;
      float y[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      if (twice(k))
      {
        oversampler.Dwnsample2Twice(a, b, y);
        clampOut(k, y[0], y[1]);
        clampOut(++k, y[2], y[3]);
        continue;
      }
      if (c.clip[k] && stereo)
        oversampler.Dwnsample2(a[0], a[1], b[0], b[1], y[0], y[1]);
      else if (c.clip[k])
        oversampler.Dwnsample(a[0], b[0], y[0]);
      if (c.clip[k])
        clampOut(k, y[0], y[1]);
    }

    // The output of the frames that clip (monitor, bypass, write).
    for (int k = 0; anyClip && k < count; ++k)
      if (c.clip[k])
      {
        pairs = refresh(pairs);
        writeOut(k);
      }

    // The values of the last sample stay in the members.
    const int last = count - 1;
    mBypassL = c.bypassL[last];
    mBypassR = c.bypassR[last];
    mDelayedL = c.delayedL[last];
    mDelayedR = c.delayedR[last];
    mSCFiltL = c.filtL[last];
    mSCFiltR = c.filtR[last];
    mOutSampleL = c.outL[last];
    mOutSampleR = c.outR[last];
  }

  // Block end: the channel positions move on by the frames processed.
  mInL += nFrames;
  mInR += nFrames;
  mSCInL += nFrames;
  mSCInR += nFrames;
  mOutL += nFrames;
  mOutR += nFrames;

  mWindowPos = windowPos;
  mRefreshCount = refreshCount;
  mMean1 = SignalPairFirst(mean);
  mMean2 = SignalPairSecond(mean);
  mEnv1 = SignalPairFirst(env);
  mEnv2 = SignalPairSecond(env);
  mLagGain1 = SignalPairFirst(lag);
  mLagGain2 = SignalPairSecond(lag);
  mGain1 = SignalPairFirst(gain);
  mGain2 = SignalPairSecond(gain);
  mClipHoldL = clipHoldL;
  mClipHoldR = clipHoldR;
  mClipHoldCountL = clipHoldCountL;
  mClipHoldCountR = clipHoldCountR;
  mMainL = mainL;
  mMainR = mainR;
  mSCL = scL;
  mSCR = scR;
  mDet1 = SignalPairFirst(det);
  mDet2 = SignalPairSecond(det);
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
