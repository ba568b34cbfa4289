// Time per frame of the editor's redraw: the whole 972 x 223 editor (41 controls on their real
// bitmaps) at scale 1 and 2, and a frame in which only the eight meter bars changed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Evenlane.h"

namespace
{
using namespace iplug::igraphics;

// The editor opened headless; its art is found through the shared folder under a scratch HOME.
class OpenEditor
{
public:
  explicit OpenEditor(float screenScale)
  {
    char pattern[] = "/tmp/editor-bench-XXXXXX";
    mHome = mkdtemp(pattern);
    std::system(("mkdir -p '" + mHome + "/Music/Evenlane' && ln -s '" EVENLANE_RESOURCE_DIR "' '" + mHome +
                 "/Music/Evenlane/Resources'")
                  .c_str());
    setenv("HOME", mHome.c_str(), 1);
    mPlug.OnParamReset(iplug::kReset);
    mPlug.OpenHeadless();
    mPlug.GetUI()->SetScreenScale(screenScale);
    mPlug.GetUI()->Draw();
  }
  ~OpenEditor()
  {
    mPlug.CloseWindow();
    std::system(("rm -rf '" + mHome + "'").c_str());
  }
  IGraphics& UI() { return *mPlug.GetUI(); }

private:
  std::string mHome;
  Evenlane mPlug{iplug::InstanceInfo()};
};

void FullRedraw(benchmark::State& state)
{
  OpenEditor editor(static_cast<float>(state.range(0)));
  for (auto _ : state)
  {
    editor.UI().SetAllControlsDirty();
    benchmark::DoNotOptimize(editor.UI().Draw());
  }
}

void MeterFrame(benchmark::State& state)
{
  OpenEditor editor(static_cast<float>(state.range(0)));
  double value = 0.0;
  for (auto _ : state)
  {
    value = value > 0.9 ? 0.05 : value + 0.05;
    for (int tag = kCtrlTagGainMeter1; tag <= kCtrlTagClipMeterR; ++tag)
      editor.UI().GetControlWithTag(tag)->SetValueFromDelegate(value);
    benchmark::DoNotOptimize(editor.UI().Draw());
  }
}
} // namespace

BENCHMARK(FullRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(MeterFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
