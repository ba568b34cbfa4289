/*
 * Keeps a square handle in the bottom-right corner of the editor. A drag starts a resize, a double
 * click returns to the initial size at scale 1, and hovering shows the diagonal resize cursor and
 * then puts the old one back. OnRescale moves the handle to the new bottom-right corner and
 * divides its size by the draw scale, so it keeps the same pixel size at any scale.
 */
#include "ICornerResizerControl.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

ICornerResizerControl::ICornerResizerControl(const IRECT& graphicsBounds, float size, const IColor& color,
                                             const IColor& mouseOverColor, const IColor& dragColor)
: IControl(IRECT(graphicsBounds.R - size, graphicsBounds.B - size, graphicsBounds.R, graphicsBounds.B).GetPadded(-1.0f))
, mSize(size)
, mInitialGraphicsBounds(graphicsBounds)
, mColor(color)
, mMouseOverColor(mouseOverColor)
, mDragColor(dragColor)
{
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  // Dragging takes precedence over hover, and hover over the normal colour.
  const IColor& color = g.GetResizingInProcess() ? mDragColor : mMouseIsOver ? mMouseOverColor : mColor;
  // The right angle of the triangle sits at the bottom-right corner.
  g.FillTriangle(color, mRECT.L, mRECT.B, mRECT.R, mRECT.T, mRECT.R, mRECT.B);
}

void ICornerResizerControl::OnMouseDown(float, float, const IMouseMod&)
{
  if (IGraphics* pGraphics = GetUI())
    pGraphics->StartDragResize();
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDblClick(float, float, const IMouseMod&)
{
  if (IGraphics* pGraphics = GetUI())
    pGraphics->Resize(static_cast<int>(mInitialGraphicsBounds.W()), static_cast<int>(mInitialGraphicsBounds.H()), 1.0f);
}

void ICornerResizerControl::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  IGraphics* pGraphics = GetUI();
  // The cursor is saved only on entering, so later moves never save the resize cursor as the one
  // to restore.
  if (!mMouseIsOver && pGraphics)
  {
    mPreviousCursor = pGraphics->GetMouseCursor();
    pGraphics->SetMouseCursor(ECursor::SIZENWSE);
  }
  IControl::OnMouseOver(x, y, mod);
}

void ICornerResizerControl::OnMouseOut()
{
  IGraphics* pGraphics = GetUI();
  // The saved cursor is restored only if the pointer was over the handle.
  if (mMouseIsOver && pGraphics)
    pGraphics->SetMouseCursor(mPreviousCursor);
  IControl::OnMouseOut();
}

void ICornerResizerControl::OnRescale()
{
  IGraphics* pGraphics = GetUI();
  if (!pGraphics)
    return;
  // With size 20 and draw scale 2 the handle is 10 units across. Unlike in the constructor, it is
  // not shrunk by 1 here.
  const float size = mSize / pGraphics->GetDrawScale();
  const IRECT bounds = pGraphics->GetBounds();
  mRECT = mTargetRECT = IRECT(bounds.R - size, bounds.B - size, bounds.R, bounds.B);
  SetDirty(false);
}

} // namespace igraphics
} // namespace iplug
