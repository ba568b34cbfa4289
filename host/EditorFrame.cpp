/*
 * Gives a VST3 plug-in view an X11 window to attach to, and the Linux run loop the view asks its
 * frame for. Open connects to the display and maps a fixed-size window whose close button arrives
 * as WM_DELETE_WINDOW. The view attaches through Parent, may resize the window through resizeView,
 * and registers descriptor handlers and timers. Run then polls the X connection and those
 * descriptors, serving events, handlers and due timers until the window is closed or the caller's
 * stop returns true. The destructor destroys the window and closes the display.
 */
#include "EditorFrame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
// Xlib's macro would hide the host's Status.
#undef Status

#include <algorithm>

namespace evenlane::host {

using namespace Steinberg;

namespace {
Display* DisplayOf(void* display) { return static_cast<Display*>(display); }

// Equal minimum and maximum sizes ask the window manager to hold the window at exactly this size,
// so resizeView sets them again before resizing.
void SetFixedSize(Display* display, Window window, int width, int height) {
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = width;
  hints->min_height = hints->max_height = height;
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
}
} // namespace

Status EditorFrame::Open(const std::string& title, int width, int height, std::unique_ptr<EditorFrame>& frame) {
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return Status::Error("no X display to open the editor on (set DISPLAY, or use --snapshot or --dump-controls)");
  // The display is stored right away, because the destructor does nothing when no display is set.
  frame.reset(new EditorFrame());
  frame->mDisplay = display;
  const int screen = DefaultScreen(display);
  frame->mWindow = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), 0, BlackPixel(display, screen),
                                       BlackPixel(display, screen));
  XStoreName(display, frame->mWindow, title.c_str());
  SetFixedSize(display, frame->mWindow, width, height);
  Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
  frame->mDeleteAtom = deleteAtom;
  XSetWMProtocols(display, frame->mWindow, &deleteAtom, 1);
  // Only structure events are selected, since the close request arrives as a ClientMessage, which
  // X delivers whatever the mask.
  XSelectInput(display, frame->mWindow, StructureNotifyMask);
  XMapWindow(display, frame->mWindow);
  XSync(display, False);
  return Status::Ok();
}

EditorFrame::~EditorFrame() {
  if (!mDisplay)
    return;
  XDestroyWindow(DisplayOf(mDisplay), mWindow);
  XCloseDisplay(DisplayOf(mDisplay));
}

// The X window id is handed over as the pointer-sized parent handle that the view attaches to.
void* EditorFrame::Parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow)); }

tresult PLUGIN_API EditorFrame::queryInterface(const TUID interfaceId, void** obj) {
  if (!FUnknownPrivate::queryArgumentsValid(interfaceId, obj))
    return kInvalidArgument;
  if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) || FUnknownPrivate::iidEqual(interfaceId, IPlugFrame::iid))
    *obj = static_cast<IPlugFrame*>(this);
  else if (FUnknownPrivate::iidEqual(interfaceId, Linux::IRunLoop::iid))
    *obj = static_cast<Linux::IRunLoop*>(this);
  else
    return kNoInterface;
  return kResultOk;
}

tresult PLUGIN_API EditorFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  // Sizes of zero or less are refused before the window is touched. The view is told its new size
  // only after the window has been resized.
  if (!view || !newSize || newSize->getWidth() <= 0 || newSize->getHeight() <= 0)
    return kInvalidArgument;
  Display* display = DisplayOf(mDisplay);
  SetFixedSize(display, mWindow, newSize->getWidth(), newSize->getHeight());
  XResizeWindow(display, mWindow, static_cast<unsigned>(newSize->getWidth()), static_cast<unsigned>(newSize->getHeight()));
  XFlush(display);
  return view->onSize(newSize);
}

tresult PLUGIN_API EditorFrame::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) {
  if (!handler || fd < 0)
    return kInvalidArgument;
  mHandlers.push_back({handler, fd});
  return kResultOk;
}

tresult PLUGIN_API EditorFrame::unregisterEventHandler(Linux::IEventHandler* handler) {
  const auto before = mHandlers.size();
  mHandlers.erase(std::remove_if(mHandlers.begin(), mHandlers.end(),
                                 [handler](const EventHandler& h) { return h.handler == handler; }),
                  mHandlers.end());
  // Every registration of that handler is removed, and kInvalidArgument means none matched.
  return mHandlers.size() < before ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API EditorFrame::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) {
  if (!handler || milliseconds == 0)
    return kInvalidArgument;
  const auto interval = std::chrono::milliseconds(milliseconds);
  // The first call comes one interval after registration, not at once.
  mTimers.push_back({handler, nullptr, interval, std::chrono::steady_clock::now() + interval});
  return kResultOk;
}

tresult PLUGIN_API EditorFrame::unregisterTimer(Linux::ITimerHandler* handler) {
  const auto before = mTimers.size();
  mTimers.erase(std::remove_if(mTimers.begin(), mTimers.end(),
                               [handler](const Timer& t) { return t.handler && t.handler == handler; }),
                mTimers.end());
  return mTimers.size() < before ? kResultOk : kInvalidArgument;
}

void EditorFrame::AddTimer(std::chrono::milliseconds interval, std::function<void()> onTimer) {
  mTimers.push_back({nullptr, std::move(onTimer), interval, std::chrono::steady_clock::now() + interval});
}

void EditorFrame::ServeWindowEvents() {
  Display* display = DisplayOf(mDisplay);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteAtom)
      mClosed = true;
  }
}

void EditorFrame::Run(const std::function<bool()>& stop) {
  const int hostFd = ConnectionNumber(DisplayOf(mDisplay));
  while (!mClosed && !stop()) {
    // Sleep until a descriptor is readable or the next timer is due.
    auto now = std::chrono::steady_clock::now();
    // Without a timer the wait is still capped at 100 ms, so stop() is checked at least that
    // often. With a timer due in 30 ms, poll waits 30 ms.
    auto next = now + std::chrono::milliseconds(100);
    for (const Timer& t : mTimers)
      next = std::min(next, t.due);
    std::vector<pollfd> fds{{hostFd, POLLIN, 0}};
    for (const EventHandler& h : mHandlers)
      fds.push_back({h.fd, POLLIN, 0});
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
    // An overdue timer gives a negative wait. It is clamped to 0, so poll returns at once, where a
    // negative timeout would block until a descriptor is ready.
    poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0)));

    // Window events are served on every turn, whether or not poll reported the connection
    // readable.
    ServeWindowEvents();
    // Handlers may unregister themselves while they run: serve a copy.
    const std::vector<EventHandler> handlers = mHandlers;
    for (size_t i = 0; i < handlers.size(); ++i) {
      // fds[0] is the X connection, so handler i's result sits at i + 1. The copy keeps that
      // pairing even if a handler unregisters while the loop runs.
      if (fds[i + 1].revents & POLLIN)
        handlers[i].handler->onFDIsSet(handlers[i].fd);
    }
    now = std::chrono::steady_clock::now();
    for (size_t i = 0; i < mTimers.size(); ++i) {
      if (mTimers[i].due > now)
        continue;
      // The next due time is set from now, before the callback runs, so a late timer fires once,
      // not once per missed interval. The timer is copied so that the call does not go through
      // mTimers, which the callback may change.
      mTimers[i].due = now + mTimers[i].interval;
      Timer timer = mTimers[i];
      if (timer.handler)
        timer.handler->onTimer();
      else
        timer.onTimer();
    }
  }
}

} // namespace evenlane::host
