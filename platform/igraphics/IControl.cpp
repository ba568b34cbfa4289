/*
 * Holds each control's list of (parameter index, value) pairs, one per value index; every accessor
 * checks the index and falls back to 0.0 or kNoParameter. User changes store a value, then call
 * SetDirty(true), which clips, sends to the delegate, updates peers and runs the action function.
 * Delegate changes go through SetValueFromDelegate, which only redraws. The bases reuse this path:
 * knobs accumulate a drag value, switches cycle states, bitmaps map values to frames, and vector
 * controls split and paint their rectangles.
 */
#include "IControl.h"

#include <algorithm>

#include "IGraphics.h"
#include "IGraphicsEditorDelegate.h"

namespace iplug
{
namespace igraphics
{

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
: mRECT(bounds)
, mTargetRECT(bounds)
, mActionFunc(std::move(actionFunc))
{
  // A single-value control always has one entry, even with no parameter.
  mVals.push_back({paramIdx, 0.0});
}

IControl::IControl(const IRECT& bounds, const std::initializer_list<int>& params, IActionFunction actionFunc)
: mRECT(bounds)
, mTargetRECT(bounds)
, mActionFunc(std::move(actionFunc))
{
  // An empty list gives a control with no values; GetValue then returns 0.0 and SetValue does
  // nothing.
  for (int paramIdx : params)
    mVals.push_back({paramIdx, 0.0});
}

void IControl::SetDelegate(IGEditorDelegate& dlg)
{
  mDelegate = &dlg;
  // OnInit runs only after the delegate is set, so GetParam works inside it.
  OnInit();
}

IGraphics* IControl::GetUI() const { return mDelegate ? mDelegate->GetUI() : nullptr; }

double IControl::GetValue(int valIdx) const
{
  return valIdx >= 0 && valIdx < NVals() ? mVals[static_cast<size_t>(valIdx)].value : 0.0;
}

void IControl::SetValue(double value, int valIdx)
{
  if (valIdx >= 0 && valIdx < NVals())
    mVals[static_cast<size_t>(valIdx)].value = value;
}

int IControl::GetParamIdx(int valIdx) const
{
  return valIdx >= 0 && valIdx < NVals() ? mVals[static_cast<size_t>(valIdx)].idx : kNoParameter;
}

void IControl::SetParamIdx(int paramIdx, int valIdx)
{
  if (valIdx >= 0 && valIdx < NVals())
    mVals[static_cast<size_t>(valIdx)].idx = paramIdx;
}

const IParam* IControl::GetParam(int valIdx) const
{
  const int paramIdx = GetParamIdx(valIdx);
  if (!mDelegate || paramIdx < 0 || paramIdx >= mDelegate->NParams())
    return nullptr;
  return mDelegate->GetParam(paramIdx);
}

int IControl::LinkedToParam(int paramIdx) const
{
  for (int v = 0; v < NVals(); ++v)
  {
    if (mVals[static_cast<size_t>(v)].idx == paramIdx)
      return v;
  }
  return kNoValIdx;
}

void IControl::ForValIdx(int valIdx, const std::function<void(int)>& func) const
{
  // Any index of 0 or more means that one index, and one out of range does nothing; kNoValIdx or
  // lower means every index.
  if (valIdx > kNoValIdx)
  {
    if (valIdx < NVals())
      func(valIdx);
    return;
  }
  for (int v = 0; v < NVals(); ++v)
    func(v);
}

void IControl::SetDirty(bool triggerAction, int valIdx)
{
  mDirty = true;
  if (!triggerAction)
    return;
  // All values are clipped before any is sent, so the delegate and peers only see 0..1.
  ForValIdx(valIdx, [this](int v) { SetValue(std::clamp(GetValue(v), 0.0, 1.0), v); });
  ForValIdx(valIdx, [this](int v) {
    const int paramIdx = GetParamIdx(v);
    // Values without a parameter are not sent, but the action function below still runs.
    if (paramIdx > kNoParameter && mDelegate)
    {
      mDelegate->SendParameterValueFromUI(paramIdx, GetValue(v));
      if (IGraphics* pGraphics = GetUI())
        pGraphics->UpdatePeers(this, v);
    }
  });
  if (mActionFunc)
    mActionFunc(this);
}

void IControl::SetValueFromDelegate(double value, int valIdx)
{
  const IGraphics* pGraphics = GetUI();
  // A drag in progress wins over the delegate's value.
  if (pGraphics && pGraphics->ControlIsCaptured(this))
    return;
  // An equal value neither stores nor redraws.
  if (GetValue(valIdx) != value)
  {
    SetValue(value, valIdx);
    SetDirty(false);
  }
}

void IControl::SetValueFromUserInput(double value, int valIdx)
{
  if (GetValue(valIdx) != value)
  {
    SetValue(value, valIdx);
    // Only the given index is sent, not every value.
    SetDirty(true, valIdx);
  }
}

void IControl::SetValueToDefault(int valIdx)
{
  // A single-value control resets its one value whatever index it is asked for.
  if (NVals() == 1)
    valIdx = 0;
  ForValIdx(valIdx, [this](int v) {
    if (const IParam* pParam = GetParam(v))
      SetValue(pParam->GetDefault(true), v);
  });
  // The action runs even when no value had a parameter to reset.
  SetDirty(true, valIdx);
}

void IControl::SetDisabled(bool disable)
{
  mBlend.mWeight = disable ? GRAYED_ALPHA : 1.0f;
  mDisabled = disable;
  SetDirty(false);
}

void IControl::Hide(bool hide)
{
  mHide = hide;
  SetDirty(false);
}

void IControl::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // Only the right button prompts; the base does nothing on a left click.
  if (mod.R)
    PromptUserInput(GetValIdxForPos(x, y));
}

void IControl::OnMouseDblClick(float x, float y, const IMouseMod&) { SetValueToDefault(GetValIdxForPos(x, y)); }

void IControl::OnMouseOver(float, float, const IMouseMod&)
{
  if (mMouseIsOver)
    return;
  mMouseIsOver = true;
  SetDirty(false);
}

void IControl::OnMouseOut()
{
  if (!mMouseIsOver)
    return;
  mMouseIsOver = false;
  SetDirty(false);
}

void IControl::PromptUserInput(int valIdx)
{
  IGraphics* pGraphics = GetUI();
  // mDisablePrompt starts true, so a prompt opens only after DisablePrompt(false), and only for a
  // value bound to a parameter.
  if (mDisablePrompt || !pGraphics || valIdx <= kNoValIdx || !GetParam(valIdx))
    return;
  pGraphics->PromptUserInput(*this, mRECT, valIdx);
}

int FrameForValue(double value, int nFrames)
{
  if (nFrames <= 1)
    return 1;
  // 1 + int(0.5 + value (N - 1)) within 1..N; written so that no conversion overflows.
  const double x = 0.5 + value * static_cast<double>(nFrames - 1);
  // This catches NaN and values below the first step; infinities fall into this test or the next
  // one. For example, value 0.2 with N = 5 gives x = 1.3 and frame 2; value 1 gives x = 4.5 >= 4
  // and frame 5.
  if (!(x >= 1.0))
    return 1;
  if (x >= static_cast<double>(nFrames - 1))
    return nFrames;
  return 1 + static_cast<int>(x);
}

int IBitmapBase::GetFrame() const { return FrameForValue(mControl->GetValue(), mBitmap.N()); }

void IBitmapBase::DrawBitmap(IGraphics& g) const
{
  g.DrawBitmap(mBitmap, mControl->GetRECT(), GetFrame(), &mControl->GetBlend());
}

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
: IControl(bounds, paramIdx)
, mDirection(direction)
, mGearing(gearing)
{
}

void IKnobControlBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  // A drag starts from the current value and accumulates unclipped deltas in mMouseDragValue.
  mMouseDragValue = GetValue();
  if (mHideCursorOnDrag)
  {
    if (IGraphics* pGraphics = GetUI())
      pGraphics->HideMouseCursor(true);
  }
  // Chained so a right-button press still prompts.
  IControl::OnMouseDown(x, y, mod);
}

