/*
 * Implements the context's X11 window. OpenWindow connects to the display, requires a 24-bit
 * TrueColor screen, and creates a top-level or child window with a GC. ShowDrawnRegion copies
 * rectangles of the Cairo image surface straight into that window. ProcessEvents drains the queued
 * events through HandleEvent, which turns them into the base class's mouse and keyboard calls,
 * with pixel coordinates divided by the total scale. A non-null mDisplay marks the window as open,
 * and most methods return early without it; CloseWindow releases everything, and the destructor
 * calls it.
 */
#include "IGraphicsLinux.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace iplug
{
namespace igraphics
{

namespace
{
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | StructureNotifyMask;

// X reports in state the buttons held before this event, so a press passes its own button in
// button; motion and wheel events pass 0. Alt comes from Mod1Mask.
IMouseMod ModOf(unsigned int state, unsigned int button)
{
  IMouseMod mod;
  mod.L = button == Button1 || (state & Button1Mask);
  mod.R = button == Button3 || (state & Button3Mask);
  mod.S = (state & ShiftMask) != 0;
  mod.C = (state & ControlMask) != 0;
  mod.A = (state & Mod1Mask) != 0;
  return mod;
}

// Only these editing and navigation keys get a virtual key; every other key gives kVK_NONE and is
// sent as typed text instead.
int VirtualKeyOf(KeySym sym)
{
  switch (sym)
  {
    case XK_Return:
    case XK_KP_Enter:
      return kVK_RETURN;
    case XK_Escape:
      return kVK_ESCAPE;
    case XK_BackSpace:
      return kVK_BACK;
    case XK_Delete:
    case XK_KP_Delete:
      return kVK_DELETE;
    case XK_Tab:
      return kVK_TAB;
    case XK_Left:
      return kVK_LEFT;
    case XK_Right:
      return kVK_RIGHT;
    case XK_Up:
      return kVK_UP;
    case XK_Down:
      return kVK_DOWN;
    default:
      return kVK_NONE;
  }
}
} // namespace

// The qualified call runs this class's CloseWindow, which does nothing if the window was never
// opened or is already closed.
IGraphicsLinux::~IGraphicsLinux() { IGraphicsLinux::CloseWindow(); }

void* IGraphicsLinux::OpenWindow(void* pParent)
{
  // Calling OpenWindow again while open returns the existing window and ignores the new parent.
  if (mDisplay)
    return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow));
  // A null name opens the display named by the DISPLAY environment variable.
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay)
    return nullptr;
  const int screen = DefaultScreen(mDisplay);
  // The image's pixels are copied as they are: the screen must take 24-bit TrueColor.
  const Visual* visual = DefaultVisual(mDisplay, screen);
  // These masks match Cairo's 32-bit pixel, with red in bits 16–23 and blue in bits 0–7. On
  // failure the display is closed again, so WindowIsOpen stays false.
  if (DefaultDepth(mDisplay, screen) != 24 || visual->red_mask != 0xFF0000 || visual->blue_mask != 0xFF)
  {
    std::fprintf(stderr, "IGraphics: the X screen is not 24-bit TrueColor; the editor cannot open\n");
    XCloseDisplay(mDisplay);
    mDisplay = nullptr;
    return nullptr;
  }
  // A null parent gives a top-level window under the root; otherwise pParent carries the host's X
  // window id as a pointer-sized integer.
  mTopLevel = pParent == nullptr;
  const Window parent = mTopLevel ? RootWindow(mDisplay, screen) : static_cast<Window>(reinterpret_cast<uintptr_t>(pParent));
  // X rejects zero-sized windows, so a width or height of 0 becomes 1.
  const unsigned int w = static_cast<unsigned int>(std::max(PixelWidth(), 1));
  const unsigned int h = static_cast<unsigned int>(std::max(PixelHeight(), 1));
  mWindow = XCreateSimpleWindow(mDisplay, parent, 0, 0, w, h, 0, BlackPixel(mDisplay, screen), BlackPixel(mDisplay, screen));
  XSelectInput(mDisplay, mWindow, kEventMask);
  // Only a top-level window gets these settings. The close button then sends a WM_DELETE_WINDOW
  // client message, handled in HandleEvent, and equal minimum and maximum sizes keep the window
  // manager from resizing it.
  if (mTopLevel)
  {
    mDeleteAtom = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
    Atom deleteAtom = mDeleteAtom;
    XSetWMProtocols(mDisplay, mWindow, &deleteAtom, 1);
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = static_cast<int>(w);
    hints->min_height = hints->max_height = static_cast<int>(h);
    XSetWMNormalHints(mDisplay, mWindow, hints);
    XFree(hints);
  }
  mGC = XCreateGC(mDisplay, mWindow, 0, nullptr);
  // The window is mapped and flushed so it appears before the first event pass.
  XMapWindow(mDisplay, mWindow);
  XFlush(mDisplay);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow));
}

