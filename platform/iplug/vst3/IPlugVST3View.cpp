/*
 * Connects the plug-in's editor to a VST3 host on Linux. The host queries the view's interfaces,
 * hands it a frame, and attaches it to an X11 parent window, which makes the plug open its editor
 * there. While the view is open it registers with the frame's run loop for the UI's event
 * descriptor and a periodic timer, and both forward to OnUITick. setFrame and attached may come in
 * either order, and whichever comes second starts the run loop. removed, PlugGone and the
 * destructor undo the attachment, with mOpen as the shared flag that says whether there is
 * anything to undo.
 */
#include "IPlugVST3View.h"

#include <cstring>

#include "IGraphics.h"
#include "IPlugVST3.h"

namespace iplug
{
using namespace Steinberg;

namespace
{
// How often the run loop ticks the editor: its idle timer and its frames are paced within.
constexpr Linux::TimerInterval kTickMs = 10;
} // namespace

IPlugVST3View::IPlugVST3View(IPlugVST3& plug)
: mPlug(&plug)
, mProbe(plug)
{
}

// removed comes first so the window closes and the run loop is unregistered while mRunLoop is
// still held; setFrame(nullptr) then releases the run loop reference.
IPlugVST3View::~IPlugVST3View()
{
  removed();
  setFrame(nullptr);
  if (mPlug)
    mPlug->ViewDestroyed(this);
}

tresult PLUGIN_API IPlugVST3View::queryInterface(const TUID interfaceId, void** obj)
{
  if (!FUnknownPrivate::queryArgumentsValid(interfaceId, obj))
    return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) || FUnknownPrivate::iidEqual(interfaceId, IPlugView::iid))
    *obj = static_cast<IPlugView*>(this);
  else if (FUnknownPrivate::iidEqual(interfaceId, IPlugViewContentScaleSupport::iid))
    *obj = static_cast<IPlugViewContentScaleSupport*>(this);
  else if (FUnknownPrivate::iidEqual(interfaceId, Linux::IEventHandler::iid))
    *obj = static_cast<Linux::IEventHandler*>(this);
  else if (FUnknownPrivate::iidEqual(interfaceId, Linux::ITimerHandler::iid))
    *obj = static_cast<Linux::ITimerHandler*>(this);
  else if (FUnknownPrivate::iidEqual(interfaceId, IPlugVST3ProbeSource::iid))
    *obj = static_cast<IPlugVST3ProbeSource*>(this);
  else
    return kNoInterface;
  // All five interfaces share one count, so each successful query hands the caller a reference to
  // release.
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3View::release()
{
  // The destructor is private, so the last release is the only way the view is deleted.
  const uint32 remaining = --mRefCount;
  if (remaining == 0)
    delete this;
  return remaining;
}

tresult PLUGIN_API IPlugVST3View::isPlatformTypeSupported(FIDString type)
{
  return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::attached(void* parent, FIDString type)
{
  if (isPlatformTypeSupported(type) != kResultTrue)
    return kResultFalse;
  if (!parent)
    return kInvalidArgument;
  // mOpen refuses a second attach; if ViewAttached refuses, nothing has been opened and nothing
  // needs undoing.
  if (mOpen || !mPlug || !mPlug->ViewAttached(this))
    return kResultFalse;
  if (!mPlug->OpenWindow(parent))
  {
    // Undoes ViewAttached so the plug does not keep a view that has no window.
    mPlug->ViewRemoved(this);
    return kResultFalse;
  }
  // Set before StartRunLoop because StopRunLoop unregisters only while mOpen is true.
  mOpen = true;
  StartRunLoop();
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::removed()
{
  if (!mOpen)
    return kResultOk;
  // Runs before mOpen is cleared, since StopRunLoop does nothing once mOpen is false, and before
  // CloseWindow so no tick reaches OnUITick for a closed window.
  StopRunLoop();
  if (mPlug)
  {
    mPlug->CloseWindow();
    mPlug->ViewRemoved(this);
  }
  mOpen = false;
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::getSize(ViewRect* size)
{
  if (!size)
    return kInvalidArgument;
  if (!mPlug)
    return kResultFalse;
  *size = ViewRect(0, 0, mPlug->GetEditorWindowWidth(), mPlug->GetEditorWindowHeight());
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3View::onSize(ViewRect* newSize)
{
  // The editor keeps its size: the host resizes it only at the editor's request.
  return newSize ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API IPlugVST3View::checkSizeConstraint(ViewRect* rect)
{
  if (!rect)
    return kInvalidArgument;
  if (!mPlug)
    return kResultFalse;
  // The host's proposal keeps only its origin; a proposal of (10,20)-(500,300) for a 400x250
  // editor becomes (10,20)-(410,270).
  rect->right = rect->left + mPlug->GetEditorWindowWidth();
  rect->bottom = rect->top + mPlug->GetEditorWindowHeight();
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::setFrame(IPlugFrame* frame)
{
  // Unregisters from the old run loop before releasing the reference that queryInterface added.
  StopRunLoop();
  if (mRunLoop)
    mRunLoop->release();
  mRunLoop = nullptr;
  mFrame = frame;
  if (mFrame)
  {
    void* runLoop = nullptr;
    if (mFrame->queryInterface(Linux::IRunLoop::iid, &runLoop) == kResultOk)
      mRunLoop = static_cast<Linux::IRunLoop*>(runLoop);
  }
  // When the view is already attached, it starts on the new run loop; otherwise attached starts
  // it.
  if (mOpen)
    StartRunLoop();
  return kResultOk;
}

void IPlugVST3View::StartRunLoop()
{
  if (!mRunLoop || !mPlug || !mPlug->GetUI())
    return;
  // A UI with a negative event descriptor is driven by the timer alone.
  const int fd = mPlug->GetUI()->GetEventFD();
  if (fd >= 0)
    mRunLoop->registerEventHandler(this, fd);
  // At 10 ms this is about 100 ticks a second.
  mRunLoop->registerTimer(this, kTickMs);
}

void IPlugVST3View::StopRunLoop()
{
  if (!mRunLoop || !mOpen)
    return;
  mRunLoop->unregisterEventHandler(this);
  mRunLoop->unregisterTimer(this);
}

tresult PLUGIN_API IPlugVST3View::setContentScaleFactor(ScaleFactor factor)
{
  // Written as a negated comparison so that NaN is rejected too.
  if (!(factor > 0.0f))
    return kInvalidArgument;
  if (!mPlug)
    return kResultFalse;
  mPlug->SetScreenScale(factor);
  return kResultOk;
}

void PLUGIN_API IPlugVST3View::onFDIsSet(Linux::FileDescriptor)
{
  if (mPlug)
    mPlug->OnUITick();
}

void PLUGIN_API IPlugVST3View::onTimer()
{
  if (mPlug)
    mPlug->OnUITick();
}

igraphics::IGraphicsProbe* PLUGIN_API IPlugVST3View::getProbe() { return mPlug ? &mProbe : nullptr; }

void IPlugVST3View::PlugGone()
{
  // Runs while mPlug is still set so the window closes and the plug is told; afterwards every call
  // answers without the plug.
  removed();
  mPlug = nullptr;
  mProbe.PlugGone();
}

bool IPlugVST3View::ResizeFromEditor(int width, int height)
{
  if (!mFrame)
    return false;
  ViewRect rect(0, 0, width, height);
  // The host may refuse the size, and then the editor keeps its current size.
  return mFrame->resizeView(this, &rect) == kResultOk;
}

} // namespace iplug
