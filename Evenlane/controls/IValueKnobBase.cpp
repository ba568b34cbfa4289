#include "IValueKnobBase.h"

#include <algorithm>

#include "IGraphics.h"

using namespace iplug::igraphics;

namespace
{
// The value text reaches 18 points up into the knob and 4 points below it.
constexpr float kTextAbove = 18.0f;
constexpr float kTextBelow = 4.0f;
// The AAX build opens the value entry a quarter larger than the knob's own text.
constexpr double kEntryTextScale = 1.25;
} // namespace

IValueKnobBase::IValueKnobBase(const IRECT& bounds, const IBitmap& bitmap, int paramIdx, const IText& text)
: IBKnobControl(bounds, bitmap, paramIdx, EDirection::Vertical, 4.0)
{
  mText = text;
  SetRECT(bounds);
  mTextRect = IRECT(mRECT.L, mRECT.B - kTextAbove, mRECT.R, mRECT.B + kTextBelow);
  mBitmapRect = IRECT(mRECT.L, mRECT.T, mRECT.L + static_cast<float>(bitmap.FW()), mRECT.T + static_cast<float>(bitmap.FH()));
  mDisablePrompt = false;
}

void IValueKnobBase::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  mMouseDown = true;
  mMouseDragValue = GetValue(0);
  if (mod.A)
    SetValueToDefault(GetValIdxForPos(x, y));
}

void IValueKnobBase::OnMouseDblClick(float x, float y, const IMouseMod&)
{
  const float size = mText.mSize;
#ifdef AAX_API
  mText.mSize = static_cast<float>(static_cast<double>(size) * kEntryTextScale);
#endif
  PromptUserInput(GetValIdxForPos(x, y));
  mText.mSize = size;
}

void IValueKnobBase::Draw(IGraphics& g)
{
  // The value rounded half up to the nearest of the N frames, counted from 1.
  const int n = mBitmap.N();
  const double position = (n - 1) * GetValue(0) + 0.5;
  const int frame = !(position >= 1.0) ? 1 : position >= n ? n : static_cast<int>(position) + 1;
  g.DrawBitmap(mBitmap, mBitmapRect, frame, &mBlend);

  WDL_String text;
  GetValueText(text);
  if (text.GetLength() > 0)
    g.DrawText(mText, text.Get(), mTextRect, nullptr);
}
