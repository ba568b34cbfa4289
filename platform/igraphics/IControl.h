#pragma once
// The base of every control, and the bases that bitmap, knob, switch and vector controls share.
//
// Threads: controls belong to the user-interface thread; the delegate's pushes from other
// threads reach them through the idle timer.

#include <functional>
#include <initializer_list>
#include <vector>

#include "IGraphicsConstants.h"
#include "IPlugParameter.h"
#include "wdlstring.h"

namespace iplug
{
namespace igraphics
{

class IGraphics;
class IGEditorDelegate;

constexpr int kNoValIdx = -1;

class IControl
{
public:
  using IActionFunction = std::function<void(IControl*)>;

  IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  IControl(const IRECT& bounds, const std::initializer_list<int>& params, IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Mouse and keyboard, in points. A right-button press opens the value entry.
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float, float, const IMouseMod&) {}
  virtual void OnMouseDrag(float, float, float, float, const IMouseMod&) {}
  // Sets the value index under the pointer to its default.
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float, float, const IMouseMod&, float) {}
  // True when the key was used.
  virtual bool OnKeyDown(float, float, const IKeyPress&) { return false; }
  // Marks the control hovered and redraws it.
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  // Undoes the hover, if there was one.
  virtual void OnMouseOut();
  // The draw scale changed.
  virtual void OnRescale() {}
  // The rectangle changed, or the control was attached.
  virtual void OnResize() {}
  // The control has its delegate, so its parameters can be read.
  virtual void OnInit() {}
  // The control is in the context's list.
  virtual void OnAttached() { OnResize(); }
  virtual bool IsHit(float x, float y) const { return mTargetRECT.Contains(x, y); }
  virtual void Draw(IGraphics& g) = 0;

  // Marks the control for redrawing. With triggerAction the values are clipped to 0..1 and sent to
  // their parameters, the peers bound to them follow, and the action function runs.
  virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
  // A value from the delegate: ignored while the user holds the control with the mouse; otherwise
  // stored as given (not clipped) when it differs, and redrawn without sending it back.
  virtual void SetValueFromDelegate(double value, int valIdx = 0);
  virtual void SetValueFromUserInput(double value, int valIdx = 0);
  virtual void SetValueToDefault(int valIdx = kNoValIdx);
  virtual void SetDisabled(bool disable);
  virtual void Hide(bool hide);
  // The value index under a point: 0 for a single-value control.
  virtual int GetValIdxForPos(float, float) const { return NVals() == 1 ? 0 : kNoValIdx; }

  // Opens the value entry for the value index, unless prompts are disabled.
  void PromptUserInput(int valIdx = 0);

  double GetValue(int valIdx = 0) const;
  void SetValue(double value, int valIdx = 0);
  int NVals() const { return static_cast<int>(mVals.size()); }
  int GetParamIdx(int valIdx = 0) const;
  void SetParamIdx(int paramIdx, int valIdx = 0);
  // The parameter of the value index, or null when it has none.
  const IParam* GetParam(int valIdx = 0) const;
  // The value index bound to the parameter, or kNoValIdx.
  int LinkedToParam(int paramIdx) const;

  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& bounds) { mRECT = bounds; }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  void SetTargetRECT(const IRECT& bounds) { mTargetRECT = bounds; }
  void SetTargetAndDrawRECTs(const IRECT& bounds)
  {
    mRECT = mTargetRECT = bounds;
    OnResize();
  }

  int GetTag() const { return mTag; }
  void SetTag(int tag) { mTag = tag; }
  const char* GetGroup() const { return mGroup.Get(); }
  void SetGroup(const char* group) { mGroup.Set(group); }
  const IText& GetText() const { return mText; }
  void SetText(const IText& text) { mText = text; }
  const IBlend& GetBlend() const { return mBlend; }
  bool IsDisabled() const { return mDisabled; }
  bool IsHidden() const { return mHide; }
  bool IsDirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }
  bool GetMouseIsOver() const { return mMouseIsOver; }
  bool GetMouseDblAsSingleClick() const { return mDblAsSingleClick; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  bool GetMouseEventsWhenDisabled() const { return mMouseEventsWhenDisabled; }
  bool GetMouseOverWhenDisabled() const { return mMouseOverWhenDisabled; }
  void SetMouseEventsWhenDisabled(bool allow) { mMouseEventsWhenDisabled = allow; }
  void SetMouseOverWhenDisabled(bool allow) { mMouseOverWhenDisabled = allow; }
  bool GetDisablePrompt() const { return mDisablePrompt; }
  void DisablePrompt(bool disable) { mDisablePrompt = disable; }
  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }

  // Given by the context when the control is attached; runs OnInit.
  void SetDelegate(IGEditorDelegate& dlg);
  IGEditorDelegate* GetDelegate() const { return mDelegate; }
  // The delegate's open context, or null.
  IGraphics* GetUI() const;

  // What the control covered the last time it was drawn, which a redraw must cover again.
  const IRECT& GetPaintedRECT() const { return mPaintedRECT; }
  void SetPaintedRECT(const IRECT& bounds) { mPaintedRECT = bounds; }

