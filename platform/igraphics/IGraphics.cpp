/*
 * Keeps the editor's attached controls and sends each mouse, wheel and key event to one of them.
 * While the popup menu or text field is open, it takes events first. Otherwise GetMouseControl
 * picks the corner resizer or the topmost control that is hit. A mouse down captures that control,
 * and drags and the mouse up go to it until the up or ReleaseMouseCapture clears the capture.
 * Value changes from the UI are wrapped in BeginGesture and EndGesture, which open and close the
 * host's parameter edits through the delegate. Resize clamps size and scale, rescales every
 * control and marks everything for redraw; OnDisplayTimer draws only when a frame is due and
 * something is dirty.
 */
#include "IGraphics.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Controls/ICornerResizerControl.h"
#include "Controls/IControls.h"
#include "Controls/IPopupMenuControl.h"
#include "Controls/ITextEntryControl.h"
#include "IGraphicsEditorDelegate.h"

namespace iplug
{
namespace igraphics
{

// The base context opens no window, so it returns null as a failed open would; a platform class
// overrides this.
void* IGraphics::OpenWindow(void*) { return nullptr; }

IControl* IGraphics::GetControl(int idx) const
{
  // Negative indices and indices at or past NControls() give null rather than reading outside the
  // vector.
  return idx >= 0 && idx < NControls() ? mControls[static_cast<size_t>(idx)].get() : nullptr;
}

IControl* IGraphics::GetControlWithTag(int ctrlTag) const
{
  // Only controls attached with a tag above kNoTag are in the map; an unknown tag gives null.
  const auto it = mTags.find(ctrlTag);
  return it != mTags.end() ? it->second : nullptr;
}

void IGraphics::AttachBackground(const char* fileName)
{
  // A missing or unreadable file gives an invalid bitmap, but the control is still attached;
  // drawing an invalid bitmap draws nothing.
  const IBitmap bitmap = LoadBitmap(fileName, 1, false);
  auto pBackground = std::make_unique<IBitmapControl>(0.0f, 0.0f, bitmap, kNoParameter, EBlend::Default);
  pBackground->SetDelegate(mDelegate);
  // Inserting at the front puts the background first in draw order and last in the back-to-front
  // hit test, and shifts the index of every control attached earlier up by one.
  mControls.insert(mControls.begin(), std::move(pBackground));
  mControls.front()->OnAttached();
}

void IGraphics::AttachCornerResizer(EUIResizerMode sizeMode, bool layoutOnResize, const IColor& color,
                                    const IColor& mouseOverColor, const IColor& dragColor, float size)
{
  // One corner per editor: a second call replaces nothing.
  if (mCornerResizer)
    return;
  mGUISizeMode = sizeMode;
  mLayoutOnResize = layoutOnResize;
  // The corner lives outside mControls: it is hit-tested before every control and drawn after them
  // as a special control.
  mCornerResizer = std::make_unique<ICornerResizerControl>(GetBounds(), size, color, mouseOverColor, dragColor);
  mCornerResizer->SetDelegate(mDelegate);
  // Only a scale other than 1 calls OnRescale, so a corner attached to an already scaled context
  // matches it.
  if (mDrawScale != 1.0f)
    mCornerResizer->OnRescale();
}

IControl* IGraphics::AttachControl(IControl* pControl, int ctrlTag, const char* group)
{
  // Null attaches nothing and returns null.
  if (!pControl)
    return nullptr;
  pControl->SetTag(ctrlTag);
  pControl->SetGroup(group);
  pControl->SetDelegate(mDelegate);
  // The vector now owns the control; appending draws it above, and hit-tests it before, every
  // control attached earlier.
  mControls.emplace_back(pControl);
  // A second control with the same tag replaces the first in the map, though both stay attached.
  if (ctrlTag > kNoTag)
    mTags[ctrlTag] = pControl;
  pControl->OnAttached();
  return pControl;
}

void IGraphics::SetScaleConstraints(float lo, float hi)
{
  // The bounds may come in either order: (2, 0.5) sets min 0.5 and max 2.
  mMinScale = std::min(lo, hi);
  mMaxScale = std::max(lo, hi);
}

void IGraphics::ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& func)
{
  for (const std::unique_ptr<IControl>& pControl : mControls)
  {
    if (pControl->LinkedToParam(paramIdx) > kNoValIdx)
      func(*pControl);
  }
}

void IGraphics::DisableControl(int paramIdx, bool disable)
{
  ForControlWithParam(paramIdx, [disable](IControl& control) { control.SetDisabled(disable); });
}

void IGraphics::HideControl(int paramIdx, bool hide)
{
  ForControlWithParam(paramIdx, [hide](IControl& control) { control.Hide(hide); });
}

void IGraphics::UpdatePeers(IControl* pCaller, int callerValIdx)
{
  // The parameter and value are read from the caller once, before any peer changes.
  const int paramIdx = pCaller->GetParamIdx(callerValIdx);
  const double value = pCaller->GetValue(callerValIdx);
  ForControlWithParam(paramIdx, [&](IControl& control) {
    // The caller already holds the value, so it is skipped.
    if (&control == pCaller)
      return;
    const int valIdx = control.LinkedToParam(paramIdx);
    // Peers that already hold the value are left alone and are not redrawn; changed ones are
    // marked dirty.
    if (control.GetValue(valIdx) != value)
    {
      control.SetValue(value, valIdx);
      control.SetDirty(false);
    }
  });
}

// Points times draw scale, rounded to nearest, without the screen scale: 301 points at 1.5 is
// 451.5, which gives 452.
int IGraphics::WindowWidth() const { return static_cast<int>(std::lround(static_cast<float>(mWidth) * mDrawScale)); }

int IGraphics::WindowHeight() const { return static_cast<int>(std::lround(static_cast<float>(mHeight) * mDrawScale)); }

void IGraphics::Resize(int w, int h, float scale, bool needsPlatformResize)
{
  // Each side is clamped to the delegate's limits; a limit of 0 or less means 1 for the minimum
  // and no maximum. With min 200 and max 0, 150 becomes 200 and 5000 stays 5000.
  w = std::clamp(w, mDelegate.GetMinWidth() > 0 ? mDelegate.GetMinWidth() : 1,
                 mDelegate.GetMaxWidth() > 0 ? std::max(mDelegate.GetMaxWidth(), 1) : w);
  h = std::clamp(h, mDelegate.GetMinHeight() > 0 ? mDelegate.GetMinHeight() : 1,
                 mDelegate.GetMaxHeight() > 0 ? std::max(mDelegate.GetMaxHeight(), 1) : h);
  scale = std::max(scale, mMinScale);
  scale = std::min(scale, mMaxScale);
  // An unchanged size and scale return before the mouse is released, so a drag that does not
  // change the size keeps its capture.
  if (w == mWidth && h == mHeight && scale == mDrawScale)
    return;
  // Releasing the mouse also ends any open host edit before the controls change size.
  ReleaseMouseCapture();
  mWidth = w;
  mHeight = h;
  mDrawScale = scale;
  if (mCornerResizer)
    mCornerResizer->OnRescale();
  // The host hears of the new window size only when asked; PlatformResize then sizes the window.
  if (needsPlatformResize)
    mDelegate.EditorResizeFromUI(WindowWidth(), WindowHeight(), needsPlatformResize);
  PlatformResize();
  for (const std::unique_ptr<IControl>& pControl : mControls)
  {
    pControl->OnRescale();
    pControl->OnResize();
  }
  // A resize always redraws the whole image on the next Draw.
  mRedrawAll = true;
  if (mLayoutOnResize)
  {
    // The mouse-over pointer and the capture point into mControls, which is about to be destroyed;
    // capture was already cleared above. LayoutUI then attaches the controls, tags and corner
    // again.
    mMouseOverControl = nullptr;
    mControls.clear();
    mTags.clear();
    mCornerResizer.reset();
    mDelegate.LayoutUI(this);
  }
}

void IGraphics::SetScreenScale(float scale)
{
  // !(scale > 0) also rejects NaN; zero, negative and unchanged scales do nothing.
  if (!(scale > 0.0f) || scale == mScreenScale)
    return;
  mScreenScale = scale;
  PlatformResize();
  mRedrawAll = true;
}

IControl* IGraphics::GetMouseControl(float x, float y, bool mouseOver) const
{
  // The corner is tested first, so it wins over any control beneath it.
  if (mCornerResizer && mCornerResizer->IsHit(x, y))
    return mCornerResizer.get();
  // Scanning from the back makes the last attached control the topmost.
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
  {
    IControl& control = **it;
    if (control.IsHidden() || control.GetIgnoreMouse())
      continue;
    // Hover and click each have their own flag that lets a disabled control still be reached.
    const bool allowedWhenDisabled = mouseOver ? control.GetMouseOverWhenDisabled() : control.GetMouseEventsWhenDisabled();
    if (control.IsDisabled() && !allowedWhenDisabled)
      continue;
    if (control.GetTargetRECT().Contains(x, y) && control.IsHit(x, y))
      return &control;
  }
  return nullptr;
}

void IGraphics::BeginGesture(IControl& control)
{
  // The parameters are remembered so that EndGesture ends exactly the edits begun here.
  mGestureParams.clear();
  for (int v = 0; v < control.NVals(); ++v)
  {
    const int paramIdx = control.GetParamIdx(v);
    // Values without a parameter start no host edit.
    if (paramIdx > kNoParameter)
    {
      mGestureParams.push_back(paramIdx);
      mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
    }
  }
}

void IGraphics::EndGesture()
{
  for (int paramIdx : mGestureParams)
    mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
  // Clearing the list means a second EndGesture, for example from ReleaseMouseCapture after a
  // mouse up, ends nothing twice.
  mGestureParams.clear();
}

void IGraphics::CloseValueEntry()
{
  mTextEntry->Close();
  mPopupMenu->Close();
}

bool IGraphics::IsValueEntryOpen() const { return mTextEntry->IsOpen() || mPopupMenu->IsOpen(); }

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  // An open popup takes every click, even one outside it, and no control sees it.
  if (mPopupMenu->IsOpen())
  {
    mPopupMenu->OnMouseDown(x, y, mod);
    return;
  }
  if (mTextEntry->IsOpen())
  {
    // A click outside the text field closes it and reaches no control.
    if (mTextEntry->GetRECT().Contains(x, y))
      mTextEntry->OnMouseDown(x, y, mod);
    else
      mTextEntry->Close();
    return;
  }
  // The down point is the reference that OnDragResize measures scale drags from.
  mMouseDownX = x;
  mMouseDownY = y;
  IControl* pControl = GetMouseControl(x, y);
  if (!pControl)
    return;
  mCapturedControl = pControl;
  // The corner's drag changes no parameter, so it opens no host edit.
  if (pControl != mCornerResizer.get())
    BeginGesture(*pControl);
  pControl->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  // At the end of a scale-mode drag resize, every control rescales once more and all of them are
  // redrawn.
  if (mResizingInProcess)
  {
    mResizingInProcess = false;
    if (mGUISizeMode == EUIResizerMode::Scale)
    {
      for (const std::unique_ptr<IControl>& pControl : mControls)
        pControl->OnRescale();
      SetAllControlsDirty();
    }
  }
  // The capture is cleared before the handler runs; a mouse up with nothing captured still ends
  // any open gesture.
  IControl* pControl = mCapturedControl;
  mCapturedControl = nullptr;
  if (pControl)
    pControl->OnMouseUp(x, y, mod);
  EndGesture();
}

