#pragma once
// The editor's view as a VST3 host sees it: opened inside the host's X11 window, sized as the
// editor, asked by the editor to resize through the host's frame. On Linux the editor's X events
// and its timers run through the run loop the host's frame provides, on the host's user-interface
// thread; a host without one drives the editor itself through the probe.

#include <atomic>

#include "IPlugEditorProbe.h"
#include "IPlugVST3ProbeSource.h"
#include "pluginterfaces/gui/iplugview.h"

namespace iplug
{
class IPlugVST3;

class IPlugVST3View final : public Steinberg::IPlugView,
                            public Steinberg::IPlugViewContentScaleSupport,
                            public Steinberg::Linux::IEventHandler,
                            public Steinberg::Linux::ITimerHandler,
                            public IPlugVST3ProbeSource
{
public:
  explicit IPlugVST3View(IPlugVST3& plug);
  IPlugVST3View(const IPlugVST3View&) = delete;
  IPlugVST3View& operator=(const IPlugVST3View&) = delete;

  // One reference count for the five interfaces.
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefCount; }
  Steinberg::uint32 PLUGIN_API release() override;

  Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
  Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
  Steinberg::tresult PLUGIN_API removed() override;
  Steinberg::tresult PLUGIN_API onWheel(float) override { return Steinberg::kResultFalse; }
  Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16, Steinberg::int16, Steinberg::int16) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16, Steinberg::int16, Steinberg::int16) override
  {
    return Steinberg::kResultFalse;
  }
  Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
  Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
  Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
  Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
  Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // The screen's pixels per point, for the open editor and later openings.
  Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

  void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
  void PLUGIN_API onTimer() override;

  igraphics::IGraphicsProbe* PLUGIN_API getProbe() override;

  // The editor asks the host for a new size in pixels; true when the host took it.
  bool ResizeFromEditor(int width, int height);
  // The plug-in is going before the view: the view closes its editor and answers nothing more.
  void PlugGone();

private:
  ~IPlugVST3View();
  void StartRunLoop();
  void StopRunLoop();

  IPlugVST3* mPlug;
  IPlugEditorProbe mProbe;
  Steinberg::IPlugFrame* mFrame = nullptr;
  Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
  bool mOpen = false;
  std::atomic<Steinberg::uint32> mRefCount{1};
};

} // namespace iplug
