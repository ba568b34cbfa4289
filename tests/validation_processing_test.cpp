// Processing as a host's validator drives it: noise at 44.1, 48 and 96 kHz in blocks of 64 to
// 1024 samples, prepared afresh between, in every channel layout and mode, clipper and external
// side-chain included; then random automation between sub-blocks of 32 samples. No NaN, infinity
// or subnormal may come out.

#include "validation_host.h"

#include <algorithm>

using namespace validation;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kRates[] = {44100, 48000, 96000};
constexpr int kBlockSizes[] = {64, 128, 256, 512, 1024};

class ValidationProcessing : public ModuleTest, public ::testing::WithParamInterface<Layout> {
protected:
  // Processes seconds of noise of this peak (zero: silence) in blocks of n; false at the first
  // output sample that is not clean, which it reports.
  bool Noise(NoiseBlocks& blocks, SeededRandom& random, double rate, int n, double seconds, double peak) {
    for (int done = 0; done < static_cast<int>(rate * seconds); done += n) {
      blocks.Fill(random, n, peak);
      const Status processed = blocks.Process(*mPlugin, n, nullptr);
      EXPECT_TRUE(processed.IsOk()) << processed.Message();
      int channel = 0;
      const int i = blocks.FirstUncleanOutput(n, channel);
      if (!processed.IsOk() || i >= 0) {
        ADD_FAILURE() << "peak " << peak << ", sample " << done + i << " of channel " << channel << ": "
                      << (i >= 0 ? blocks.Output(channel)[i] : 0.0);
        return false;
      }
    }
    return true;
  }
};

std::string LayoutName(const ::testing::TestParamInfo<Layout>& info) {
  std::string name = info.param.name;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

} // namespace

TEST_P(ValidationProcessing, NoiseAtEveryRateAndBlockSizeInEveryMode) {
  const Layout& layout = GetParam();
  SeededRandom random(0xA0D1u);
  IEditController& controller = *mPlugin->Controller();
  int setting = 0;
  for (double rate : kRates) {
    for (int n : kBlockSizes) {
      // Every Mode with and without the clipper, both detectors, the side-chain in turn.
      const int mode = setting % 4;
      const bool clipper = setting / 4 % 2 == 1;
      const bool rms = setting / 8 % 2 == 1;
      const bool external = layout.sidechain > 0 && setting % 3 != 0;
      SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " Hz, block " + std::to_string(n) + ", program " +
                   std::to_string(setting % 19) + ", Mode " + std::to_string(mode) + (clipper ? ", clipper" : "") +
                   (rms ? ", RMS" : "") + (external ? ", external side-chain" : ""));
      ASSERT_TRUE(mPlugin->SelectProgram(setting % 19).IsOk());
      ASSERT_EQ(controller.setParamNormalized(IdOf(*mPlugin, "Mode"), mode / 3.0), kResultOk);
      ASSERT_EQ(controller.setParamNormalized(IdOf(*mPlugin, "OCL"), clipper), kResultOk);
      ASSERT_EQ(controller.setParamNormalized(IdOf(*mPlugin, "Detector"), rms), kResultOk);
      ASSERT_EQ(controller.setParamNormalized(IdOf(*mPlugin, "Sidechain"), external), kResultOk);
      // The controller's values reach the processor as the host sends them: with a state restore.
      std::vector<uint8> state;
      ASSERT_TRUE(mPlugin->SaveState(state).IsOk());
      ASSERT_TRUE(mPlugin->LoadState(state).IsOk());
      ASSERT_TRUE(mPlugin->Activate(layout.main, layout.sidechain, rate, n).IsOk());
      NoiseBlocks blocks(layout, n);
      // Full scale, far beyond it, barely above silence, then the decay into silence.
      for (double peak : {1.0, 8.0, 1e-6, 0.0})
        ASSERT_TRUE(Noise(blocks, random, rate, n, 0.1, peak));
      ++setting;
    }
  }
}

TEST_P(ValidationProcessing, RandomAutomationBetweenSubBlocksOf32Samples) {
  const Layout& layout = GetParam();
  SeededRandom random(0x32B1u);
  constexpr int kBlock = 1024, kSubBlock = 32;
  const std::vector<ParameterDescription>& parameters = mPlugin->Parameters();
  // A twin fed the same automation and signal must give the same output: nothing depends on
  // memory left over from before or on another instance.
  std::unique_ptr<PluginInstance> twin = NewInstance(*mModule);
  ASSERT_NE(twin, nullptr);
  for (double rate : kRates) {
    SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " Hz");
    ASSERT_TRUE(mPlugin->Activate(layout.main, layout.sidechain, rate, kBlock).IsOk());
    ASSERT_TRUE(twin->Activate(layout.main, layout.sidechain, rate, kBlock).IsOk());
    NoiseBlocks blocks(layout, kBlock), twinBlocks(layout, kBlock);
    ChangeQueue changes(static_cast<int>(parameters.size()));
    for (int sub = 0; sub < 600; ++sub) {
      changes.Clear();
      for (int k = random.Index(5); k > 0; --k) {
        const ParameterDescription& p = parameters[random.Index(static_cast<int>(parameters.size()))];
        changes.Add(p.id, random.Index(kSubBlock), random.Uniform(0.0, 1.0));
      }
      const DrawnSeed blockSeed = random.Draw();
      const double peak = sub % 50 < 40 ? random.Uniform(0.0, 2.0) : 0.0;
      SeededRandom signal(blockSeed), twinSignal(blockSeed);
      blocks.Fill(signal, kSubBlock, peak);
      twinBlocks.Fill(twinSignal, kSubBlock, peak);
      ASSERT_TRUE(blocks.Process(*mPlugin, kSubBlock, changes.Get()).IsOk());
      ASSERT_TRUE(twinBlocks.Process(*twin, kSubBlock, changes.Get()).IsOk());
      int channel = 0;
      const int i = blocks.FirstUncleanOutput(kSubBlock, channel);
      ASSERT_EQ(i, -1) << "sub-block " << sub << ", channel " << channel << ": " << blocks.Output(channel)[i];
      for (int c = 0; c < layout.main; ++c)
        ASSERT_TRUE(std::equal(blocks.Output(c), blocks.Output(c) + kSubBlock, twinBlocks.Output(c))) << sub;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ValidationProcessing, ::testing::ValuesIn(kLayouts), LayoutName);