void IGraphics::OnDragResize(float x, float y)
{
  if (mGUISizeMode == EUIResizerMode::Scale)
  {
    // The scale follows the pointer relative to the down point, and the smaller axis wins. Down at
    // (400, 300) at scale 1, then dragged to (480, 330), gives 1.2 and 1.1, so the scale becomes
    // 1.1.
    const float scaleX = x * mDrawScale / mMouseDownX;
    const float scaleY = y * mDrawScale / mMouseDownY;
    Resize(mWidth, mHeight, std::min(scaleX, scaleY), true);
  }
  else
  {
    // In size mode the pointer position, truncated, becomes the new width and height in points,
    // and the scale is kept.
    Resize(static_cast<int>(x), static_cast<int>(y), mDrawScale, true);
  }
  // Resize lets go of the mouse; the corner keeps it for the rest of the drag.
  mCapturedControl = mCornerResizer.get();
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  if (mResizingInProcess)
  {
    OnDragResize(x, y);
    return;
  }
  // Drags with no movement are not passed on.
  if (mCapturedControl && (dX != 0.0f || dY != 0.0f))
    mCapturedControl->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  // While a value entry is open, a double click acts as a single click, so the entry either
  // receives it or closes.
  if (IsValueEntryOpen())
  {
    OnMouseDown(x, y, mod);
    return;
  }
  IControl* pControl = GetMouseControl(x, y);
  if (!pControl)
    return;
  // Controls that treat a double click as a single one go through the full mouse-down path,
  // including capture.
  if (pControl->GetMouseDblAsSingleClick())
  {
    OnMouseDown(x, y, mod);
    return;
  }
  mCapturedControl = pControl;
  if (pControl != mCornerResizer.get())
    BeginGesture(*pControl);
  pControl->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float d)
{
  // The wheel does nothing while an entry is open, and the corner never gets wheel events.
  if (IsValueEntryOpen())
    return;
  IControl* pControl = GetMouseControl(x, y);
  if (!pControl || pControl == mCornerResizer.get())
    return;
  // Each wheel step is its own host edit, begun and ended around the single change.
  BeginGesture(*pControl);
  pControl->OnMouseWheel(x, y, mod, d);
  EndGesture();
}