protected:
  // Runs func for one value index, or for all of them with kNoValIdx.
  void ForValIdx(int valIdx, const std::function<void(int)>& func) const;

  IGEditorDelegate* mDelegate = nullptr;
  IRECT mRECT;
  IRECT mTargetRECT;
  int mTag = kNoTag;
  WDL_String mGroup;
  IText mText = DEFAULT_TEXT;
  IBlend mBlend;
  bool mDirty = true;
  bool mHide = false;
  bool mDisabled = false;
  bool mDisablePrompt = true;
  bool mDblAsSingleClick = false;
  bool mIgnoreMouse = false;
  bool mMouseEventsWhenDisabled = false;
  bool mMouseOverWhenDisabled = false;
  bool mMouseIsOver = false;
  IActionFunction mActionFunc;

private:
  struct ParamValue
  {
    int idx;
    double value;
  };
  std::vector<ParamValue> mVals;
  IRECT mPaintedRECT;
};

// A control that shows a film strip: frame 1 + int(0.5 + value (N - 1)), within 1..N.
class IBitmapBase
{
public:
  explicit IBitmapBase(const IBitmap& bitmap) : mBitmap(bitmap) {}
  virtual ~IBitmapBase() = default;

  void AttachIControl(IControl* pControl) { mControl = pControl; }
  // The frame of the control's value drawn in its rectangle, with its blend.
  void DrawBitmap(IGraphics& g) const;
  const IBitmap& GetBitmap() const { return mBitmap; }
  // The frame that the control's value shows now.
  int GetFrame() const;

protected:
  IBitmap mBitmap;
  IControl* mControl = nullptr;
};

// The frame of N that a value shows, safe for any double (values outside 0..1 and NaN included).
int FrameForValue(double value, int nFrames);

// Knobs dragged along one direction: a travel of gearing times the drag bounds sweeps the range,
// ten times finer while Shift or Control is held.
class IKnobControlBase : public IControl
{
public:
  IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter, EDirection direction = EDirection::Vertical,
                   double gearing = DEFAULT_GEARING);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;
  virtual IRECT GetKnobDragBounds() { return mTargetRECT; }

  double GetGearing() const { return mGearing; }
  EDirection GetDirection() const { return mDirection; }
  bool GetMouseDown() const { return mMouseDown; }
  double GetMouseDragValue() const { return mMouseDragValue; }

protected:
  static bool IsFineControl(const IMouseMod& mod) { return mod.S || mod.C; }

  EDirection mDirection;
  double mGearing;
  bool mMouseDown = false;
  double mMouseDragValue = 0.0;
  bool mHideCursorOnDrag = true;
};

// A control with a number of states, stepped by clicks; a double click counts as a click.
class ISwitchControlBase : public IControl
{
public:
  ISwitchControlBase(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr,
                     int numStates = 2);

  // A linked switch has as many states as its parameter has whole steps plus one.
  void OnInit() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;

  int GetSelectedIdx() const;
  int GetNumStates() const { return mNumStates; }
  void SetStateDisabled(int stateIdx, bool disabled);
  bool GetStateDisabled(int stateIdx) const;

protected:
  int mNumStates;
  std::vector<bool> mDisabledState;
  bool mMouseDown = false;
};

// The style, label and drawing helpers of the vector controls.
class IVectorBase
{
public:
  explicit IVectorBase(const IVStyle& style) : mStyle(style) {}
  virtual ~IVectorBase() = default;

  void AttachIControl(IControl* pControl, const char* label);
  virtual void DrawWidget(IGraphics&) {}
  virtual void DrawBackground(IGraphics& g, const IRECT& bounds);
  virtual void DrawLabel(IGraphics& g);
  // A shape filled with the pressed or the foreground colour, with its shadow, hover highlight and frame.
  void DrawPressableShape(IGraphics& g, EVShape shape, const IRECT& bounds, bool pressed, bool mouseOver,
                          bool disabled);

  const IColor& GetColor(EVColor color) const { return mStyle.colorSpec.GetColor(color); }
  const IVStyle& GetStyle() const { return mStyle; }
  const char* GetLabelStr() const { return mLabelStr.Get(); }
  const IRECT& GetWidgetBounds() const { return mWidgetBounds; }
  const IRECT& GetLabelBounds() const { return mLabelBounds; }

protected:
  // Splits the control's rectangle into the label strip (top, when shown) and the clickable area,
  // and returns the clickable area; the widget area is that scaled by the style's widget fraction.
  IRECT MakeRects(const IRECT& parent);

  IControl* mControl = nullptr;
  IVStyle mStyle;
  WDL_String mLabelStr;
  IRECT mWidgetBounds;
  IRECT mLabelBounds;
};

} // namespace igraphics
} // namespace iplug