void IKnobControlBase::OnMouseUp(float, float, const IMouseMod&)
{
  if (mHideCursorOnDrag)
  {
    if (IGraphics* pGraphics = GetUI())
      pGraphics->HideMouseCursor(false);
  }
  mMouseDown = false;
  SetDirty(false);
}

void IKnobControlBase::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod)
{
  const double gearing = IsFineControl(mod) ? mGearing * 10.0 : mGearing;
  const IRECT dragBounds = GetKnobDragBounds();
  if (mDirection == EDirection::Vertical)
    mMouseDragValue += static_cast<double>(dY) / static_cast<double>(dragBounds.T - dragBounds.B) / gearing;
  else
    mMouseDragValue += static_cast<double>(dX) / static_cast<double>(dragBounds.R - dragBounds.L) / gearing;
  // Clipping the accumulator means reversing the drag at an end responds at once.
  mMouseDragValue = std::clamp(mMouseDragValue, 0.0, 1.0);

  // A stepped parameter shows the step it is on while the drag keeps its fine position.
  double value = mMouseDragValue;
  const IParam* pParam = GetParam();
  if (pParam && pParam->GetStepped() && pParam->GetStep() > 0.0)
    value = pParam->ConstrainNormalized(mMouseDragValue);
  SetValue(value);
  SetDirty(true);
}