void IGraphics::SetMouseOverControl(IControl* pControl, float x, float y, const IMouseMod& mod)
{
  // OnMouseOut goes only to a control the pointer has left; OnMouseOver is sent on every move,
  // even when the pointer stays over the same control.
  if (pControl != mMouseOverControl && mMouseOverControl)
    mMouseOverControl->OnMouseOut();
  mMouseOverControl = pControl;
  if (pControl)
    pControl->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  // The popup gets hover even when mouse-over is disabled.
  if (mPopupMenu->IsOpen())
  {
    mPopupMenu->OnMouseOver(x, y, mod);
    return;
  }
  if (!mEnableMouseOver)
    return;
  SetMouseOverControl(GetMouseControl(x, y, true), x, y, mod);
}

void IGraphics::OnMouseOut()
{
  if (mMouseOverControl)
    mMouseOverControl->OnMouseOut();
  mMouseOverControl = nullptr;
}

bool IGraphics::OnKeyDown(float x, float y, const IKeyPress& key)
{
  // Keys go to the popup, then to the text field, then to the control under the point; with no
  // control the key is reported unused.
  if (mPopupMenu->IsOpen())
    return mPopupMenu->OnKeyDown(x, y, key);
  if (mTextEntry->IsOpen())
    return mTextEntry->OnKeyDown(x, y, key);
  IControl* pControl = GetMouseControl(x, y);
  return pControl && pControl->OnKeyDown(x, y, key);
}

