/*
 * ReferenceSettings holds the parameter values and ReferencePath runs them. Block takes one host
 * block, calls Frame once per sample with the settings as they stand, and then writes the meters
 * from the state the last frame left. All filter, window, envelope, lag and hold state lives in
 * the ReferencePath and carries over between blocks, so blocks must be fed in order and settings
 * may only be swapped between Block calls. Frame applies its override switches last, so bypass
 * wins over the side-chain monitor, and both win over the clipper.
 */
#pragma once
// A slow, literal model of the signal path for comparison, one sample at a time: the input trim,
// the side-chain's high-pass, the detector (Peak Link's louder channel, left and right, or mid and
// side; scaled by the threshold, rectified or squared, averaged over the look-ahead window), the
// envelope's rise and fall, the gain computer held within MaxGain and MaxAttn, the lagging gain,
// the gains applied per mode, the mix and output trim, the oversampled clipper with its meter hold,
// and the monitor and bypass switches. Plain queues stand for the delays, and every derived value
// is computed afresh from the parameter values at every sample. Only the oversampler is shared (it
// has tests of its own).
#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "dsp/Resampler.h"

struct ReferenceSettings
{
  float scHpf = 70.0f;
  float inputTrim = 0.0f;
  float outputMix = 100.0f;
  float outputTrim = 0.0f;
  bool extSideChain = false;
  bool rms = false;
  float ave2Rel = 5.0f;
  int mode = 0;
  bool bypass = false;
  float thresh[2] = {-15.0f, -15.0f};
  float ratio[2] = {1.0f, 1.0f};
  float maxGain[2] = {20.0f, 20.0f};
  float maxAttn[2] = {-40.0f, -40.0f};
  bool meterScale = false;
  bool scMon = false;
  bool ocl = false;
  float oclLevel = -0.1f;
};

class ReferencePath
{
public:
  ReferencePath(float fs, const ReferenceSettings& settings) : s(settings), mFs(fs)
  {
    // The window half-length N depends on the rate: 550 below 88200 Hz, 1100 below 176400 Hz and
    // 2200 above. At 44100 Hz the window holds 2N+1 = 1101 values. The audio is delayed by N, so
    // the window is centred on the sample it sets the gain for. Bypass is delayed by N+40, which
    // is the lookahead N plus the 40 of mComp on the unclipped output.
    mN = fs >= 176400.0f ? 2200 : fs >= 88200.0f ? 1100 : 550;
    mL = 2 * mN + 1;
    mWindow.assign(static_cast<size_t>(mL), {0.0f, 0.0f});
    mBypass.assign(static_cast<size_t>(mN + 40), {0.0f, 0.0f});
    mLookahead.assign(static_cast<size_t>(mN), {0.0f, 0.0f});
    mComp.assign(40, {0.0f, 0.0f});
    // The mean is first recomputed exactly on the frame where this countdown reaches 0, which is
    // the (N+1)th frame.
    mRefresh = mN;
    mOversampler.ClearResampler();
  }

  // The current parameter values; may change between blocks.
  ReferenceSettings s;

  // One block; main and side-chain as the routing hands them over (doubles, as the host's).
  void Block(const double* mainL, const double* mainR, const double* scL, const double* scR, double* outL,
             double* outR, int n, bool stereo)
  {
    // These are the MXCSR flush-to-zero and denormals-are-zero bits, so denormal inputs and
    // results count as zero for the whole block. The caller's mode is restored at the end.
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(saved | 0x8040u);
    // Holds expire only at block starts. A count that the block's length takes below zero drops
    // the hold before any frame of that block runs. Frames inside the block may then raise it
    // again.
    mHoldCount[0] -= n;
    mHoldCount[1] -= n;
    for (int c = 0; c < 2; ++c)
      if (mHoldCount[c] < 0)
      {
        mHoldCount[c] = 0;
        mHold[c] = 0.0f;
      }
    for (int i = 0; i < n; ++i)
    {
      float out[2];
      Frame(static_cast<float>(mainL[i]), static_cast<float>(mainR[i]), static_cast<float>(scL[i]),
            static_cast<float>(scR[i]), stereo, out);
      outL[i] = static_cast<double>(out[0]);
      if (stereo)
        outR[i] = static_cast<double>(out[1]);
    }
    // The meters come from the last frame's gains and the current holds. A hold of 0 gives
    // log10f(0) = negative infinity, and the 1dB scale doubles that too. Until a frame has run,
    // mGain is 0, so the gain meters also read negative infinity.
    const float scale = s.meterScale ? 2.0f : 1.0f;
    meterGain[0] = log10f(mGain[0]) * scale;
    meterGain[1] = log10f(mGain[1]) * scale;
    meterClip[0] = log10f(mHold[0]) * scale;
    meterClip[1] = log10f(mHold[1]) * scale;
    _mm_setcsr(saved);
  }