// The GC and cursors are freed while the connection is still open. The cursor ids are zeroed so
// that a reopened window creates new ones.
void IGraphicsLinux::CloseWindow()
{
  if (!mDisplay)
    return;
  XFreeGC(mDisplay, static_cast<GC>(mGC));
  mGC = nullptr;
  if (mResizeCursor)
    XFreeCursor(mDisplay, mResizeCursor);
  if (mBlankCursor)
    XFreeCursor(mDisplay, mBlankCursor);
  mResizeCursor = mBlankCursor = 0;
  XDestroyWindow(mDisplay, mWindow);
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
  mWindow = 0;
}

// Returns the descriptor of the X connection, or -1 when closed. A run loop can watch it and call
// ProcessEvents when it is readable.
int IGraphicsLinux::GetEventFD() const { return mDisplay ? ConnectionNumber(mDisplay) : -1; }

void IGraphicsLinux::PlatformResize()
{
  if (!mDisplay)
    return;
  const int w = std::max(PixelWidth(), 1);
  const int h = std::max(PixelHeight(), 1);
  // The fixed-size hints change first, so the window manager accepts the new size of a top-level
  // window; a child window is simply resized.
  if (mTopLevel)
  {
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = w;
    hints->min_height = hints->max_height = h;
    XSetWMNormalHints(mDisplay, mWindow, hints);
    XFree(hints);
  }
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned int>(w), static_cast<unsigned int>(h));
  XFlush(mDisplay);
}

void IGraphicsLinux::UpdateCursor()
{
  if (!mDisplay)
    return;
  // Hiding takes precedence over any cursor shape.
  if (GetMouseCursorHidden())
  {
    if (!mBlankCursor)
    {
      // An all-zero 8x8 bitmap used as its own mask shows no pixel. The pixmap can be freed once
      // the cursor exists.
      static const char kEmpty[8] = {};
      const Pixmap pixmap = XCreateBitmapFromData(mDisplay, mWindow, kEmpty, 8, 8);
      XColor black = {};
      mBlankCursor = XCreatePixmapCursor(mDisplay, pixmap, pixmap, &black, &black, 0, 0);
      XFreePixmap(mDisplay, pixmap);
    }
    XDefineCursor(mDisplay, mWindow, mBlankCursor);
  }
  else if (GetMouseCursor() == ECursor::SIZENWSE)
  {
    // Only SIZENWSE has its own shape; any other cursor falls back to the parent window's cursor.
    if (!mResizeCursor)
      mResizeCursor = XCreateFontCursor(mDisplay, XC_bottom_right_corner);
    XDefineCursor(mDisplay, mWindow, mResizeCursor);
  }
  else
  {
    XUndefineCursor(mDisplay, mWindow);
  }
  XFlush(mDisplay);
}