void IKnobControlBase::OnMouseWheel(float, float, const IMouseMod& mod, float d)
{
  const double oldValue = GetValue();
  double newValue = oldValue;
  const IParam* pParam = GetParam();
  if (pParam && pParam->GetStepped() && pParam->GetStep() > 0.0)
  {
    // With d of zero the value is unchanged, yet the action below still runs.
    if (d != 0.0f)
    {
      const double step = pParam->GetStep();
      // A stepped parameter moves exactly one step per wheel event, whatever the size of d.
      const double value = pParam->FromNormalized(oldValue) + (d > 0.0f ? step : -step);
      newValue = pParam->ToNormalized(value);
    }
  }
  else
  {
    // Otherwise the value moves 0.01 per unit of d, or 0.001 with fine control; SetDirty then
    // clips it to 0..1.
    newValue = oldValue + (IsFineControl(mod) ? 0.001 : 0.01) * static_cast<double>(d);
  }
  SetValue(newValue);
  SetDirty(true);
}

ISwitchControlBase::ISwitchControlBase(const IRECT& bounds, int paramIdx, IActionFunction actionFunc, int numStates)
: IControl(bounds, paramIdx, std::move(actionFunc))
, mNumStates(numStates)
, mDisabledState(static_cast<size_t>(std::max(numStates, 0)), false)
{
  mDblAsSingleClick = true;
}

void ISwitchControlBase::OnInit()
{
  if (const IParam* pParam = GetParam())
  {
    // For example, a parameter range of 3 gives 4 states.
    mNumStates = static_cast<int>(pParam->GetRange()) + 1;
    mDisabledState.assign(static_cast<size_t>(std::max(mNumStates, 0)), false);
  }
}

void ISwitchControlBase::OnMouseDown(float, float, const IMouseMod&)
{
  if (mNumStates == 2)
  {
    // Two states toggle between 0 and 1.
    SetValue(GetValue() == 0.0 ? 1.0 : 0.0);
  }
  else if (mNumStates > 2)
  {
    // More states step by 1/(N - 1) and wrap to 0 after 1. With N = 4 the values go 0, 1/3, 2/3,
    // 1, then back to 0; the tolerance keeps a rounded sum near 1 from wrapping early.
    double value = GetValue() + 1.0 / static_cast<double>(mNumStates - 1);
    if (value > 1.0 + 1e-9)
      value = 0.0;
    SetValue(value);
  }
  mMouseDown = true;
  SetDirty(true);
}

void ISwitchControlBase::OnMouseUp(float, float, const IMouseMod&)
{
  mMouseDown = false;
  SetDirty(false);
}

int ISwitchControlBase::GetSelectedIdx() const
{
  // The index is the frame minus one: with N = 4, value 2/3 gives x = 2.5, frame 3 and index 2.
  return mNumStates > 1 ? FrameForValue(GetValue(), mNumStates) - 1 : 0;
}

