// The editor's side of the processor: control states, limit markers and the scale overlay by
// parameter, and the meter refresh from the idle timer. Both run on the user-interface thread.

#include "Evenlane.h"

using namespace iplug;
using namespace iplug::igraphics;

namespace
{
// A cut deeper than this (a hair above full scale) leaves the within-full-scale marker.
constexpr float kFullScaleMarkLimit = 1.00625f;

void SetTagged(IGraphics& g, int tag, float value)
{
  if (IControl* pControl = g.GetControlWithTag(tag))
    pControl->SetValueFromDelegate(static_cast<double>(value), 0);
}

// The MaxAttn markers of one set from its depth v: within full scale, and beyond it.
void SetMaxAttnMarks(IGraphics& g, int markTag, int extTag, float v)
{
  SetTagged(g, markTag, v > kFullScaleMarkLimit ? 0.0f : v);
  SetTagged(g, extTag, v - 1.0f);
}

// One set's boost, cut and cut-beyond-full-scale meters from its meter value g.
void SetGainMeters(IGraphics& graphics, float g, int gainTag, int attnTag, int attnExtTag)
{
  if (g >= 0.0f)
  {
    SetTagged(graphics, gainTag, g);
    SetTagged(graphics, attnTag, 0.0f);
    SetTagged(graphics, attnExtTag, 0.0f);
    return;
  }
  // A cut, and also a value that is not a number.
  const float a = -g;
  SetTagged(graphics, gainTag, 0.0f);
  SetTagged(graphics, attnTag, a);
  SetTagged(graphics, attnExtTag, a - 1.0f);
}
} // namespace

void Evenlane::OnParamChangeUI(int paramIdx, EParamSource)
{
  IGraphics* pGraphics = GetUI();
  if (!pGraphics || !mLayoutDone)
    return;
  IGraphics& g = *pGraphics;
  const float m = mMeterScale ? 2.0f : 1.0f;
  // In Peak Link, set 2's limits are set 1's; a set-1 change also reaches set 2 in Ave link.
  const bool peakLink = mMode == kModePeakLink;
  const bool linkedMode = peakLink || mMode == kModeAveLink;

  switch (paramIdx)
  {
    case kMode:
    {
      const double mode = GetParam(kMode)->Value();
      if (mode == 0.0 || mode == 1.0)
      {
        for (int idx : {kThresh2, kRatio2, kMaxGain2, kMaxAttn2, kThreshLink, kRatioLink, kMaxGainLink, kMaxAttnLink})
          g.DisableControl(idx, true);
      }
      else
      {
        for (int set2Idx = kThresh2; set2Idx <= kMaxAttn2; ++set2Idx)
          g.DisableControl(set2Idx, GetParam(set2Idx + kSet2ToLink)->Value() == 1.0);
        for (int linkIdx = kThreshLink; linkIdx <= kMaxAttnLink; ++linkIdx)
          g.DisableControl(linkIdx, false);
      }
      break;
    }
    case kThreshLink:
    case kRatioLink:
    case kMaxGainLink:
    case kMaxAttnLink:
    {
      const int set2Idx = paramIdx - kSet2ToLink;
      if (GetParam(paramIdx)->Value() == 1.0)
        g.DisableControl(set2Idx, true);
      else if (mMode == kModeLeftRight || mMode == kModeMidSide)
        g.DisableControl(set2Idx, false);
      break;
    }
    case kMaxGain2:
      SetTagged(g, kCtrlTagMaxGainMark2, (mMaxGainLink || peakLink ? mMaxGainLog1 : mMaxGainLog2) * m);
      break;
    case kMaxAttn2:
      SetMaxAttnMarks(g, kCtrlTagMaxAttnMark2, kCtrlTagMaxAttnMarkExt2,
                      -(mMaxAttnLink || peakLink ? mMaxAttnLog1 : mMaxAttnLog2) * m);
      break;
    case kMaxGain1:
    {
      const float gain = mMaxGainLog1 * m;
      SetTagged(g, kCtrlTagMaxGainMark1, gain);
      if (mMaxGainLink || linkedMode)
        SetTagged(g, kCtrlTagMaxGainMark2, gain);
      break;
    }
    case kMaxAttn1:
    {
      const float v = -mMaxAttnLog1 * m;
      SetMaxAttnMarks(g, kCtrlTagMaxAttnMark1, kCtrlTagMaxAttnMarkExt1, v);
      if (mMaxAttnLink || linkedMode)
        SetMaxAttnMarks(g, kCtrlTagMaxAttnMark2, kCtrlTagMaxAttnMarkExt2, v);
      break;
    }
    case kMeterScale:
      if (IControl* pOverlay = g.GetControlWithTag(kCtrlTagScaleOverlay))
        pOverlay->Hide(!mMeterScale);
      break;
    case kOCL:
      g.DisableControl(kOCLLevel, !mOCL);
      break;
    default:
      break;
  }
}

void Evenlane::OnIdle()
{
  IGraphics* pGraphics = GetUI();
  // The flag keeps its state while no editor is open, so the first tick after opening shows the last block.
  if (!pGraphics || !mMeterReady.load(std::memory_order_acquire))
    return;
  float g1 = mMeterGain1;
  float g2 = mMeterGain2;
  float clipL = mMeterClipL;
  float clipR = mMeterClipR;
  if (mPlugBypass)
    g1 = g2 = clipL = clipR = 0.0f;
  // Set 1 drives both channels in Peak Link (and with a mono output).
  if (mMode == kModePeakLink)
    g2 = g1;
  SetGainMeters(*pGraphics, g1, kCtrlTagGainMeter1, kCtrlTagAttnMeter1, kCtrlTagAttnMeterExt1);
  SetGainMeters(*pGraphics, g2, kCtrlTagGainMeter2, kCtrlTagAttnMeter2, kCtrlTagAttnMeterExt2);
  SetTagged(*pGraphics, kCtrlTagClipMeterL, clipL);
  SetTagged(*pGraphics, kCtrlTagClipMeterR, clipR);
  mMeterReady.store(false, std::memory_order_relaxed);
}
