// The stored state as a host's validator checks it: saved, the settings randomised, restored
// exactly, on the host's main thread or a background thread, and a restored instance sounding
// exactly like the one that saved the state.

#include "validation_host.h"

#include <algorithm>
#include <thread>

using namespace validation;
using namespace Steinberg;

namespace {

// Checks that a saved state, once restored, brings back both the settings and the exact saved
// bytes.
class ValidationState : public ModuleTest {
protected:
  // Saves, randomises, restores with restore(bytes) and checks that the settings and the bytes
  // come back exactly.
  template <class Restore>
  void RoundTrips(SeededRandom& random, Restore restore) {
    // Stereo at 48 kHz with no side-chain, matching kLayouts[2] used for the one-sample process
    // calls that Randomise makes.
    ASSERT_TRUE(mPlugin->Activate(2, 0, 48000, 64).IsOk());
    NoiseBlocks blocks(kLayouts[2], 64);
    for (int round = 0; round < 25; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // Starting each round from a random program varies the settings that Randomise then
      // overwrites.
      ASSERT_TRUE(mPlugin->SelectProgram(random.Index(static_cast<int>(mPlugin->Programs().programs.size()))).IsOk());
      Randomise(*mPlugin, random, blocks);
      std::vector<uint8> saved;
      ASSERT_TRUE(mPlugin->SaveState(saved).IsOk());
      const std::vector<double> settings = Snapshot(*mPlugin);
      Randomise(*mPlugin, random, blocks);
      // If the second randomisation left every value unchanged, the restore below would prove
      // nothing.
      ASSERT_NE(Snapshot(*mPlugin), settings);
      ASSERT_TRUE(restore(saved));
      ASSERT_EQ(Snapshot(*mPlugin), settings);
      std::vector<uint8> again;
      ASSERT_TRUE(mPlugin->SaveState(again).IsOk());
      // Saving right after the restore must give the same bytes, so the state depends only on the
      // restored settings.
      ASSERT_EQ(again, saved);
    }
  }
};

} // namespace

TEST_F(ValidationState, SavedRandomisedAndRestoredExactly) {
  SeededRandom random(0x57A7u);
  RoundTrips(random, [&](const std::vector<uint8>& bytes) { return mPlugin->LoadState(bytes).IsOk(); });
}

TEST_F(ValidationState, RestoredExactlyFromABackgroundThread) {
  SeededRandom random(0xB6D0u);
  RoundTrips(random, [&](const std::vector<uint8>& bytes) {
    bool restored = false;
    // The thread is joined before restored is returned, so the thread's write is seen and the
    // captured bytes are still alive while it runs.
    std::thread background([&] { restored = mPlugin->LoadState(bytes).IsOk(); });
    background.join();
    return restored;
  });
}

TEST_F(ValidationState, ARestoredInstanceSoundsLikeTheOneThatSavedTheState) {
  SeededRandom random(0x50F7u);
  std::unique_ptr<PluginInstance> restored = NewInstance(*mModule);
  ASSERT_NE(restored, nullptr);
  // Stereo main bus with a mono side-chain.
  const Layout& layout = kLayouts[3];
  constexpr int kBlock = 512;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    NoiseBlocks original(layout, kBlock), copy(layout, kBlock);
    ASSERT_TRUE(mPlugin->Activate(layout.main, layout.sidechain, 48000, kBlock).IsOk());
    ASSERT_TRUE(restored->Activate(layout.main, layout.sidechain, 48000, kBlock).IsOk());
    Randomise(*mPlugin, random, original);
    // The second instance is randomised on its own, so it only matches the first if the LoadState
    // below carries the settings across.
    Randomise(*restored, random, copy);
    std::vector<uint8> saved;
    ASSERT_TRUE(mPlugin->SaveState(saved).IsOk());
    ASSERT_TRUE(restored->LoadState(saved).IsOk());
    // Prepared afresh, both start from silence.
    ASSERT_TRUE(mPlugin->Activate(layout.main, layout.sidechain, 48000, kBlock).IsOk());
    ASSERT_TRUE(restored->Activate(layout.main, layout.sidechain, 48000, kBlock).IsOk());
    for (int b = 0; b < 20; ++b) {
      const DrawnSeed blockSeed = random.Draw();
      const double peak = random.Uniform(0.0, 1.0);
      // Two streams built from one drawn seed give identical noise, so any output difference comes
      // from the instances.
      SeededRandom first(blockSeed), second(blockSeed);
      original.Fill(first, kBlock, peak);
      copy.Fill(second, kBlock, peak);
      ASSERT_TRUE(original.Process(*mPlugin, kBlock, nullptr).IsOk());
      ASSERT_TRUE(copy.Process(*restored, kBlock, nullptr).IsOk());
      // Only the main output channels are compared, and they must match sample for sample, with no
      // tolerance.
      for (int c = 0; c < layout.main; ++c)
        ASSERT_TRUE(std::equal(original.Output(c), original.Output(c) + kBlock, copy.Output(c))) << "block " << b;
    }
  }
}
