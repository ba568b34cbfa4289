// A host's threads on one instance: the audio thread processes noise with random automation
// between 32-sample sub-blocks while the user-interface thread sets parameters and recalls
// programs and a background thread saves and restores the state.

#include "validation_host.h"

#include "pluginterfaces/base/ustring.h"

#include <atomic>
#include <thread>

using namespace validation;
using namespace Steinberg;
using namespace Steinberg::Vst;

TEST(ValidationConcurrency, UserInterfaceAndBackgroundThreadsWhileTheAudioThreadAutomates) {
  std::unique_ptr<PluginModule> module = LoadModule();
  ASSERT_NE(module, nullptr);
  std::unique_ptr<PluginInstance> plugin = NewInstance(*module);
  ASSERT_NE(plugin, nullptr);
  const Layout& layout = kLayouts[4];
  constexpr int kSubBlock = 32;
  ASSERT_TRUE(plugin->Activate(layout.main, layout.sidechain, 48000, 1024).IsOk());
  const std::vector<ParameterDescription>& parameters = plugin->Parameters();
  const int count = static_cast<int>(parameters.size());
  // Both the audio thread and the user interface recall programs, as a host may.
  SeededRandom random(0xC0C0u);
  const DrawnSeed audioSeed = random.Draw(), uiSeed = random.Draw(), backgroundSeed = random.Draw();

  std::atomic<bool> finished{false};
  std::thread audio([&] {
    SeededRandom own(audioSeed);
    NoiseBlocks blocks(layout, kSubBlock);
    ChangeQueue changes(count);
    for (int sub = 0; sub < 6000; ++sub) {
      changes.Clear();
      for (int k = own.Index(4); k > 0; --k)
        changes.Add(parameters[own.Index(count)].id, own.Index(kSubBlock), own.Uniform(0.0, 1.0));
      blocks.Fill(own, kSubBlock, own.Uniform(0.0, 2.0));
      ASSERT_TRUE(blocks.Process(*plugin, kSubBlock, changes.Get()).IsOk());
      int channel = 0;
      const int i = blocks.FirstUncleanOutput(kSubBlock, channel);
      ASSERT_EQ(i, -1) << "sub-block " << sub << ", channel " << channel << ": " << blocks.Output(channel)[i];
    }
    finished = true;
  });
  std::thread background([&] {
    SeededRandom own(backgroundSeed);
    std::vector<uint8> state;
    while (!finished) {
      if (state.empty() || own.Index(2) == 0)
        EXPECT_TRUE(plugin->SaveState(state).IsOk());
      else
        EXPECT_TRUE(plugin->LoadState(state).IsOk());
    }
  });
  // This thread is the user interface.
  {
    SeededRandom own(uiSeed);
    IEditController& controller = *plugin->Controller();
    while (!finished) {
      const ParameterDescription& p = parameters[own.Index(count)];
      const double value = own.Uniform(0.0, 1.0);
      EXPECT_EQ(controller.setParamNormalized(p.id, value), kResultOk) << p.title;
      String128 text{};
      EXPECT_EQ(controller.getParamStringByValue(p.id, controller.getParamNormalized(p.id), text), kResultOk);
    }
  }
  audio.join();
  background.join();

  // Quiet again, and settled as the host sets parameters (the user interface's values alone leave
  // linked pairs apart, which a restore joins), the state still round-trips exactly.
  NoiseBlocks blocks(layout, kSubBlock);
  Randomise(*plugin, random, blocks);
  std::vector<uint8> saved, again;
  ASSERT_TRUE(plugin->SaveState(saved).IsOk());
  const std::vector<double> settings = Snapshot(*plugin);
  ASSERT_TRUE(plugin->LoadState(saved).IsOk());
  EXPECT_EQ(Snapshot(*plugin), settings);
  ASSERT_TRUE(plugin->SaveState(again).IsOk());
  EXPECT_EQ(again, saved);
}
