#pragma once
// The resize corner: a triangle in the editor's bottom-right corner. Dragging it changes the draw
// scale (Scale mode) or the size in points (Size mode); a double click goes back to the first size
// at scale 1. The context keeps it outside the list of controls and asks it first for the mouse.

#include "IControl.h"

namespace iplug
{
namespace igraphics
{

class ICornerResizerControl : public IControl
{
public:
  // A size x size square at the bottom-right of the editor's bounds, inset by one point.
  ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color = COLOR_TRANSLUCENT,
                        const IColor& mouseOverColor = COLOR_BLACK, const IColor& dragColor = COLOR_BLACK);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  // size / draw scale points at the bottom-right of the editor's bounds.
  void OnRescale() override;

  float GetSize() const { return mSize; }

private:
  float mSize;
  IRECT mInitialGraphicsBounds;
  IColor mColor;
  IColor mMouseOverColor;
  IColor mDragColor;
  ECursor mPreviousCursor = ECursor::ARROW;
};

} // namespace igraphics
} // namespace iplug
