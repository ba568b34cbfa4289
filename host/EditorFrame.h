#pragma once
// The host's side of an open editor, as a Linux DAW provides it: a top-level X11 window that holds
// the plug-in's editor window, the frame through which the editor asks for a new size, and the run
// loop that watches the editor's file descriptors and fires its timers on this (the user-interface)
// thread. The host owns it; its interfaces are answered without reference counting.

#include "Status.h"

#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace evenlane::host {

class EditorFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop {
public:
  // Opens the window, titled, of width x height pixels; fails without an X display.
  static Status Open(const std::string& title, int width, int height, std::unique_ptr<EditorFrame>& frame);
  ~EditorFrame();
  EditorFrame(const EditorFrame&) = delete;
  EditorFrame& operator=(const EditorFrame&) = delete;

  // The X11 window ID the editor opens inside.
  void* Parent() const;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }
  // The window takes the editor's new size, then tells the view.
  Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

  Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                     Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                              Steinberg::Linux::TimerInterval milliseconds) override;
  Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

  // A timer of the host's own (an AAX GUI object is woken this way).
  void AddTimer(std::chrono::milliseconds interval, std::function<void()> onTimer);
  // Serves the handlers and timers until the window is closed or stop() says so.
  void Run(const std::function<bool()>& stop);
  bool Closed() const { return mClosed; }

private:
  EditorFrame() = default;
  void ServeWindowEvents();

  struct EventHandler {
    Steinberg::Linux::IEventHandler* handler;
    int fd;
  };
  struct Timer {
    Steinberg::Linux::ITimerHandler* handler; // null for the host's own
    std::function<void()> onTimer;
    std::chrono::milliseconds interval;
    std::chrono::steady_clock::time_point due;
  };

  void* mDisplay = nullptr;
  unsigned long mWindow = 0;
  unsigned long mDeleteAtom = 0;
  bool mClosed = false;
  std::vector<EventHandler> mHandlers;
  std::vector<Timer> mTimers;
};

} // namespace evenlane::host
