#pragma once
// The framework's ready-made controls that the editor uses: bitmaps, bitmap knobs and switches,
// and the vector tab and radio groups.

#include <initializer_list>
#include <vector>

#include "IControl.h"
#include "wdlptrlist.h"

namespace iplug
{
namespace igraphics
{

// Shows the frame of its bitmap that its value selects.
class IBitmapControl : public IControl, public IBitmapBase
{
public:
  // Sized to one frame at (x, y).
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter, EBlend blend = EBlend::Default);
  // One frame centred in bounds.
  IBitmapControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx = kNoParameter,
                 EBlend blend = EBlend::Default);

  void Draw(IGraphics& g) override { DrawBitmap(g); }
  void OnRescale() override;
};

// A film-strip knob.
class IBKnobControl : public IKnobControlBase, public IBitmapBase
{
public:
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, EDirection direction = EDirection::Vertical,
                double gearing = DEFAULT_GEARING);
  // One frame centred in bounds.
  IBKnobControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx, EDirection direction = EDirection::Vertical,
                double gearing = DEFAULT_GEARING);

  void Draw(IGraphics& g) override { DrawBitmap(g); }
  // Takes the film strip again for the new scale.
  void OnRescale() override;
};

// A bitmap switch: a click steps through the bitmap's frames (not the parameter's states) and
// wraps to the first after the last.
class IBSwitchControl : public IBitmapControl
{
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);
  IBSwitchControl(const IRECT& bounds, const IBitmap& bitmap, int paramIdx = kNoParameter);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
};

// A row (or column) of buttons, one per option; a click selects the option under the pointer.
class IVTabSwitchControl : public ISwitchControlBase, public IVectorBase
{
public:
  IVTabSwitchControl(const IRECT& bounds, int paramIdx = kNoParameter,
                     const std::initializer_list<const char*>& options = {}, const char* label = "",
                     const IVStyle& style = DEFAULT_STYLE, EVShape shape = EVShape::Rectangle,
                     EDirection direction = EDirection::Horizontal);
  ~IVTabSwitchControl() override;

  void Draw(IGraphics& g) override;
  void DrawWidget(IGraphics& g) override;
  void OnInit() override;
  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;
  bool IsHit(float x, float y) const override { return GetButtonForPoint(x, y) > -1; }
  // The option under the point, or -1.
  virtual int GetButtonForPoint(float x, float y) const;

  int NOptions() const { return mNumStates; }
  // The text of option i, or null when it has none.
  const char* GetOptionText(int i) const;
  const IRECT& GetButtonRect(int i) const { return mButtons[static_cast<size_t>(i)]; }

protected:
  virtual void DrawButton(IGraphics& g, const IRECT& bounds, bool pressed, bool mouseOver, bool disabled);

  EVShape mShape;
  EDirection mDirection;
  WDL_PtrList<WDL_String> mTabLabels;
  std::vector<IRECT> mButtons;
  int mMouseOverButton = -1;
};

// Tab buttons drawn as radio buttons: a button area at the left of each option, its text after it.
class IVRadioButtonControl : public IVTabSwitchControl
{
public:
  IVRadioButtonControl(const IRECT& bounds, int paramIdx = kNoParameter,
                       const std::initializer_list<const char*>& options = {}, const char* label = "",
                       const IVStyle& style = DEFAULT_STYLE, EVShape shape = EVShape::Ellipse,
                       EDirection direction = EDirection::Vertical, float buttonSize = 10.0f);

  void DrawWidget(IGraphics& g) override;
  int GetButtonForPoint(float x, float y) const override;

  float GetButtonAreaWidth() const { return mButtonAreaWidth; }

protected:
  float mButtonSize;
  float mButtonAreaWidth;
  bool mOnlyButtonsRespondToMouse = false;
};

} // namespace igraphics
} // namespace iplug