void IGraphics::ReleaseMouseCapture()
{
  mCapturedControl = nullptr;
  EndGesture();
}

void IGraphics::PromptUserInput(IControl& control, const IRECT& bounds, int valIdx)
{
  const IParam* pParam = control.GetParam(valIdx);
  // Without a parameter, or with an entry already open, nothing is opened.
  if (!pParam || IsValueEntryOpen())
    return;
  if (pParam->NDisplayTexts() > 0)
  {
    std::vector<std::string> items;
    // The checked item is the display text whose value equals the parameter's; with texts Off = 0
    // and On = 1 and a current value of 1, item 1 is checked, and with no match it is -1.
    int checked = -1;
    for (int i = 0; i < pParam->NDisplayTexts(); ++i)
    {
      double value = 0.0;
      items.emplace_back(pParam->GetDisplayTextAtIdx(i, &value));
      if (value == pParam->Value())
        checked = i;
    }
    mPopupMenu->Open(control, valIdx, bounds, items, checked);
    return;
  }
  WDL_String display;
  pParam->GetDisplay(display, false);
  mTextEntry->Open(control, valIdx, bounds, control.GetText(), display.Get());
}

bool IGraphics::SetControlValueAfterTextEdit(IControl& control, int valIdx, const char* text)
{
  const IParam* pParam = control.GetParam(valIdx);
  if (!pParam || !text)
    return false;
  double value = 0.0;
  // A display text such as a menu label is tried first. Otherwise the whole text must parse as a
  // number, trailing spaces and tabs allowed: "0.5 " passes and "1e999" fails with ERANGE. A
  // parameter that has display texts accepts only those texts.
  if (!pParam->MapDisplayText(text, &value))
  {
    // Only a number the whole text spells is a value; "abc" or "12dB!" changes nothing.
    char* end = nullptr;
    errno = 0;
    std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
      ++end;
    if (end == text || !end || *end != '\0' || errno == ERANGE || pParam->NDisplayTexts() > 0)
      return false;
    value = pParam->StringToValue(text);
  }
  // The change is wrapped in one host edit.
  BeginGesture(control);
  control.SetValueFromUserInput(pParam->ToNormalized(value), valIdx);
  EndGesture();
  return true;
}

