// A host's two threads on one instance: blocks with automation on an audio thread while the
// user-interface thread recalls presets, sets parameters and saves the state.

#include "PluginInstance.h"
#include "PluginModule.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace evenlane::host;
using namespace Steinberg;
using namespace Steinberg::Vst;

// One instance processes 400 blocks of 256 samples on its own thread while this thread keeps
// changing parameters and saving the state, until the audio thread reports it is done. The test
// passes only if every process call succeeds and every output sample is finite.
TEST(VST3ThreadsTest, ProcessingRunsWhileTheUserInterfaceThreadEdits) {
  std::unique_ptr<PluginModule> module;
  ASSERT_TRUE(PluginModule::Load(EVENLANE_VST3_MODULE, module).IsOk());
  std::unique_ptr<PluginInstance> plugin;
  ASSERT_TRUE(PluginInstance::Create(*module, plugin).IsOk());
  ASSERT_TRUE(plugin->Activate(2, 0, 48000, 256).IsOk());

  std::atomic<bool> finished{false};
  std::atomic<bool> allFinite{true};
  std::thread audio([&] {
    ParameterChanges changes(4, 4);
    std::vector<double> left(256), right(256), outLeft(256), outRight(256);
    double* in[2] = {left.data(), right.data()};
    double* out[2] = {outLeft.data(), outRight.data()};
    for (int block = 0; block < 400; ++block) {
      for (int i = 0; i < 256; ++i)
        left[i] = right[i] = 0.4 * std::sin(0.05 * (block * 256 + i));
      // The queues are cleared each block, so each block carries only the two points added below.
      changes.clearQueue();
      int32 index = 0;
      changes.addParameterData(17, index)->addPoint(0, (block % 10) / 10.0, index); // Thresh1
      changes.addParameterData(23, index)->addPoint(7, block % 2, index);          // OCL
      if (!plugin->Process(in, nullptr, out, 256, &changes).IsOk())
        allFinite = false;
      for (int i = 0; i < 256; ++i)
        if (!std::isfinite(outLeft[i]) || !std::isfinite(outRight[i]))
          allFinite = false;
    }
    finished = true;
  });

  IEditController& controller = *plugin->Controller();
  // The editing loop has no fixed count; it stops once the audio thread sets finished after its
  // last block.
  for (int round = 0; !finished; ++round) {
    controller.setParamNormalized(65537, (round % 19) / 18.0); // program change
    controller.setParamNormalized(3, (round % 7) / 6.0); // Output Trim
    std::vector<uint8> state;
    EXPECT_TRUE(plugin->SaveState(state).IsOk());
  }
  audio.join();
  EXPECT_TRUE(allFinite);
}