void IGraphicsLinux::SetMouseCursor(ECursor cursor)
{
  // The base class records the state first, because UpdateCursor reads it back through
  // GetMouseCursor and GetMouseCursorHidden.
  IGraphics::SetMouseCursor(cursor);
  UpdateCursor();
}

void IGraphicsLinux::HideMouseCursor(bool hide)
{
  IGraphics::HideMouseCursor(hide);
  UpdateCursor();
}

void IGraphicsLinux::ShowDrawnRegion(const std::vector<IRECT>& pixelRects)
{
  // Rectangles are in surface pixels. Nothing is shown before a surface exists or while the window
  // is closed.
  cairo_surface_t* surface = GetDrawSurface();
  if (!mDisplay || !surface)
    return;
  // The image's 32-bit pixels are what a 24-bit TrueColor window takes, so they go straight to the
  // server (copying through Cairo's X surface would leak on every partial copy).
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  // The XImage wraps the surface's buffer without copying it, and the surface's stride keeps
  // padded rows aligned.
  XImage* image = XCreateImage(mDisplay, DefaultVisual(mDisplay, DefaultScreen(mDisplay)), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(cairo_image_surface_get_data(surface)), static_cast<unsigned int>(w),
                               static_cast<unsigned int>(h), 32, cairo_image_surface_get_stride(surface));
  if (!image)
    return;
  for (const IRECT& r : pixelRects)
  {
    // Each rectangle is clipped to the surface and truncated to whole pixels. For example, L=-5,
    // R=50 on a 40-pixel-wide surface copies x 0 to 40, and a rectangle left empty after clipping
    // is skipped.
    const int x = std::max(0, static_cast<int>(r.L));
    const int y = std::max(0, static_cast<int>(r.T));
    const int right = std::min(w, static_cast<int>(r.R));
    const int bottom = std::min(h, static_cast<int>(r.B));
    if (right > x && bottom > y)
      XPutImage(mDisplay, mWindow, static_cast<GC>(mGC), image, x, y, x, y, static_cast<unsigned int>(right - x),
                static_cast<unsigned int>(bottom - y));
  }
  // The pixels belong to the image surface.
  image->data = nullptr;
  // With data cleared, XDestroyImage frees only the XImage, not the surface's pixels.
  XDestroyImage(image);
  XFlush(mDisplay);
}

void IGraphicsLinux::ProcessEvents()
{
  // This loop does not block. XPending counts the queued events, so the loop ends once the queue
  // is empty; with no display it does nothing.
  while (mDisplay && XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    HandleEvent(&event);
  }
}

