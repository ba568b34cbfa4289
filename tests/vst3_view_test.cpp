// The editor's VST3 view: what a host asks of it (platform type, size, attach and remove), the
// host's run loop serving the editor, the editor's resize through the host's frame, and the
// probe that stand-in hosts query.

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "IGraphics.h"
#include "IGraphicsProbe.h"
#include "IPlugVST3ProbeSource.h"
#include "editor_test_util.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

using namespace edtest;
using namespace Steinberg;

namespace
{
// A host's frame and run loop that record what the view asks of them.
class RecordingFrame : public IPlugFrame, public Linux::IRunLoop
{
public:
  // Answers IPlugFrame and IRunLoop, each as its own base pointer, and counts a reference for each
  // answer. Any other id gets kNoInterface.
  tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) override
  {
    if (!FUnknownPrivate::queryArgumentsValid(interfaceId, obj))
      return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(interfaceId, IPlugFrame::iid))
      *obj = static_cast<IPlugFrame*>(this);
    else if (FUnknownPrivate::iidEqual(interfaceId, Linux::IRunLoop::iid))
      *obj = static_cast<Linux::IRunLoop*>(this);
    else
      return kNoInterface;
    ++refs;
    return kResultOk;
  }
  // refs only counts references. The frame lives on the test's stack and is never deleted, so a
  // test can check that refs returns to zero.
  uint32 PLUGIN_API addRef() override { return ++refs; }
  uint32 PLUGIN_API release() override { return --refs; }
  // Records each requested size, then passes it straight to the view's onSize, so the view takes
  // the size the host grants.
  tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
  {
    resized.push_back(*newSize);
    return view->onSize(newSize);
  }
  // Keeps only the last handler and descriptor, which tests read to see what the view registered.
  tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
  {
    eventHandler = handler;
    eventFD = fd;
    return kResultOk;
  }
  tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override
  {
    eventHandler = nullptr;
    return kResultOk;
  }
  tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
  {
    timer = handler;
    timerMs = ms;
    return kResultOk;
  }
  tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler*) override
  {
    timer = nullptr;
    return kResultOk;
  }

  int refs = 0;
  std::vector<ViewRect> resized;
  Linux::IEventHandler* eventHandler = nullptr;
  int eventFD = -1;
  Linux::ITimerHandler* timer = nullptr;
  Linux::TimerInterval timerMs = 0;
};

// A host's window of the editor's size on the X display, for a view to be attached to.
struct HostWindow
{
  // The display is opened in the member initializer. Without a display, no window is made and no X
  // call follows; tests check display and skip.
  HostWindow()
  {
    if (!display)
      return;
    // The window has the editor's unscaled 972 by 223 size. XSync makes the server create it
    // before a view is attached.
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 972, 223, 0, 0, 0);
    XSync(display, False);
  }
  ~HostWindow()
  {
    if (!display)
      return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
  // The X11 embed platform type takes the parent window id carried in the pointer's value.
  void* Parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

  Display* display = XOpenDisplay(nullptr);
  Window window = 0;
};

// The editor's probe, as a stand-in host asks the view for it.
igraphics::IGraphicsProbe* ProbeOf(IPlugView* view)
{
  // Null when the view does not answer the probe source interface.
  FUnknownPtr<iplug::IPlugVST3ProbeSource> source(view);
  return source ? source->getProbe() : nullptr;
}

class ViewTest : public ::testing::Test
{
protected:
  // Resets the parameters, then makes an editor view. The ASSERT stops the test if no view comes
  // back.
  void SetUp() override
  {
    mPlug.OnParamReset(iplug::kReset);
    mView = mPlug.createView(Vst::ViewType::kEditor);
    ASSERT_NE(mView, nullptr);
  }
  // Releases whichever view mView holds at the end, so a test that swaps mView must release the
  // old view itself.
  void TearDown() override
  {
    if (mView)
      mView->release();
  }
  igraphics::IGraphicsProbe* Probe() { return ProbeOf(mView); }

  ResourceHome mHome;
  EvenlaneProbe mPlug;
  IPlugView* mView = nullptr;
};
} // namespace