  float meterGain[2] = {0.0f, 0.0f};
  float meterClip[2] = {0.0f, 0.0f};

private:
  static float Pow10(float x) { return powf(10.0f, x); }

  // The queue's length is the delay. Each call takes out the oldest pair and appends the new one,
  // so a line of length N returns the input from N calls ago, and zeros at first.
  static std::array<float, 2> Delay(std::deque<std::array<float, 2>>& line, std::array<float, 2> in)
  {
    const std::array<float, 2> out = line.front();
    line.pop_front();
    line.push_back(in);
    return out;
  }

  // |Curve(v)| stays below 1 because tanh does, and it is close to v for small v. For v = 2,
  // tanh(4) ≈ 0.99933, and the square root gives ≈ 0.99966.
  static float Curve(float v)
  {
    const float sign = v < 0.0f ? -1.0f : 1.0f;
    return sign * sqrtf(tanhf(v * v));
  }

  // The ratio says how much the curve shrank the sample; v = 2 gives ≈ 2.0007. A zero or
  // flushed-to-zero curve gives NaN or infinity, which is refused. The count restarts at fs/6
  // (7350 at 44100 Hz) only when the ratio beats the current hold.
  void Hold(int c, float v)
  {
    const float r = std::fabs(v / Curve(v));
    if (r > mHold[c] && std::isfinite(r))
    {
      mHold[c] = r;
      mHoldCount[c] = static_cast<int>(mFs / 6.0f);
    }
  }

  // This is a branch-free clamp to [-1, 1]. For y = 0.4 it gives 0.7 − 0.3 = 0.4, and for y = 3 it
  // gives 2 − 1 = 1.
  static float Clamp(float y)
  {
    const float u = y * 0.5f;
    return std::fabs(u + 0.5f) - std::fabs(u - 0.5f);
  }

