// The editor in a real X11 window, top-level or embedded in a host's window: opened, drawn, fed
// mouse events through the X server, resized and closed. Needs an X display (make test runs the
// tests under Xvfb); without one the tests say so and are skipped.

#include <chrono>
#include <thread>
#include <vector>

#include "IGraphicsLinux.h"
#include "igraphics_test_editor.h"
#include "wait_until.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace igtest;

namespace
{
// Fails the skipped test's line plainly rather than passing quietly.
#define SKIP_WITHOUT_DISPLAY()                                                                 \
  if (!mHost)                                                                                  \
  GTEST_SKIP() << "no X display: the window tests need one (make test runs them under Xvfb)"

class WindowPlug : public EditorPlug
{
public:
  WindowPlug()
  {
    mMakeGraphicsFunc = [this] { return new IGraphicsLinux(*this, 300, 200, 60, 1.0f); };
  }
};

class WindowTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mHost = XOpenDisplay(nullptr);
    WriteStrip(mDir.File("knob.png"), 40, 40, 11);
    WriteStrip(mDir.File("switch.png"), 20, 20, 3);
    mPlug.mLayout = [this](IGraphics* g) {
      mKnob = g->AttachControl(new IBKnobControl(10.0f, 10.0f, g->LoadBitmap(mDir.File("knob.png").c_str(), 11), 0));
      mSwitch = g->AttachControl(new IBSwitchControl(100.0f, 100.0f, g->LoadBitmap(mDir.File("switch.png").c_str(), 3), 2));
    };
  }
  void TearDown() override
  {
    mPlug.CloseWindow();
    if (mHost)
      XCloseDisplay(mHost);
  }
  // Runs the user-interface loop, as a host's run loop would, until shown() holds: the X server
  // takes the editor's requests and the test's in its own time. A failure says what was last seen.
  template <typename Shown>
  ::testing::AssertionResult RunLoopUntil(Shown shown)
  {
    ::testing::AssertionResult last = ::testing::AssertionFailure();
    waittest::RepeatUntil(
      [&] {
        last = ::testing::AssertionResult(shown());
        return static_cast<bool>(last);
      },
      [this] {
        mPlug.OnUITick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      });
    return last;
  }
  Window PlugWindow() const { return static_cast<Window>(mWindow); }
  XWindowAttributes Attributes() const
  {
    XSync(mHost, False);
    XWindowAttributes attributes = {};
    XGetWindowAttributes(mHost, PlugWindow(), &attributes);
    return attributes;
  }
  bool Viewable() const { return Attributes().map_state == IsViewable; }
  std::vector<Window> ChildrenOf(Window window) const
  {
    XSync(mHost, False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(mHost, window, &root, &parent, &children, &n))
    {
      ADD_FAILURE() << "the server could not list the window's children";
      return {};
    }
    std::vector<Window> list(children, children + n);
    if (children)
      XFree(children);
    return list;
  }
  // Read only while the window is viewable: the server refuses the pixels of an unmapped one.
  IColor WindowPixel(int x, int y) const
  {
    XImage* image = XGetImage(mHost, PlugWindow(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
      return IColor(0, 0, 0, 0);
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return IColor(255, static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
  }
  void SendButton(int type, int x, int y)
  {
    XEvent event = {};
    event.xbutton.type = type;
    event.xbutton.display = mHost;
    event.xbutton.window = PlugWindow();
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    event.xbutton.time = mTime += 1000;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(mHost, PlugWindow(), False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(mHost);
  }

  Display* mHost = nullptr;
  TempDir mDir;
  WindowPlug mPlug;
  uintptr_t mWindow = 0;
  IControl* mKnob = nullptr;
  IControl* mSwitch = nullptr;
  Time mTime = 1;
};
} // namespace

TEST_F(WindowTest, TopLevelWindowShowsWhatTheContextDrew)
{
  SKIP_WITHOUT_DISPLAY();
  mWindow = reinterpret_cast<uintptr_t>(mPlug.OpenWindow(nullptr));
  ASSERT_NE(mWindow, 0u);
  ASSERT_TRUE(mPlug.GetUI()->WindowIsOpen());
  ASSERT_TRUE(RunLoopUntil([this] { return Viewable(); })) << "the window is mapped";
  EXPECT_EQ(Attributes().width, 300);
  EXPECT_EQ(Attributes().height, 200);
  EXPECT_TRUE(RunLoopUntil([this] { return ColorNear(FrameColor(6), WindowPixel(30, 30)); })) << "the knob at Gain's default";
  EXPECT_TRUE(RunLoopUntil([this] { return ColorNear(FrameColor(1), WindowPixel(110, 110)); }));

  mPlug.GetUI()->Resize(300, 200, 1.5f);
  EXPECT_TRUE(RunLoopUntil([this] { return Attributes().width == 450; })) << "width " << Attributes().width;
  EXPECT_EQ(Attributes().height, 300);
  EXPECT_TRUE(RunLoopUntil([this] { return ColorNear(FrameColor(1), WindowPixel(165, 165)); }));

  mPlug.CloseWindow();
  EXPECT_EQ(mPlug.GetUI(), nullptr);
}

TEST_F(WindowTest, EmbeddedWindowIsAChildOfTheHostsAndTakesItsClicks)
{
  SKIP_WITHOUT_DISPLAY();
  const Window parent = XCreateSimpleWindow(mHost, DefaultRootWindow(mHost), 0, 0, 400, 300, 0, 0, 0);
  XMapWindow(mHost, parent);
  XSync(mHost, False);
  mWindow = reinterpret_cast<uintptr_t>(mPlug.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(parent))));
  ASSERT_NE(mWindow, 0u);
  ASSERT_TRUE(RunLoopUntil([&] { return ChildrenOf(parent) == std::vector<Window>{PlugWindow()}; }))
    << "the editor's window is the host window's child";
  ASSERT_TRUE(RunLoopUntil([this] { return Viewable(); })) << "the window is mapped";
  EXPECT_TRUE(RunLoopUntil([this] { return ColorNear(FrameColor(1), WindowPixel(110, 110)); }));

  // A click on the switch reaches it through the X server.
  SendButton(ButtonPress, 110, 110);
  SendButton(ButtonRelease, 110, 110);
  EXPECT_TRUE(RunLoopUntil([this] { return ColorNear(FrameColor(2), WindowPixel(110, 110)); }));
  EXPECT_EQ(mSwitch->GetValue(), 0.5);
  EXPECT_EQ(mPlug.GetParam(EditorPlug::kSwitch)->Value(), 1.0);

  mPlug.CloseWindow();
  EXPECT_EQ(ChildrenOf(parent), std::vector<Window>{}) << "closing removes the editor's window";
  XDestroyWindow(mHost, parent);
}
