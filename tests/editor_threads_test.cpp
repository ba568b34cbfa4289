// The editor open while a host automates on its audio thread: the idle timer runs, the mouse edits
// and the meters refresh on the user-interface thread, all at once (run under ThreadSanitizer).

#include <atomic>
#include <random>
#include <thread>

#include "editor_test_util.h"
#include "signalpath_harness.h"
#include "wait_until.h"

using namespace edtest;

TEST(EditorThreads, AutomationAndProcessingWhileTheEditorIsUsed)
{
  ResourceHome home;
  SignalPlug plug;
  plug.Prepare(48000.0, kStereo);
  ASSERT_TRUE(plug.OpenHeadless());
  IGraphics& g = *plug.GetUI();

  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SignalBuffers buf(512);
    buf.in[0] = Noise(512, 0.5, 1);
    buf.in[1] = Noise(512, 0.5, 2);
    const int automated[] = {kThresh1, kMaxGain1, kMaxAttn2, kMode, kThreshLink, kMeterScale, kOCL, kPlugBypass};
    while (!stop.load())
    {
      const int paramIdx = automated[random() % 8];
      plug.GetParam(paramIdx)->SetNormalized(unit(random));
      static_cast<iplug::IEditorDelegate&>(plug).OnParamChange(paramIdx, iplug::kHost);
      ProcessSpan(plug, buf, 0, 512);
      ++blocks;
    }
  });

  // Ticks of the user interface until enough of them have each seen the audio thread process
  // blocks since the one before, however long a loaded machine takes for that.
  constexpr int kOverlappingTicks = 20;
  const IMouseMod left(true);
  int ticks = 0;
  int overlappingTicks = 0;
  int blocksBefore = 0;
  const bool overlapped = waittest::RepeatUntil([&] { return overlappingTicks >= kOverlappingTicks; }, [&] {
    plug.OnTimer();
    // Drag the Ratio1 knob and flip the OCL switch, as a user would.
    g.OnMouseDown(338.0f, 50.0f, left);
    g.OnMouseDrag(338.0f, 45.0f, 0.0f, (ticks % 2) ? -5.0f : 5.0f, left);
    g.OnMouseUp(338.0f, 45.0f, left);
    g.OnMouseDown(888.0f, 121.0f, left);
    g.OnMouseUp(888.0f, 121.0f, left);
    g.Draw();
    ++ticks;
    const int blocksNow = blocks.load();
    if (blocksNow != blocksBefore)
      ++overlappingTicks;
    blocksBefore = blocksNow;
  });
  stop.store(true);
  audio.join();
  plug.OnTimer();
  EXPECT_TRUE(overlapped) << overlappingTicks << " of " << ticks << " ticks saw blocks processed";
  // Once the pushes are drained, the controls show the parameters.
  EXPECT_EQ(g.GetControlWithTag(kCtrlTagScaleOverlay)->IsHidden(), !plug.GetParam(kMeterScale)->Bool());
  plug.CloseWindow();
}
