/*
 * Implements the bitmap controls and the vector tab and radio groups. A bitmap control shows the
 * frame its value selects. The knob and the image control take a bitmap for the new scale on
 * rescale. The tab switch keeps one rectangle per state in mButtons, rebuilt in OnResize; hit
 * tests, hover and drawing all read that list. It owns its label strings in mTabLabels, which come
 * from the constructor's options or, when there are none, from the parameter in OnInit. The radio
 * group changes only hit testing and drawing.
 */
#include "IControls.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

namespace
{
// The rectangle is one frame of the bitmap, FW by FH, with its top-left corner at (x, y).
IRECT FrameAt(float x, float y, const IBitmap& bitmap)
{
  return IRECT(x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH()));
}
} // namespace

// Centring a frame inside a frame-sized rectangle keeps it at (x, y).
IBitmapControl::IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx, EBlend blend)
: IBitmapControl(FrameAt(x, y, bitmap), bitmap, paramIdx, blend)
{
}

// The control's bounds become one frame centred inside bounds, whatever the size of bounds.
IBitmapControl::IBitmapControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx, EBlend blend)
: IControl(bounds.GetCentredInside(bitmap), paramIdx)
, IBitmapBase(bitmap)
{
  mBlend.mMethod = blend;
  AttachIControl(this);
}

void IBitmapControl::OnRescale()
{
  // Without a UI the old bitmap stays.
  if (IGraphics* pGraphics = GetUI())
    mBitmap = pGraphics->GetScaledBitmap(mBitmap);
}

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, EDirection direction,
                             double gearing)
: IBKnobControl(FrameAt(x, y, bitmap), bitmap, paramIdx, direction, gearing)
{
}

IBKnobControl::IBKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx, EDirection direction,
                             double gearing)
: IKnobControlBase(bounds.GetCentredInside(bitmap), paramIdx, direction, gearing)
, IBitmapBase(bitmap)
{
  AttachIControl(this);
}

void IBKnobControl::OnRescale()
{
  if (IGraphics* pGraphics = GetUI())
    mBitmap = pGraphics->GetScaledBitmap(mBitmap);
}

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
: IBitmapControl(x, y, bitmap, paramIdx)
{
  // Each click of a fast double click steps once more instead of being taken as a double click.
  mDblAsSingleClick = true;
}

IBSwitchControl::IBSwitchControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx)
: IBitmapControl(bounds, bitmap, paramIdx)
{
  mDblAsSingleClick = true;
}

void IBSwitchControl::OnMouseDown(float, float, const IMouseMod&)
{
  const int n = mBitmap.N();
  // Each click adds 1/(n-1), so 3 frames step through 0, 0.5 and 1. With a single frame the step
  // is the whole range.
  SetValue(GetValue() + (n > 1 ? 1.0 / static_cast<double>(n - 1) : 1.0));
  // The 0.001 margin absorbs rounding in the summed steps, so the last frame is shown before the
  // value wraps to 0.
  if (GetValue() > 1.001)
    SetValue(0.0);
  SetDirty(true);
}

IVTabSwitchControl::IVTabSwitchControl(const IRECT& bounds, int paramIdx,
                                       const std::initializer_list<const char*>& options, const char* label,
                                       const IVStyle& style, EVShape shape, EDirection direction)
: ISwitchControlBase(bounds, paramIdx, nullptr, static_cast<int>(options.size()))
, IVectorBase(style)
, mShape(shape)
, mDirection(direction)
{
  AttachIControl(this, label);
  mText = style.valueText;
  // Tab text is centred in both the control's text and its style.
  mText.mAlign = mStyle.valueText.mAlign = EAlign::Center;
  for (const char* option : options)
    mTabLabels.Add(option ? new WDL_String(option) : nullptr);
}

// Passing true deletes the owned strings along with the list.
IVTabSwitchControl::~IVTabSwitchControl() { mTabLabels.Empty(true); }

const char* IVTabSwitchControl::GetOptionText(int i) const
{
  const WDL_String* pLabel = mTabLabels.Get(i);
  return pLabel ? pLabel->Get() : nullptr;
}

void IVTabSwitchControl::OnInit()
{
  ISwitchControlBase::OnInit();
  const IParam* pParam = GetParam();
  if (!pParam)
    return;
  // The parameter's display text for each state index is used only when the constructor got no
  // options.
  if (mTabLabels.GetSize() == 0)
  {
    for (int i = 0; i < mNumStates; ++i)
      mTabLabels.Add(new WDL_String(pParam->GetDisplayText(static_cast<double>(i))));
  }
  // The parameter's name is used only when no label was given.
  if (mLabelStr.GetLength() == 0)
    mLabelStr.Set(pParam->GetName());
}

