#pragma once
// The value entry's menu of a parameter's display texts, drawn over the editor below the control
// it belongs to (above it when there is no room below). A click on an item chooses it, a click
// elsewhere or Escape closes the menu; Up, Down and Enter work too.

#include <string>
#include <vector>

#include "IControl.h"

namespace iplug
{
namespace igraphics
{

class IPopupMenuControl : public IControl
{
public:
  IPopupMenuControl();

  void Open(IControl& target, int valIdx, const IRECT& anchor, const std::vector<std::string>& items, int checkedItem);
  void Close();
  bool IsOpen() const { return mTarget != nullptr; }
  int NItems() const { return static_cast<int>(mItems.size()); }
  // Where item i is drawn, in points.
  IRECT GetItemRect(int i) const;

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;

private:
  int ItemAt(float x, float y) const;
  void Choose(int item);

  IControl* mTarget = nullptr;
  int mValIdx = 0;
  std::vector<std::string> mItems;
  int mChecked = -1;
  int mHighlighted = -1;
  float mRowHeight = 0.0f;
};

} // namespace igraphics
} // namespace iplug