TEST_F(ViewTest, AnswersTheHostsQuestions)
{
  // A view type other than kEditor gets no view.
  EXPECT_EQ(mPlug.createView("other"), nullptr);
  EXPECT_EQ(mView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(mView->isPlatformTypeSupported("HWND"), kResultFalse);
  EXPECT_EQ(mView->isPlatformTypeSupported(nullptr), kResultFalse);
  ViewRect size;
  EXPECT_EQ(mView->getSize(&size), kResultOk);
  EXPECT_EQ(size.getWidth(), 972);
  EXPECT_EQ(size.getHeight(), 223);
  EXPECT_EQ(mView->getSize(nullptr), kInvalidArgument);
  EXPECT_EQ(mView->canResize(), kResultFalse);
  ViewRect wish(0, 0, 500, 100);
  // The view cannot resize, so checkSizeConstraint accepts the request after rewriting it to the
  // fixed size: width 500 becomes 972.
  EXPECT_EQ(mView->checkSizeConstraint(&wish), kResultTrue);
  EXPECT_EQ(wish.getWidth(), 972);
  // A high-density screen doubles the pixels.
  void* scaleSupport = nullptr;
  ASSERT_EQ(mView->queryInterface(IPlugViewContentScaleSupport::iid, &scaleSupport), kResultOk);
  EXPECT_EQ(static_cast<IPlugViewContentScaleSupport*>(scaleSupport)->setContentScaleFactor(2.0f), kResultOk);
  // A zero scale is refused.
  EXPECT_EQ(static_cast<IPlugViewContentScaleSupport*>(scaleSupport)->setContentScaleFactor(0.0f), kInvalidArgument);
  // Drops the reference that the query added.
  mView->release();
  // Scale 2 doubles the size: 972 by 223 becomes 1944 by 446.
  mView->getSize(&size);
  EXPECT_EQ(size.getWidth(), 1944);
  EXPECT_EQ(size.getHeight(), 446);
  // A null parent is an invalid argument, and a platform other than X11 is refused. Since no
  // attach succeeded, the plug-in has no UI, yet removed still succeeds.
  EXPECT_EQ(mView->attached(nullptr, kPlatformTypeX11EmbedWindowID), kInvalidArgument);
  EXPECT_EQ(mView->attached(reinterpret_cast<void*>(1), "HWND"), kResultFalse);
  EXPECT_EQ(mPlug.GetUI(), nullptr);
  EXPECT_EQ(mView->removed(), kResultOk);
}

TEST_F(ViewTest, EditorResizeGoesThroughTheHostsFrame)
{
  RecordingFrame frame;
  EXPECT_EQ(mView->setFrame(&frame), kResultOk);
  igraphics::IGraphicsProbe* probe = Probe();
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(probe->OpenHeadless());
  // Scale 1.2 turns 972 by 223 into 1166.4 by 267.6. The frame receives 1166 by 268, rounded to
  // the nearest value, and the view reports the same width after onSize.
  mPlug.GetUI()->Resize(972, 223, 1.2f);
  ASSERT_EQ(frame.resized.size(), 1u);
  EXPECT_EQ(frame.resized[0].getWidth(), 1166);
  EXPECT_EQ(frame.resized[0].getHeight(), 268);
  ViewRect size;
  mView->getSize(&size);
  EXPECT_EQ(size.getWidth(), 1166);
  mPlug.CloseWindow();
  mView->getSize(&size);
  EXPECT_EQ(size.getWidth(), 1166) << "the next opening keeps the scale";
  EXPECT_EQ(mView->setFrame(nullptr), kResultOk);
  // setFrame(nullptr) gives back the run-loop reference the view's query added, bringing refs back
  // to 0.
  EXPECT_EQ(frame.refs, 0) << "the run loop the view asked for is released";
}

TEST_F(ViewTest, ProbeDescribesTheOpenEditor)
{
  igraphics::IGraphicsProbe* probe = Probe();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->NControls(), 0);
  // The scale is set before opening. The width stays 972 in points, while pixels per point become
  // 2.
  probe->SetScreenScale(2.0f);
  ASSERT_TRUE(probe->OpenHeadless());
  EXPECT_EQ(probe->Width(), 972);
  EXPECT_EQ(probe->PixelsPerPoint(), 2.0f);
  // 41 controls means indices 0 to 40, so index 41 below is out of range.
  ASSERT_EQ(probe->NControls(), 41);
  igraphics::IControlInfo info;
  ASSERT_TRUE(probe->GetControlInfo(20, info));
  EXPECT_STREQ(info.className, "IKnobControl");
  EXPECT_STREQ(info.paramName, "MaxGain1");
  EXPECT_STREQ(info.text, "20.0 dB");
  EXPECT_EQ(info.frames, 101);
  EXPECT_EQ(info.frame, 101);
  EXPECT_TRUE(info.isKnob);
  ASSERT_TRUE(probe->GetControlInfo(40, info));
  EXPECT_STREQ(info.className, "IVRadioButtonControl2");
  EXPECT_EQ(info.nOptions, 2);
  EXPECT_STREQ(info.options[1], "RMS");
  EXPECT_EQ(info.selected, 0);
  EXPECT_FALSE(probe->GetControlInfo(41, info));

  igtest::TempDir dir;
  char error[128] = {};
  const int file = open(dir.File("editor.png").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0);
  ASSERT_TRUE(probe->WritePNG(file, error, sizeof(error))) << error;
  close(file);
  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.File("editor.png").c_str());
  // The PNG is measured in pixels: 972 by 223 at scale 2 gives 1944 by 446.
  EXPECT_EQ(cairo_image_surface_get_width(png), 1944);
  EXPECT_EQ(cairo_image_surface_get_height(png), 446);
  cairo_surface_destroy(png);
  // A descriptor that cannot be written: the reason is the system's.
  const int readOnly = open(dir.File("editor.png").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readOnly, 0);
  // Writing through a read-only descriptor fails, and error receives the system's message for that
  // failure.
  EXPECT_FALSE(probe->WritePNG(readOnly, error, sizeof(error)));
  close(readOnly);
  EXPECT_STREQ(error, "Bad file descriptor");
}