void IVTabSwitchControl::OnResize()
{
  // MakeRects sets the widget bounds inside mRECT, and each state then gets one slice of them
  // along mDirection.
  SetTargetRECT(MakeRects(mRECT));
  mButtons.clear();
  for (int i = 0; i < mNumStates; ++i)
    mButtons.push_back(mWidgetBounds.SubRect(mDirection, mNumStates, i));
  // Redraws without triggering the control's action.
  SetDirty(false);
}

int IVTabSwitchControl::GetButtonForPoint(float x, float y) const
{
  // The first rectangle that contains the point wins. The result is -1 when none does, including
  // before the first OnResize fills mButtons.
  for (size_t i = 0; i < mButtons.size(); ++i)
  {
    if (mButtons[i].Contains(x, y))
      return static_cast<int>(i);
  }
  return -1;
}

void IVTabSwitchControl::OnMouseDown(float x, float y, const IMouseMod&)
{
  const int index = GetButtonForPoint(x, y);
  // Index i of n states maps to i/(n-1), so tab 2 of 5 gives 0.5. With one state the value is left
  // as it is, avoiding a division by zero.
  if (index > -1 && mNumStates > 1)
    SetValue(static_cast<double>(index) / static_cast<double>(mNumStates - 1));
  SetDirty(true);
}

void IVTabSwitchControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  // Set before the base call, so the redraw it causes already sees the hovered button.
  mMouseOverButton = GetButtonForPoint(x, y);
  ISwitchControlBase::OnMouseOver(x, y, mod);
}

void IVTabSwitchControl::OnMouseOut()
{
  // -1 means no tab is hovered.
  mMouseOverButton = -1;
  ISwitchControlBase::OnMouseOut();
}

void IVTabSwitchControl::Draw(IGraphics& g)
{
  DrawBackground(g, mRECT);
  DrawLabel(g);
  DrawWidget(g);
}

void IVTabSwitchControl::DrawButton(IGraphics& g, const IRECT& bounds, bool pressed, bool mouseOver, bool disabled)
{
  DrawPressableShape(g, mShape, bounds, pressed, mouseOver, disabled);
}

void IVTabSwitchControl::DrawWidget(IGraphics& g)
{
  const int selected = GetSelectedIdx();
  for (int i = 0; i < static_cast<int>(mButtons.size()); ++i)
  {
    const IRECT& r = mButtons[static_cast<size_t>(i)];
    // A tab is drawn disabled when the whole control or that one state is disabled.
    DrawButton(g, r, i == selected, i == mMouseOverButton, IsDisabled() || GetStateDisabled(i));
    if (const char* text = GetOptionText(i))
      g.DrawText(mStyle.valueText, text, r, &mBlend);
  }
}

IVRadioButtonControl::IVRadioButtonControl(const IRECT& bounds, int paramIdx,
                                           const std::initializer_list<const char*>& options, const char* label,
                                           const IVStyle& style, EVShape shape, EDirection direction, float buttonSize)
: IVTabSwitchControl(bounds, paramIdx, options, label, style, shape, direction)
, mButtonSize(buttonSize)
, mButtonAreaWidth(buttonSize * 1.5f)
{
  mText.mAlign = mStyle.valueText.mAlign = EAlign::Near;
  mText.mVAlign = mStyle.valueText.mVAlign = EVAlign::Middle;
}

int IVRadioButtonControl::GetButtonForPoint(float x, float y) const
{
  // By default the whole row responds; with the flag set, only the button square inside its area
  // does.
  if (!mOnlyButtonsRespondToMouse)
    return IVTabSwitchControl::GetButtonForPoint(x, y);
  for (size_t i = 0; i < mButtons.size(); ++i)
  {
    if (mButtons[i].GetFromLeft(mButtonAreaWidth).GetCentredInside(mButtonSize).Contains(x, y))
      return static_cast<int>(i);
  }
  return -1;
}

void IVRadioButtonControl::DrawWidget(IGraphics& g)
{
  const int selected = GetSelectedIdx();
  for (int i = 0; i < static_cast<int>(mButtons.size()); ++i)
  {
    const IRECT& r = mButtons[static_cast<size_t>(i)];
    // The size is kept at 1 or more, so a zero button size still draws a shape.
    const IRECT button = r.GetFromLeft(mButtonAreaWidth).GetCentredInside(std::max(mButtonSize, 1.0f));
    DrawButton(g, button, i == selected, i == mMouseOverButton, IsDisabled() || GetStateDisabled(i));
    if (const char* text = GetOptionText(i))
    {
      // The selected option's text takes the kON colour; the others take kX1.
      const IText style = mStyle.valueText.WithFGColor(i == selected ? GetColor(kON) : GetColor(kX1));
      // The text gets the rest of the row, to the right of the button area.
      g.DrawText(style, text, r.GetFromRight(r.W() - mButtonAreaWidth), &mBlend);
    }
  }
}

} // namespace igraphics
} // namespace iplug
