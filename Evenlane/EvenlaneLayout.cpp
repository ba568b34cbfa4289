// The editor's layout: background, font, resize corner, then each bitmap just before the controls
// that show it, top to bottom as they are drawn; later controls lie over earlier ones.

#include "Evenlane.h"
#include "IKnobControls.h"
#include "IVRadioButtonControl2.h"

using namespace iplug;
using namespace iplug::igraphics;

namespace
{
// IColor takes alpha first, so this colour is opaque; it is used for the MaxGain knobs' value
// text.
const IColor kMaxGainTextColor(255, 90, 90, 255);
// The threshold knobs' value text, with alpha 220 of 255.
const IColor kThreshTextColor(220, 255, 255, 0);

// The value text under a knob: only its colour differs from knob to knob.
IText KnobText(const IColor& color)
{
  // The font name must match the one LoadFont registers in LayoutEditor. The text is 17 pixels
  // high, centred at the bottom of the knob's rectangle.
  return IText(17.0f, color, "Poppins-Medium", EAlign::Center, EVAlign::Bottom, 0.0f, DEFAULT_TEXTENTRY_BGCOLOR,
               DEFAULT_TEXTENTRY_FGCOLOR);
}

// One frame of the knob's strip with its top-left corner at (x, y).
IRECT KnobAt(float x, float y, const IBitmap& bitmap)
{
  // Width and height come from one frame, not the whole strip. For example, a frame 60 wide and 70
  // high placed at (11, 44) gives (11, 44, 71, 114).
  return IRECT(x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH()));
}

// The look the Mode and Detector groups share: gray texts, the selected one white, no label.
IVStyle RadioStyle()
{
  IVStyle style = DEFAULT_STYLE;
  style.showLabel = false;
  style.colorSpec = IVColorSpec{{COLOR_TRANSPARENT, COLOR_GRAY, COLOR_WHITE, COLOR_GRAY, DEFAULT_HLCOLOR,
                                 COLOR_TRANSPARENT, COLOR_GRAY, DEFAULT_X2COLOR, DEFAULT_X3COLOR}};
  style.labelText = IText(30.0f, DEFAULT_TEXT_FGCOLOR, "Poppins-Medium", EAlign::Near, EVAlign::Middle, 0.0f,
                          DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR);
  // The item names are drawn in this value text, 18 pixels high and left-aligned within each
  // button.
  style.valueText = IText(18.0f, DEFAULT_TEXT_FGCOLOR, "Poppins-Medium", EAlign::Near, EVAlign::Middle, 0.0f,
                          DEFAULT_TEXTENTRY_BGCOLOR, DEFAULT_TEXTENTRY_FGCOLOR);
  return style;
}
} // namespace