void IGraphics::SetControlValueAfterPopupMenu(IControl& control, int valIdx, int item)
{
  const IParam* pParam = control.GetParam(valIdx);
  // A negative or out-of-range item changes nothing.
  if (!pParam || item < 0 || item >= pParam->NDisplayTexts())
    return;
  double value = 0.0;
  pParam->GetDisplayTextAtIdx(item, &value);
  BeginGesture(control);
  control.SetValueFromUserInput(pParam->ToNormalized(value), valIdx);
  EndGesture();
}

std::vector<IControl*> IGraphics::SpecialControls() const
{
  std::vector<IControl*> controls;
  // The order, corner then text field then popup, is the order Draw paints them after the attached
  // controls, so the popup ends up on top.
  if (mCornerResizer)
    controls.push_back(mCornerResizer.get());
  controls.push_back(mTextEntry.get());
  controls.push_back(mPopupMenu.get());
  return controls;
}

void IGraphics::SetAllControlsDirty()
{
  for (const std::unique_ptr<IControl>& pControl : mControls)
    pControl->SetDirty(false);
  // Special controls are not marked, but mRedrawAll redraws the whole bounds, which covers them.
  mRedrawAll = true;
}

void IGraphics::OnDisplayTimer()
{
  const auto now = std::chrono::steady_clock::now();
  // The frame interval in microseconds: 60 fps gives 16666; an fps of zero or less gives 0, so any
  // timer tick may draw.
  const auto frame = std::chrono::microseconds(mFPS > 0 ? 1000000 / mFPS : 0);
  // When a draw is skipped, mLastFrame is not updated; the default time point is the clock's
  // epoch, so the first dirty tick draws at once.
  if (now - mLastFrame < frame || !IsDirty())
    return;
  mLastFrame = now;
  Draw();
}

bool IGraphics::IsDirty() const
{
  // mRedrawAll answers at once; otherwise attached controls, then special ones, are asked until
  // one is dirty.
  if (mRedrawAll)
    return true;
  for (const std::unique_ptr<IControl>& pControl : mControls)
  {
    if (pControl->IsDirty())
      return true;
  }
  for (const IControl* pControl : SpecialControls())
  {
    if (pControl->IsDirty())
      return true;
  }
  return false;
}

} // namespace igraphics
} // namespace iplug