void ISwitchControlBase::SetStateDisabled(int stateIdx, bool disabled)
{
  // Out-of-range indices are ignored, but the control still redraws.
  if (stateIdx >= 0 && stateIdx < static_cast<int>(mDisabledState.size()))
    mDisabledState[static_cast<size_t>(stateIdx)] = disabled;
  SetDirty(false);
}

bool ISwitchControlBase::GetStateDisabled(int stateIdx) const
{
  return stateIdx >= 0 && stateIdx < static_cast<int>(mDisabledState.size()) &&
         mDisabledState[static_cast<size_t>(stateIdx)];
}

void IVectorBase::AttachIControl(IControl* pControl, const char* label)
{
  mControl = pControl;
  mLabelStr.Set(label);
}

void IVectorBase::DrawBackground(IGraphics& g, const IRECT& bounds)
{
  g.FillRect(GetColor(kBG), bounds, &mControl->GetBlend());
}

void IVectorBase::DrawLabel(IGraphics& g)
{
  if (mStyle.showLabel && !mLabelBounds.Empty() && mLabelStr.GetLength() > 0)
    g.DrawText(mStyle.labelText, mLabelStr.Get(), mLabelBounds, &mControl->GetBlend());
}

void IVectorBase::DrawPressableShape(IGraphics& g, EVShape shape, const IRECT& bounds, bool pressed, bool mouseOver,
                                     bool disabled)
{
  const IBlend* pBlend = &mControl->GetBlend();
  // A pressed shape sits where its shadow fell.
  const IRECT face = pressed && mStyle.drawShadows ? bounds.GetTranslated(mStyle.shadowOffset, mStyle.shadowOffset) : bounds;
  // The corner radius is the roundness times half the shorter side.
  const float radius = mStyle.roundness * 0.5f * std::min(bounds.W(), bounds.H());
  auto fill = [&](const IColor& color, const IRECT& r) {
    switch (shape)
    {
      case EVShape::Ellipse:
        g.FillEllipse(color, r, pBlend);
        break;
      case EVShape::Triangle:
        g.FillTriangle(color, r.L, r.B, r.MW(), r.T, r.R, r.B, pBlend);
        break;
      case EVShape::EndsRounded:
      case EVShape::AllRounded:
        // EndsRounded always uses half the shorter side, giving fully round ends; AllRounded uses
        // the style's radius.
        g.FillRoundRect(color, r, shape == EVShape::AllRounded ? radius : 0.5f * std::min(r.W(), r.H()), pBlend);
        break;
      default:
        g.FillRoundRect(color, r, radius, pBlend);
        break;
    }
  };
  if (mStyle.drawShadows && !pressed)
    fill(GetColor(kSH), bounds.GetTranslated(mStyle.shadowOffset, mStyle.shadowOffset));
  // Disabled beats pressed, which beats foreground; the hover highlight is painted over whichever
  // was used.
  fill(disabled ? GetColor(kOFF) : pressed ? GetColor(kPR) : GetColor(kFG), face);
  if (mouseOver)
    fill(GetColor(kHL), face);
  if (mStyle.drawFrame)
  {
    if (shape == EVShape::Ellipse)
      g.DrawEllipse(GetColor(kFR), face, pBlend, mStyle.frameThickness);
    else
      g.DrawRoundRect(GetColor(kFR), face, radius, pBlend, mStyle.frameThickness);
  }
}

IRECT IVectorBase::MakeRects(const IRECT& parent)
{
  IRECT clickable = parent;
  // The label bounds are cleared first, so a control without a shown label gets empty bounds,
  // which DrawLabel skips.
  mLabelBounds = IRECT();
  IGraphics* pGraphics = mControl->GetUI();
  if (mStyle.showLabel && mLabelStr.GetLength() > 0 && pGraphics)
  {
    IRECT textBounds;
    pGraphics->MeasureText(mStyle.labelText, mLabelStr.Get(), textBounds);
    // The label strip is as tall as the measured label text; the clickable area is what remains
    // below it.
    mLabelBounds = parent.GetFromTop(textBounds.H());
    clickable = parent.GetReducedFromTop(textBounds.H());
  }
  mWidgetBounds = clickable.GetScaledAboutCentre(mStyle.widgetFrac);
  return clickable;
}

} // namespace igraphics
} // namespace iplug