void IGraphicsLinux::HandleEvent(void* pEvent)
{
  XEvent& event = *static_cast<XEvent*>(pEvent);
  if (event.xany.window != mWindow)
    return;
  // Converts window pixels into the context's coordinates. At a total scale of 2, a click at pixel
  // (200, 100) reaches the controls at (100, 50).
  const float scale = GetTotalScale();
  switch (event.type)
  {
    case Expose:
    {
      const XExposeEvent& e = event.xexpose;
      // The exposed area is repainted from the image already drawn, without redrawing any
      // controls.
      if (GetDrawSurface())
        ShowDrawnRegion({IRECT(static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.x + e.width),
                               static_cast<float>(e.y + e.height))});
      break;
    }
    case ButtonPress:
    {
      const XButtonEvent& e = event.xbutton;
      const float x = static_cast<float>(e.x) / scale;
      const float y = static_cast<float>(e.y) / scale;
      // Clicks land here, so the keys typed into a value entry do too.
      XSetInputFocus(mDisplay, mWindow, RevertToParent, CurrentTime);
      // X reports the wheel as buttons 4 (up) and 5 (down). Each press is one step of +1 or -1,
      // and the wheel counts as neither L nor R.
      if (e.button == Button4 || e.button == Button5)
      {
        OnMouseWheel(x, y, ModOf(e.state, 0), e.button == Button4 ? 1.0f : -1.0f);
        break;
      }
      // The middle button and any other buttons are ignored.
      if (e.button != Button1 && e.button != Button3)
        break;
      const IMouseMod mod = ModOf(e.state, e.button);
      // A double click is a left press within DOUBLE_CLICK_MS (X times are in milliseconds) of the
      // last recorded left press, and within DOUBLE_CLICK_DISTANCE on each axis. The initial -1e9
      // position keeps the very first click from matching.
      const bool doubleClick = e.button == Button1 && e.time - mLastPressTime <= static_cast<unsigned long>(DOUBLE_CLICK_MS) &&
                               std::fabs(x - mLastPressX) <= DOUBLE_CLICK_DISTANCE &&
                               std::fabs(y - mLastPressY) <= DOUBLE_CLICK_DISTANCE;
      // mLastX and mLastY are the origin of the next drag delta and the position given to key
      // events.
      mLastX = x;
      mLastY = y;
      if (doubleClick)
      {
        // A third click starts a new pair.
        mLastPressTime = 0;
        OnMouseDblClick(x, y, mod);
      }
      else
      {
        // A right press clears the time, so a right press followed by a left press never pairs.
        mLastPressTime = e.button == Button1 ? e.time : 0;
        mLastPressX = x;
        mLastPressY = y;
        OnMouseDown(x, y, mod);
      }
      break;
    }
    case ButtonRelease:
    {
      const XButtonEvent& e = event.xbutton;
      // Only left and right releases are forwarded, matching the presses that sent OnMouseDown.
      if (e.button == Button1 || e.button == Button3)
        OnMouseUp(static_cast<float>(e.x) / scale, static_cast<float>(e.y) / scale, ModOf(e.state, e.button));
      break;
    }
    case MotionNotify:
    {
      const XMotionEvent& e = event.xmotion;
      const float x = static_cast<float>(e.x) / scale;
      const float y = static_cast<float>(e.y) / scale;
      const IMouseMod mod = ModOf(e.state, 0);
      // With a button held, the delta from the last position makes this a drag; otherwise it is a
      // hover. The position is updated afterwards, so the next delta is relative to this event.
      if (e.state & (Button1Mask | Button3Mask))
        OnMouseDrag(x, y, x - mLastX, y - mLastY, mod);
      else
        OnMouseOver(x, y, mod);
      mLastX = x;
      mLastY = y;
      break;
    }
    case LeaveNotify:
      // While a button is held, leaving the window sends no OnMouseOut, so a drag can continue
      // outside it.
      if (!(event.xcrossing.state & (Button1Mask | Button3Mask)))
        OnMouseOut();
      break;
    case KeyPress:
    {
      XKeyEvent& e = event.xkey;
      char text[8] = {};
      KeySym sym = NoSymbol;
      // At most 7 bytes are read, leaving room for the terminator. Keys that produce no text give
      // n = 0 and an empty string.
      const int n = XLookupString(&e, text, sizeof(text) - 1, &sym, nullptr);
      text[n > 0 ? n : 0] = '\0';
      // The value entry takes plain ASCII; the keyboard's Latin-1 for other keys is not UTF-8.
      if (static_cast<unsigned char>(text[0]) >= 0x80)
        text[0] = '\0';
      // A recognized virtual key is sent with empty text; any other key is sent as its text with
      // kVK_NONE.
      const int vk = VirtualKeyOf(sym);
      OnKeyDown(mLastX, mLastY,
                IKeyPress(vk == kVK_NONE ? text : "", vk, (e.state & ShiftMask) != 0, (e.state & ControlMask) != 0,
                          (e.state & Mod1Mask) != 0));
      break;
    }
    case ClientMessage:
      // The window manager's close request only raises the flag, for the caller to read through
      // CloseRequested; the window stays open here.
      if (mTopLevel && static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteAtom)
        mCloseRequested = true;
      break;
    default:
      break;
  }
}

} // namespace igraphics
} // namespace iplug
