/*
 * Sets the option texts to start near the left of each button area and to be centred vertically,
 * then draws only those texts. The selected index comes from the normalised value.
 */
#include "IVRadioButtonControl2.h"

#include <algorithm>

#include "IGraphics.h"

using namespace iplug::igraphics;

namespace
{
// The texts start this far into each option: almost the whole option is text.
constexpr float kButtonAreaWidth = 0.5f;
} // namespace

IVRadioButtonControl2::IVRadioButtonControl2(const IRECT& bounds, int paramIdx,
                                             const std::initializer_list<const char*>& options, const char* label,
                                             const IVStyle& style, EVShape shape, EDirection direction, float buttonSize)
: IVRadioButtonControl(bounds, paramIdx, options, label, style, shape, direction, buttonSize)
{
  mButtonAreaWidth = kButtonAreaWidth;
  mText.mAlign = mStyle.valueText.mAlign = EAlign::Near;
  mText.mVAlign = mStyle.valueText.mVAlign = EVAlign::Middle;
}

void IVRadioButtonControl2::DrawWidget(IGraphics& g)
{
  const int n = mNumStates;
  if (n < 1)
    return;
  // Rounds the normalised value to the nearest option: with 3 options, a value of 0.5 gives (2 *
  // 0.5 + 0.5) = 1.5, so index 1.
  const int selected = static_cast<int>((n - 1) * GetValue(0) + 0.5);
  // Never reaches past the laid-out buttons or past the state count.
  const int nButtons = std::min(n, static_cast<int>(mButtons.size()));
  for (int i = 0; i < nButtons; ++i)
  {
    const WDL_String* pText = mTabLabels.Get(i);
    if (!pText)
      continue;
    const IRECT& r = mButtons[static_cast<size_t>(i)];
    // The left edge works out to r.L + mButtonAreaWidth: for r from 10 to 110 the text starts at
    // 10.5.
    const IRECT textRect(r.R - ((r.R - r.L) - mButtonAreaWidth), r.T, r.R, r.B);
    IText style = mStyle.valueText;
    style.mFGColor = i == selected ? GetColor(kPR) : GetColor(kX1);
    g.DrawText(style, pText->Get(), textRect, &mBlend);
  }
}