// What a host holds of the view it queried, through its smart pointers: every answer is an
// FUnknown of the view, counted with it.
TEST_F(ViewTest, EveryInterfaceItHandsOutIsCountedWithTheView)
{
  // Builds the probe's id from its four words, so it can be queried like the interfaces listed
  // next to it.
  const FUID probeIID(igraphics::kIGraphicsProbeIID[0], igraphics::kIGraphicsProbeIID[1],
                      igraphics::kIGraphicsProbeIID[2], igraphics::kIGraphicsProbeIID[3]);
  const FUID iids[] = {FUnknown::iid,           IPlugView::iid,           IPlugViewContentScaleSupport::iid,
                       Linux::IEventHandler::iid, Linux::ITimerHandler::iid, probeIID};
  for (const FUID& iid : iids)
  {
    // The pointer difference gives the index of the current id, which labels any failure.
    SCOPED_TRACE(&iid - iids);
    void* obj = nullptr;
    ASSERT_EQ(mView->queryInterface(iid, &obj), kResultOk);
    // One reference comes from createView, one from the query and one from this addRef, which
    // makes 3.
    ASSERT_EQ(mView->addRef(), 3u) << "the answer holds a reference";
    mView->release();
    auto* unknown = static_cast<FUnknown*>(obj);
    void* view = nullptr;
    // This query raises the count from 2 to 3. The two releases then bring it back to 2 and
    // finally 1, the reference createView gave.
    ASSERT_EQ(unknown->queryInterface(IPlugView::iid, &view), kResultOk);
    EXPECT_EQ(view, static_cast<void*>(mView)) << "the answer is the view's";
    EXPECT_EQ(static_cast<FUnknown*>(view)->release(), 2u);
    EXPECT_EQ(unknown->release(), 1u);
  }
}

// A host may make the next view before it releases the last (to reopen or rescale the editor):
// it gets it, and the editor shows in one view at a time.
TEST_F(ViewTest, SeveralViewsShowTheEditorOneAtATime)
{
  // The host window exists only when an X display opened; without one the test is skipped.
  HostWindow host;
  if (!host.display)
    GTEST_SKIP() << "no X display: this test needs one (make test runs the tests under Xvfb)";
  void* window = host.Parent();
  RecordingFrame frames[2];

  IPlugView* next = mPlug.createView(Vst::ViewType::kEditor);
  ASSERT_NE(next, nullptr);
  mView->setFrame(&frames[0]);
  next->setFrame(&frames[1]);
  ASSERT_EQ(mView->attached(window, kPlatformTypeX11EmbedWindowID), kResultOk);
  // The second attach is refused while the first view shows the editor. frames[1].timer stays
  // null, so a refused attach registers nothing with the host.
  EXPECT_EQ(next->attached(window, kPlatformTypeX11EmbedWindowID), kResultFalse) << "the editor is shown already";
  EXPECT_EQ(frames[1].timer, nullptr);
  ASSERT_EQ(mView->removed(), kResultOk);
  ASSERT_EQ(next->attached(window, kPlatformTypeX11EmbedWindowID), kResultOk) << "once the first no longer shows it";
  EXPECT_NE(mPlug.GetUI(), nullptr);
  // The editor's resize goes to the view that shows it.
  ASSERT_TRUE(mPlug.EditorResizeFromUI(500, 100, true));
  EXPECT_TRUE(frames[0].resized.empty());
  EXPECT_EQ(frames[1].resized.size(), 1u);
  // The first view's frame is detached before that view is released. mView then takes next, so
  // TearDown releases it.
  mView->setFrame(nullptr);
  mView->release();
  mView = next;
  EXPECT_NE(mPlug.GetUI(), nullptr) << "releasing the other view leaves the editor shown";
  EXPECT_EQ(mView->removed(), kResultOk);
  mView->setFrame(nullptr);
}