  void Frame(float mainL, float mainR, float scL, float scR, bool stereo, float out[2])
  {
    // Bypass takes the raw input before the trim, so the input trim never reaches it.
    const std::array<float, 2> bypass = Delay(mBypass, {mainL, mainR});
    const std::array<float, 2> d0 = Delay(mLookahead, {mainL, mainR});
    // The trim is applied after the lookahead delay, so the delayed audio takes the trim in force
    // when it leaves the delay, not when it entered.
    const float trim = Pow10(s.inputTrim / 20.0f);
    mainL = mainL * trim;
    mainR = mainR * trim;
    const float d[2] = {d0[0] * trim, d0[1] * trim};

    // An external side-chain is heard untrimmed. The internal one hears the trimmed main input.
    float x[2] = {s.extSideChain ? scL : mainL, s.extSideChain ? scR : mainR};
    // A one-pole low-pass is subtracted from its own input, which gives a high-pass. At 70 Hz and
    // 44100 Hz, c = exp(−0.00997) ≈ 0.9901.
    const float c = std::exp((s.scHpf * -6.2831855f) / mFs);
    const float a0 = 1.0f - c;
    float f[2];
    for (int ch = 0; ch < 2; ++ch)
    {
      mFilter[ch] = mFilter[ch] * c + a0 * x[ch];
      f[ch] = x[ch] - mFilter[ch];
    }

    float det[2];
    // In mode 0, both detectors get whichever channel has the larger magnitude, with its sign
    // kept; on a tie the right channel wins. Mode 3 takes the halved sum and the unhalved
    // difference. Other modes keep the channels as they are.
    if (s.mode == 0)
      det[0] = det[1] = std::fabs(f[0]) > std::fabs(f[1]) ? f[0] : f[1];
    else if (s.mode == 3)
    {
      det[0] = (f[0] + f[1]) * 0.5f;
      det[1] = f[0] - f[1];
    }
    else
    {
      det[0] = f[0];
      det[1] = f[1];
    }

    const std::array<float, 2> outgoing = mWindow[static_cast<size_t>(mPos)];
    for (int k = 0; k < 2; ++k)
    {
      // The detector is scaled so that a level 3 dB under the threshold becomes 1. At −15 dB the
      // factor is 10^0.9 ≈ 7.94.
      det[k] = det[k] * Pow10((s.thresh[k] + (-3.0f)) / (-20.0f));
      det[k] = s.rms ? det[k] * det[k] : std::fabs(det[k]) * 1.115f;
    }
    mWindow[static_cast<size_t>(mPos)] = {det[0], det[1]};
    mPos = mPos + 1 < mL ? mPos + 1 : 0;
    // The mean is updated incrementally by adding the new value and removing the one leaving the
    // window, each divided by the window length.
    const float inv = 1.0f / static_cast<float>(mL);
    for (int k = 0; k < 2; ++k)
      mMean[k] = mMean[k] + (det[k] - outgoing[static_cast<size_t>(k)]) * inv;
    const int count = mRefresh;
    mRefresh = count - 1;
    // The exact sum replaces the running mean. This clears the float drift, and it also clears a
    // NaN or infinity that has left the window, because (x − NaN) would keep the running mean NaN
    // forever.
    if (count <= 0)
    {
      for (int k = 0; k < 2; ++k)
      {
        float sum = 0.0f;
        for (const std::array<float, 2>& pair : mWindow)
          sum = sum + pair[static_cast<size_t>(k)];
        mMean[k] = sum * inv;
      }
      mRefresh = mN;
    }
    // The coefficients are raised to 44100/fs so time constants hold across rates. At 96000 Hz, p
    // ≈ 0.459 and rise ≈ 0.9624.
    const float p = 44100.0f / mFs;
    const float rise = powf(0.92f, p);
    const float fall = powf(0.9992f, p);
    for (int k = 0; k < 2; ++k)
    {
      // The floor keeps the envelope positive, so log10f below stays finite.
      if (mMean[k] < 1e-14f)
        mMean[k] = 1e-14f;
      const float level = s.rms ? sqrtf(mMean[k]) : mMean[k];
      mEnv[k] = (mEnv[k] - level) * (level > mEnv[k] ? rise : fall) + level;
    }

    const float r = 1.0f / s.ave2Rel;
    const float fast = powf(powf(0.993f, r), p);
    const float slow = powf(powf(0.9993f, r), p);
    float g[2];
    float slope[2];
    for (int k = 0; k < 2; ++k)
    {
      // The gain is computed in log10 units. With env 10 (20 dB over) and ratio 0.5, gl = −0.5, so
      // g ≈ 0.316 (−10 dB). The limits are dB divided by 20. The floor is applied last, so MaxAttn
      // wins if the two limits cross.
      slope[k] = s.ratio[k] - 1.0f;
      float gl = log10f(mEnv[k]) * slope[k];
      if (gl > s.maxGain[k] / 20.0f)
        gl = s.maxGain[k] / 20.0f;
      if (gl < s.maxAttn[k] / 20.0f)
        gl = s.maxAttn[k] / 20.0f;
      g[k] = powf(10.0f, gl);
      mGain[k] = g[k];
    }
    // When the ratio is 1 or more, the gain moves fast upward and slow downward. Below 1, it moves
    // fast downward and slow upward. A larger ave2Rel brings both coefficients closer to 1, so the
    // gain moves more slowly.
    for (int k = 0; k < 2; ++k)
    {
      const float h = mLag[k];
      float coef;
      if (slope[k] >= 0.0f)
        coef = g[k] > h ? fast : slow;
      else
        coef = h > g[k] ? fast : slow;
      mLag[k] = (h - g[k]) * coef + g[k];
    }
    // Mode 1 links the lags: it takes the larger lag when slope ≥ 0 and the smaller when slope <
    // 0. The gain ends as max(g, h) for slope ≥ 0 and min(g, h) for slope < 0.
    for (int k = 0; k < 2; ++k)
    {
      float h = mLag[k];
      if (s.mode == 1)
        h = slope[k] >= 0.0f ? std::max(mLag[0], mLag[1]) : std::min(mLag[0], mLag[1]);
      if (slope[k] >= 0.0f && h > g[k])
        mGain[k] = h;
      if (slope[k] < 0.0f && g[k] > h)
        mGain[k] = h;
    }

    float w[2];
    // Mode 0 applies only channel 0's gain to both channels.
    if (s.mode == 0)
    {
      w[0] = d[0] * mGain[0];
      w[1] = mGain[0] * d[1];
    }
    else if (s.mode == 3)
    {
      // Mid and half the side are gained apart and re-summed. With both gains at 1 this returns
      // d[0] and d[1] exactly.
      const float m = ((d[0] + d[1]) * 0.5f) * mGain[0];
      const float sd = ((d[0] - d[1]) * 0.5f) * mGain[1];
      w[0] = m + sd;
      w[1] = m - sd;
    }
    else
    {
      w[0] = mGain[0] * d[0];
      w[1] = mGain[1] * d[1];
    }
    const float wet = s.outputMix / 100.0f;
    const float dry = 1.0f - wet;
    const float outTrim = Pow10(s.outputTrim / 20.0f);
    const float o[2] = {(d[0] * dry + w[0] * wet) * outTrim, (d[1] * dry + w[1] * wet) * outTrim};
    // Only the unclipped output goes through mComp. The clipper takes o undelayed into the
    // oversampler.
    const std::array<float, 2> comp = Delay(mComp, {o[0], o[1]});

    out[0] = comp[0];
    out[1] = comp[1];
    if (s.ocl)
    {
      // Dividing by the ceiling maps it to 1. The curve and clamp bound the result there, and the
      // result is scaled back afterwards.
      const float ceiling = Pow10(s.oclLevel / 20.0f);
      const float ceilingInv = 1.0f / ceiling;
      if (stereo)
      {
        float a[2], b[2], y[2];
        mOversampler.Upsample2(o[0] * ceilingInv, o[1] * ceilingInv, a[0], a[1], b[0], b[1]);
        // Only the first of the two upsampled phases feeds the hold.
        Hold(0, a[0]);
        Hold(1, a[1]);
        mOversampler.Dwnsample2(Curve(a[0]), Curve(a[1]), Curve(b[0]), Curve(b[1]), y[0], y[1]);
        out[0] = Clamp(y[0]) * ceiling;
        out[1] = Clamp(y[1]) * ceiling;
      }
      else
      {
        float a, b, y;
        mOversampler.Upsample(o[0] * ceilingInv, a, b);
        // A mono output updates only the left hold, so the right clip meter stays at negative
        // infinity.
        Hold(0, a);
        mOversampler.Dwnsample(Curve(a), Curve(b), y);
        out[0] = Clamp(y) * ceiling;
      }
    }
    // The monitor outputs the high-passed detector input of this sample, with no delay.
    if (s.scMon)
    {
      out[0] = f[0];
      out[1] = f[1];
    }
    if (s.bypass)
    {
      out[0] = bypass[0];
      out[1] = bypass[1];
    }
  }

  float mFs;
  int mN;
  int mL;
  std::deque<std::array<float, 2>> mBypass;
  std::deque<std::array<float, 2>> mLookahead;
  std::deque<std::array<float, 2>> mComp;
  std::vector<std::array<float, 2>> mWindow;
  int mPos = 0;
  int mRefresh;
  float mFilter[2] = {0.0f, 0.0f};
  // The mean starts at the floor, and the envelope and lag start at unity gain, where log10 is 0.
  float mMean[2] = {1e-14f, 1e-14f};
  float mEnv[2] = {1.0f, 1.0f};
  float mLag[2] = {1.0f, 1.0f};
  float mGain[2] = {0.0f, 0.0f};
  float mHold[2] = {0.0f, 0.0f};
  int mHoldCount[2] = {0, 0};
  Resampler mOversampler;
};
