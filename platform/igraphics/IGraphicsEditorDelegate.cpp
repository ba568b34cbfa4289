/*
 * Runs the editor's graphics context from creation to deletion. OpenGraphics makes it through the
 * factory function, restores the size and draw scale kept from the last closing, applies the
 * screen scale, optionally opens the window, then lays out and marks every control dirty before
 * OnUIOpen. CloseWindow keeps the size and scale, then deletes the context. While no context
 * exists, the window size is worked out from those kept values.
 */
#include "IGraphicsEditorDelegate.h"

#include "IGraphics.h"

#include <cmath>

namespace iplug
{
namespace igraphics
{

IGEditorDelegate::IGEditorDelegate(int nParams)
: IEditorDelegate(nParams)
{
}

// The context's controls call back into this delegate while they go, so the context is deleted
// while the delegate is whole.
IGEditorDelegate::~IGEditorDelegate() { mGraphics.reset(); }

namespace
{
// Rounds to the nearest pixel: 300 points at scale 1.5 give 450.
int Pixels(int points, float scale) { return static_cast<int>(std::lround(static_cast<float>(points) * scale)); }
} // namespace

int IGEditorDelegate::GetEditorWindowWidth() const
{
  if (mGraphics)
    return mGraphics->PixelWidth();
  // Before any closing, the width comes from GetEditorWidth at draw scale 1: 400 points on a
  // screen of scale 2 give 800 pixels.
  return Pixels(mLastWidth > 0 ? mLastWidth : GetEditorWidth(), (mLastScale > 0.0f ? mLastScale : 1.0f) * mScreenScale);
}

int IGEditorDelegate::GetEditorWindowHeight() const
{
  if (mGraphics)
    return mGraphics->PixelHeight();
  return Pixels(mLastHeight > 0 ? mLastHeight : GetEditorHeight(), (mLastScale > 0.0f ? mLastScale : 1.0f) * mScreenScale);
}

void IGEditorDelegate::SetScreenScale(float scale)
{
  // Rejects zero, negative and NaN scales, since NaN > 0 is false.
  if (!(scale > 0.0f))
    return;
  mScreenScale = scale;
  if (mGraphics)
    mGraphics->SetScreenScale(scale);
}

IGraphics* IGEditorDelegate::CreateGraphics() { return mMakeGraphicsFunc ? mMakeGraphicsFunc() : nullptr; }

void IGEditorDelegate::LayoutUI(IGraphics* pGraphics)
{
  if (mLayoutFunc)
    mLayoutFunc(pGraphics);
}

bool IGEditorDelegate::OpenGraphics(void* pParent, bool withWindow, void*& pView)
{
  pView = nullptr;
  // An open context is left untouched and the call fails.
  if (mGraphics)
    return false;
  mGraphics.reset(CreateGraphics());
  if (!mGraphics)
    return false;
  // Only true after a closing; a first opening keeps the context's own size.
  if (mLastWidth > 0 && mLastHeight > 0 && mLastScale > 0.0f)
    mGraphics->Resize(mLastWidth, mLastHeight, mLastScale, false);
  mGraphics->SetScreenScale(mScreenScale);
  if (withWindow)
  {
    pView = mGraphics->OpenWindow(pParent);
    if (!pView)
    {
      // Deletes the context, so a failed window leaves none open.
      mGraphics.reset();
      return false;
    }
  }
  LayoutUI(mGraphics.get());
  mGraphics->SetAllControlsDirty();
  OnUIOpen();
  return true;
}

void* IGEditorDelegate::OpenWindow(void* pParent)
{
  void* pView = nullptr;
  OpenGraphics(pParent, true, pView);
  return pView;
}

bool IGEditorDelegate::OpenHeadless()
{
  void* pView = nullptr;
  return OpenGraphics(nullptr, false, pView);
}

void IGEditorDelegate::CloseWindow()
{
  if (!mGraphics)
    return;
  // Kept before deletion for the next opening and the size getters.
  mLastWidth = mGraphics->Width();
  mLastHeight = mGraphics->Height();
  mLastScale = mGraphics->GetDrawScale();
  mGraphics->CloseWindow();
  mGraphics.reset();
}

void IGEditorDelegate::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (mGraphics && paramIdx >= 0 && paramIdx < NParams())
  {
    // Converted once and shared by every bound control.
    const double normalizedValue = normalized ? value : GetParam(paramIdx)->ToNormalized(value);
    mGraphics->ForControlWithParam(paramIdx, [&](IControl& control) {
      control.SetValueFromDelegate(normalizedValue, control.LinkedToParam(paramIdx));
    });
  }
  // The base class runs even when closed or the index is out of range.
  IEditorDelegate::SendParameterValueFromDelegate(paramIdx, value, normalized);
}

void IGEditorDelegate::SendControlValueFromDelegate(int ctrlTag, double normalizedValue)
{
  if (!mGraphics)
    return;
  if (IControl* pControl = mGraphics->GetControlWithTag(ctrlTag))
    pControl->SetValueFromDelegate(normalizedValue);
}

} // namespace igraphics
} // namespace iplug