TEST_F(ViewTest, AttachedInAHostWindowRunsThroughTheHostsRunLoop)
{
  HostWindow host;
  if (!host.display)
    GTEST_SKIP() << "no X display: this test needs one (make test runs the tests under Xvfb)";
  RecordingFrame frame;
  mView->setFrame(&frame);
  ASSERT_EQ(mView->attached(host.Parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
  ASSERT_NE(mPlug.GetUI(), nullptr);
  EXPECT_GE(frame.eventFD, 0);
  EXPECT_NE(frame.eventHandler, nullptr);
  ASSERT_NE(frame.timer, nullptr);
  // The view asks the host's run loop for a 10 ms timer.
  EXPECT_EQ(frame.timerMs, 10u);
  EXPECT_EQ(mView->attached(host.Parent(), kPlatformTypeX11EmbedWindowID), kResultFalse) << "one editor per view";
  // The host's timer draws the editor.
  mPlug.GetUI()->SetAllControlsDirty();
  frame.timer->onTimer();
  EXPECT_FALSE(mPlug.GetUI()->IsDirty());

  // removed closes the editor and unregisters both the event handler and the timer from the run
  // loop.
  EXPECT_EQ(mView->removed(), kResultOk);
  EXPECT_EQ(mPlug.GetUI(), nullptr);
  EXPECT_EQ(frame.eventHandler, nullptr);
  EXPECT_EQ(frame.timer, nullptr);
  mView->setFrame(nullptr);
}

TEST(ViewLifetime, AViewOutlivingItsPlugInAnswersNothing)
{
  ResourceHome home;
  auto* pPlug = new EvenlaneProbe();
  IPlugView* view = pPlug->createView(Vst::ViewType::kEditor);
  ASSERT_NE(view, nullptr);
  // The plug-in is deleted while the view still holds its reference. The view then refuses size
  // and attach, and its last release returns 0.
  delete pPlug;
  ViewRect size;
  EXPECT_EQ(view->getSize(&size), kResultFalse);
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(1), kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(view->release(), 0u);
}

// A host that asks for a second view before releasing the first, then releases the plug-in before
// its views: no view, nor the probe taken from one, reaches into the plug-in once it is gone.
TEST(ViewLifetime, NoViewNorItsProbeCallsIntoAGonePlugIn)
{
  ResourceHome home;
  auto* pPlug = new EvenlaneProbe();
  IPlugView* views[2] = {pPlug->createView(Vst::ViewType::kEditor), pPlug->createView(Vst::ViewType::kEditor)};
  igraphics::IGraphicsProbe* probes[2] = {};
  for (int i = 0; i < 2; ++i)
  {
    ASSERT_NE(views[i], nullptr);
    probes[i] = ProbeOf(views[i]);
    ASSERT_NE(probes[i], nullptr);
  }
  // Only the second probe opens an editor before the plug-in goes. Afterwards both probes refuse
  // to open, report no controls, and have Idle called on them with no plug-in behind them.
  EXPECT_TRUE(probes[1]->OpenHeadless());
  delete pPlug;

  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    ViewRect size;
    EXPECT_EQ(views[i]->getSize(&size), kResultFalse);
    EXPECT_FALSE(probes[i]->OpenHeadless());
    EXPECT_EQ(probes[i]->NControls(), 0);
    probes[i]->Idle();
    EXPECT_EQ(views[i]->release(), 0u);
  }
}