// Runs for each new editor context. Every tagged control must be attached before mLayoutDone is
// set, because OnParamChangeUI looks controls up by tag only once the flag is true.
void Evenlane::LayoutEditor(IGraphics* pGraphics)
{
  IGraphics& g = *pGraphics;
  g.AttachBackground("Background.png");
  g.LoadFont("Poppins-Medium", "Poppins-Medium.ttf");
  // Scale mode resizes by scaling the whole layout, within the bounds set by SetScaleConstraints
  // at the end.
  g.AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_GRAY, COLOR_GRAY, COLOR_GRAY, 17.0f);

  // Markers are attached before the meters at the same spots, so each meter is drawn over its
  // marker. Set 1 sits at y 171 and set 2 at y 200, and the 80 frames are chosen by the value the
  // editor sends.
  const IBitmap maxGainMark = g.LoadBitmap("MGMeter.png", 80, false, 0);
  g.AttachControl(new IBitmapControl(645.0f, 171.0f, maxGainMark, kNoParameter, EBlend::Default), kCtrlTagMaxGainMark1, "");
  g.AttachControl(new IBitmapControl(645.0f, 200.0f, maxGainMark, kNoParameter, EBlend::Default), kCtrlTagMaxGainMark2, "");
  const IBitmap gainMeter = g.LoadBitmap("GainMeter.png", 80, false, 0);
  g.AttachControl(new IBitmapControl(645.0f, 171.0f, gainMeter, kNoParameter, EBlend::Default), kCtrlTagGainMeter1, "");
  g.AttachControl(new IBitmapControl(645.0f, 200.0f, gainMeter, kNoParameter, EBlend::Default), kCtrlTagGainMeter2, "");
  const IBitmap maxAttnMark = g.LoadBitmap("MAMeter.png", 80, false, 0);
  // The beyond-full-scale markers and meters sit at x 205, the within-full-scale ones at x 425;
  // all four share one bitmap per kind.
  g.AttachControl(new IBitmapControl(205.0f, 171.0f, maxAttnMark, kNoParameter, EBlend::Default), kCtrlTagMaxAttnMarkExt1, "");
  g.AttachControl(new IBitmapControl(205.0f, 200.0f, maxAttnMark, kNoParameter, EBlend::Default), kCtrlTagMaxAttnMarkExt2, "");
  g.AttachControl(new IBitmapControl(425.0f, 171.0f, maxAttnMark, kNoParameter, EBlend::Default), kCtrlTagMaxAttnMark1, "");
  g.AttachControl(new IBitmapControl(425.0f, 200.0f, maxAttnMark, kNoParameter, EBlend::Default), kCtrlTagMaxAttnMark2, "");
  const IBitmap attnMeter = g.LoadBitmap("AttnMeter.png", 80, false, 0);
  g.AttachControl(new IBitmapControl(205.0f, 171.0f, attnMeter, kNoParameter, EBlend::Default), kCtrlTagAttnMeterExt1, "");
  g.AttachControl(new IBitmapControl(205.0f, 200.0f, attnMeter, kNoParameter, EBlend::Default), kCtrlTagAttnMeterExt2, "");
  g.AttachControl(new IBitmapControl(425.0f, 171.0f, attnMeter, kNoParameter, EBlend::Default), kCtrlTagAttnMeter1, "");
  g.AttachControl(new IBitmapControl(425.0f, 200.0f, attnMeter, kNoParameter, EBlend::Default), kCtrlTagAttnMeter2, "");
  const IBitmap clipMeter = g.LoadBitmap("ClipMeter.png", 80, false, 0);
  // The clip meters share x 425 with the cut meters at rows 175.5 and 195.5. They are attached
  // later, so they are drawn over them.
  g.AttachControl(new IBitmapControl(425.0f, 175.5f, clipMeter, kNoParameter, EBlend::Default), kCtrlTagClipMeterL, "");
  g.AttachControl(new IBitmapControl(425.0f, 195.5f, clipMeter, kNoParameter, EBlend::Default), kCtrlTagClipMeterR, "");
  // A single-frame overlay; OnParamChangeUI hides it while MeterScale is 0.
  const IBitmap scaleOverlay = g.LoadBitmap("30dBscale.png", 1, false, 0);
  g.AttachControl(new IBitmapControl(196.0f, 182.0f, scaleOverlay, kNoParameter, EBlend::Default), kCtrlTagScaleOverlay, "");

  // These knob strips have 101 frames, and each knob's rectangle is one frame placed at its
  // top-left corner.
  const IBitmap trimKnob = g.LoadBitmap("TrimKnob.png", 101, false, 0);
  g.AttachControl(new IKnobControl(KnobAt(11.0f, 44.0f, trimKnob), trimKnob, kInputTrim, KnobText(COLOR_RED)), kNoTag, "");
  g.AttachControl(new IKnobControl(KnobAt(904.0f, 39.0f, trimKnob), trimKnob, kOutputTrim, KnobText(COLOR_RED)), kNoTag, "");
  const IBitmap ratioKnob = g.LoadBitmap("Knob.png", 101, false, 0);
  // The ratio knobs use IKnobControlRatio and the Ave2Rel knob uses IKnobControl2; every other
  // knob is an IKnobControl.
  g.AttachControl(new IKnobControlRatio(KnobAt(312.0f, 24.0f, ratioKnob), ratioKnob, kRatio1, KnobText(COLOR_RED)), kNoTag, "");
  g.AttachControl(new IKnobControlRatio(KnobAt(613.0f, 24.0f, ratioKnob), ratioKnob, kRatio2, KnobText(COLOR_RED)), kNoTag, "");
  const IBitmap maxGainKnob = g.LoadBitmap("BlueKnob.png", 101, false, 0);
  g.AttachControl(new IKnobControl(KnobAt(384.0f, 24.0f, maxGainKnob), maxGainKnob, kMaxGain1, KnobText(kMaxGainTextColor)), kNoTag, "");
  g.AttachControl(new IKnobControl(KnobAt(685.0f, 24.0f, maxGainKnob), maxGainKnob, kMaxGain2, KnobText(kMaxGainTextColor)), kNoTag, "");
  const IBitmap maxAttnKnob = g.LoadBitmap("KnobRev.png", 101, false, 0);
  g.AttachControl(new IKnobControl(KnobAt(456.0f, 24.0f, maxAttnKnob), maxAttnKnob, kMaxAttn1, KnobText(COLOR_RED)), kNoTag, "");
  g.AttachControl(new IKnobControl(KnobAt(757.0f, 24.0f, maxAttnKnob), maxAttnKnob, kMaxAttn2, KnobText(COLOR_RED)), kNoTag, "");
  const IBitmap threshKnob = g.LoadBitmap("KnobRevYellow.png", 101, false, 0);
  g.AttachControl(new IKnobControl(KnobAt(240.0f, 24.0f, threshKnob), threshKnob, kThresh1, KnobText(kThreshTextColor)), kNoTag, "");
  g.AttachControl(new IKnobControl(KnobAt(541.0f, 24.0f, threshKnob), threshKnob, kThresh2, KnobText(kThreshTextColor)), kNoTag, "");

  // Two-frame switches for the two-item enums: frame 0 shows the first item and frame 1 the
  // second.
  const IBitmap smallButton = g.LoadBitmap("SmallBtn.png", 2, false, 0);
  g.AttachControl(new IBSwitchControl(74.0f, 59.0f, smallButton, kSidechain), kNoTag, "");
  g.AttachControl(new IBSwitchControl(109.0f, 59.0f, smallButton, kSCMon), kNoTag, "");
  g.AttachControl(new IBSwitchControl(929.0f, 185.0f, smallButton, kMeterScale), kNoTag, "");
  g.AttachControl(new IBSwitchControl(880.0f, 113.0f, smallButton, kOCL), kNoTag, "");
  const IBitmap linkButton = g.LoadBitmap("LinkBtn.png", 2, false, 0);
  g.AttachControl(new IBSwitchControl(552.0f, 111.0f, linkButton, kThreshLink), kNoTag, "");
  g.AttachControl(new IBSwitchControl(624.0f, 111.0f, linkButton, kRatioLink), kNoTag, "");
  g.AttachControl(new IBSwitchControl(696.0f, 111.0f, linkButton, kMaxGainLink), kNoTag, "");
  g.AttachControl(new IBSwitchControl(768.0f, 111.0f, linkButton, kMaxAttnLink), kNoTag, "");

  const IBitmap mixKnob = g.LoadBitmap("SmallKnob.png", 101, false, 0);
  g.AttachControl(new IKnobControl(KnobAt(838.0f, 39.0f, mixKnob), mixKnob, kOutputMix, KnobText(COLOR_RED)), kNoTag, "");
  // This strip has 100 frames, not 101, and serves three knobs: SC HPF, Ave2Rel and OCL Level.
  const IBitmap smallKnob = g.LoadBitmap("Ave2RelKnob.png", 100, false, 0);
  g.AttachControl(new IKnobControl(KnobAt(138.0f, 54.0f, smallKnob), smallKnob, kSCHPF, KnobText(COLOR_RED)), kNoTag, "");
  g.AttachControl(new IKnobControl2(KnobAt(181.0f, 54.0f, smallKnob), smallKnob, kAve2Rel, KnobText(COLOR_RED)), kNoTag, "");
  g.AttachControl(new IKnobControl(KnobAt(833.0f, 110.0f, smallKnob), smallKnob, kOCLLevel, KnobText(COLOR_RED)), kNoTag, "");
  const IBitmap bypassButton = g.LoadBitmap("Btn.png", 2, false, 0);
  g.AttachControl(new IBSwitchControl(920.0f, 113.0f, bypassButton, kPlugBypass), kNoTag, "");

  const IVStyle radioStyle = RadioStyle();
  // The labels follow kMode's item order, so the selected button's index is the stored mode.
  g.AttachControl(new IVRadioButtonControl(IRECT(198.0f, 112.0f, 520.0f, 128.0f), kMode,
                                           {"Peak Link", "Ave Link", "Left/Right", "Mid/Side"}, "", radioStyle,
                                           EVShape::Rectangle, EDirection::Horizontal, 14.0f),
                  kNoTag, "");
  // Detector uses IVRadioButtonControl2 with the same style as the Mode group.
  g.AttachControl(new IVRadioButtonControl2(IRECT(152.0f, 34.0f, 222.0f, 50.0f), kDetector, {"Ave", "RMS"}, "",
                                            radioStyle, EVShape::Rectangle, EDirection::Horizontal, 10.0f),
                  kNoTag, "");

  // The resize corner can scale the editor from 0.67 to 1.5 times its size.
  g.SetScaleConstraints(0.67f, 1.5f);
  g.EnableMouseOver(true);
  // Set last, after every control exists, so that tag lookups in OnParamChangeUI find them.
  mLayoutDone = true;
}
