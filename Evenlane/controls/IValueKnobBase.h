#pragma once
// What the editor's three film-strip knobs share: a frame of the strip by value, a line of value
// text at the knob's bottom edge (kept at full strength when the knob is disabled), Alt-click to
// the default, and a double click that opens the value entry instead of resetting. Each knob says
// only which text it prints.

#include "IControls.h"

class IValueKnobBase : public iplug::igraphics::IBKnobControl
{
public:
  IValueKnobBase(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IBitmap& bitmap, int paramIdx,
                 const iplug::igraphics::IText& text);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // No hover state: the knob is not redrawn when the mouse enters it.
  void OnMouseOver(float, float, const iplug::igraphics::IMouseMod&) override {}
  void Draw(iplug::igraphics::IGraphics& g) override;

  const iplug::igraphics::IRECT& GetTextRect() const { return mTextRect; }
  const iplug::igraphics::IRECT& GetBitmapRect() const { return mBitmapRect; }
  // The text printed under the knob for its parameter's current value.
  virtual void GetValueText(WDL_String& str) const = 0;

protected:
  iplug::igraphics::IRECT mTextRect;
  iplug::igraphics::IRECT mBitmapRect;
};
