/*
 * Shows a list of texts as a menu and hands the chosen index back to the context for the control
 * that opened it. The menu counts as open while mTarget is set. Open copies the items, sizes the
 * menu and places it over the editor. Mouse and key handlers move the highlight or pick a row.
 * Choose and Close both clear the target and items, so the menu stops drawing and reacting at
 * once.
 */
#include "IPopupMenuControl.h"

#include <algorithm>

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

namespace
{
constexpr float kPadding = 6.0f;
constexpr float kCheckWidth = 14.0f;
const IColor kMenuBackground(245, 40, 40, 44);
const IColor kMenuText = COLOR_WHITE;
const IColor kMenuHighlight(255, 0, 120, 215);
} // namespace

IPopupMenuControl::IPopupMenuControl()
: IControl(IRECT())
{
  mText = DEFAULT_TEXT.WithAlign(EAlign::Near);
  mDirty = false;
}

void IPopupMenuControl::Open(IControl& target, int valIdx, const IRECT& anchor, const std::vector<std::string>& items,
                             int checkedItem)
{
  IGraphics* pGraphics = GetUI();
  if (!pGraphics || items.empty())
    return;
  mTarget = &target;
  mValIdx = valIdx;
  mItems = items;
  mChecked = checkedItem;
  mHighlighted = checkedItem;
  // Rows are 1.5 times the text size, rounded up: a 14-point text gives 21-point rows.
  mRowHeight = std::ceil(mText.mSize * 1.5f);

  float width = anchor.W();
  for (const std::string& item : mItems)
  {
    IRECT textBounds;
    // The menu is at least as wide as the anchor. Each item adds the check column and padding on
    // both sides: an 80-point item gives 80 + 14 + 12 = 106.
    width = std::max(width, pGraphics->MeasureText(mText, item.c_str(), textBounds) + kCheckWidth + 2.0f * kPadding);
  }
  const float height = mRowHeight * static_cast<float>(mItems.size());
  const IRECT editor = pGraphics->GetBounds();
  // The min keeps the right edge inside the editor, then the max keeps the left edge inside. For
  // example, an editor of 0..400, anchor.L 350 and width 106 give 294. A menu wider than the
  // editor keeps its left edge.
  float left = std::min(anchor.L, editor.R - width);
  left = std::max(left, editor.L);
  float top = anchor.B;
  // With no room below the anchor the menu goes above it, but never above the editor's top. A menu
  // taller than the editor can still overflow at the bottom.
  if (top + height > editor.B)
    top = std::max(editor.T, anchor.T - height);
  SetTargetAndDrawRECTs(IRECT(left, top, left + width, top + height));
  SetDirty(false);
}

void IPopupMenuControl::Close()
{
  mTarget = nullptr;
  mItems.clear();
  SetDirty(false);
}

IRECT IPopupMenuControl::GetItemRect(int i) const
{
  const float top = mRECT.T + mRowHeight * static_cast<float>(i);
  return IRECT(mRECT.L, top, mRECT.R, top + mRowHeight);
}

int IPopupMenuControl::ItemAt(float x, float y) const
{
  for (int i = 0; i < NItems(); ++i)
  {
    if (GetItemRect(i).Contains(x, y))
      return i;
  }
  return -1;
}

void IPopupMenuControl::Choose(int item)
{
  // Close nulls mTarget and the value index is needed afterwards, so both are copied first.
  IControl* pTarget = mTarget;
  const int valIdx = mValIdx;
  Close();
  IGraphics* pGraphics = GetUI();
  // A negative item, such as Enter while nothing is highlighted, only closes the menu.
  if (pGraphics && item >= 0)
    pGraphics->SetControlValueAfterPopupMenu(*pTarget, valIdx, item);
}

void IPopupMenuControl::Draw(IGraphics& g)
{
  if (!IsOpen())
    return;
  g.FillRect(kMenuBackground, mRECT);
  for (int i = 0; i < NItems(); ++i)
  {
    const IRECT row = GetItemRect(i);
    if (i == mHighlighted)
      g.FillRect(kMenuHighlight, row);
    if (i == mChecked)
      g.FillEllipse(kMenuText, IRECT(row.L + kPadding, row.MH() - 3.0f, row.L + kPadding + 6.0f, row.MH() + 3.0f));
    g.DrawText(mText.WithFGColor(kMenuText), mItems[static_cast<size_t>(i)].c_str(),
               IRECT(row.L + kPadding + kCheckWidth, row.T, row.R - kPadding, row.B));
  }
  g.DrawRect(COLOR_GRAY, mRECT);
}

void IPopupMenuControl::OnMouseDown(float x, float y, const IMouseMod&)
{
  const int item = ItemAt(x, y);
  // A click outside every row closes without choosing; when the menu is closed no row matches, so
  // this only closes again.
  if (item < 0)
    Close();
  else
    Choose(item);
}

void IPopupMenuControl::OnMouseOver(float x, float y, const IMouseMod&)
{
  const int item = ItemAt(x, y);
  // Only a change of row redraws; moving off the menu keeps the last highlight.
  if (item >= 0 && item != mHighlighted)
  {
    mHighlighted = item;
    SetDirty(false);
  }
}

bool IPopupMenuControl::OnKeyDown(float, float, const IKeyPress& key)
{
  if (!IsOpen())
    return false;
  switch (key.VK)
  {
    case kVK_ESCAPE:
      Close();
      break;
    case kVK_RETURN:
      Choose(mHighlighted);
      break;
    case kVK_UP:
      // From no highlight (-1), both Up and Down land on row 0; at either end the highlight stays
      // put.
      mHighlighted = std::max(0, mHighlighted - 1);
      SetDirty(false);
      break;
    case kVK_DOWN:
      mHighlighted = std::min(NItems() - 1, mHighlighted + 1);
      SetDirty(false);
      break;
    default:
      break;
  }
  // Every key counts as used while the menu is open, including the ones it ignores.
  return true;
}

} // namespace igraphics
} // namespace iplug
