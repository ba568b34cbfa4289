#pragma once
// What the validation tests share: the built module opened through the host's loader, instances
// made from it, the five channel layouts, seeded randomness whose seed is printed and replayable, and
// blocks of noise pushed through the process call with their output checked sample by sample.

#include "PluginInstance.h"
#include "PluginModule.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"
#include "test_seed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace validation {

using evenlane::host::ParameterDescription;
using evenlane::host::PluginInstance;
using evenlane::host::PluginModule;
using evenlane::host::Status;

inline std::unique_ptr<PluginModule> LoadModule() {
  std::unique_ptr<PluginModule> module;
  const Status loaded = PluginModule::Load(EVENLANE_VST3_MODULE, module);
  EXPECT_TRUE(loaded.IsOk()) << loaded.Message();
  return module;
}

inline std::unique_ptr<PluginInstance> NewInstance(const PluginModule& module) {
  std::unique_ptr<PluginInstance> instance;
  const Status created = PluginInstance::Create(module, instance);
  EXPECT_TRUE(created.IsOk()) << created.Message();
  return instance;
}

// A test with the module loaded and one instance made from it.
class ModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    mModule = LoadModule();
    ASSERT_NE(mModule, nullptr);
    mPlugin = NewInstance(*mModule);
    ASSERT_NE(mPlugin, nullptr);
  }

  std::unique_ptr<PluginModule> mModule;
  std::unique_ptr<PluginInstance> mPlugin;
};

inline Steinberg::Vst::ParamID IdOf(const PluginInstance& plugin, const char* title) {
  const ParameterDescription* p = evenlane::host::FindParameter(plugin.Parameters(), title);
  EXPECT_NE(p, nullptr) << title;
  return p ? p->id : 0;
}

// Every normalised value the plug-in holds, the program-change parameter included.
inline std::vector<double> Snapshot(const PluginInstance& plugin) {
  std::vector<double> values;
  for (const ParameterDescription& p : plugin.Parameters())
    values.push_back(plugin.Controller()->getParamNormalized(p.id));
  return values;
}

struct Layout {
  const char* name;
  int main;
  int sidechain;
};

constexpr Layout kLayouts[] = {
    {"mono", 1, 0}, {"mono+mono side-chain", 1, 1}, {"stereo", 2, 0}, {"stereo+mono side-chain", 2, 1},
    {"stereo+stereo side-chain", 2, 2},
};

// A seed drawn from a test's randomness for a stream of its own.
struct DrawnSeed {
  uint32_t value;
};

// A test's randomness, seeded with its TestSeed (EVENLANE_SEED when set, else fallback); the streams
// made from the seeds it draws take those seeds as they are, so that a replay draws them alike.
class SeededRandom {
public:
  explicit SeededRandom(uint32_t fallback) : mSeed(std::in_place, fallback), mEngine(mSeed->Value()) {}
  explicit SeededRandom(DrawnSeed seed) : mEngine(seed.value) {}

  DrawnSeed Draw() { return {static_cast<uint32_t>(mEngine())}; }
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(mEngine); }
  int Index(int count) { return std::uniform_int_distribution<int>(0, count - 1)(mEngine); }

private:
  std::optional<TestSeed> mSeed;
  std::mt19937 mEngine;
};

// Neither infinite nor NaN nor subnormal: what a host's validator accepts from a plug-in.
inline bool IsClean(double x) { return std::isfinite(x) && std::fpclassify(x) != FP_SUBNORMAL; }

// The channel lines of one layout, sized for the largest block, and the process call on them.
class NoiseBlocks {
public:
  NoiseBlocks(const Layout& layout, int maxBlock)
      : mLayout(layout), mLines(6, std::vector<double>(static_cast<size_t>(maxBlock))) {}

  // Fills the inputs of n samples with noise of this peak (zero for silence).
  void Fill(SeededRandom& random, int n, double peak) {
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < n; ++i)
        mLines[c][i] = peak * random.Uniform(-1.0, 1.0);
  }

  Status Process(PluginInstance& plugin, int n, Steinberg::Vst::IParameterChanges* changes,
                 Steinberg::Vst::IParameterChanges* outputChanges = nullptr) {
    double* main[2] = {mLines[0].data(), mLines[1].data()};
    double* sidechain[2] = {mLines[2].data(), mLines[3].data()};
    double* output[2] = {mLines[4].data(), mLines[5].data()};
    return plugin.Process(main, mLayout.sidechain > 0 ? sidechain : nullptr, output, n, changes, outputChanges);
  }

  // The first output sample of the last n that is not clean, or -1; its channel in channel.
  int FirstUncleanOutput(int n, int& channel) const {
    for (channel = 0; channel < mLayout.main; ++channel)
      for (int i = 0; i < n; ++i)
        if (!IsClean(mLines[4 + channel][i]))
          return i;
    return -1;
  }

  const double* Output(int channel) const { return mLines[4 + channel].data(); }

private:
  Layout mLayout;
  std::vector<std::vector<double>> mLines; // main in, side-chain in, out: two channels each
};

// A queue of parameter changes that holds room for every parameter, so that refilling it
// between blocks allocates nothing.
class ChangeQueue {
public:
  explicit ChangeQueue(int parameters) : mChanges(parameters, 4) {}

  void Clear() { mChanges.clearQueue(); }
  void Add(Steinberg::Vst::ParamID id, int offset, double normalized) {
    Steinberg::int32 index = 0;
    mChanges.addParameterData(id, index)->addPoint(offset, normalized, index);
  }
  Steinberg::Vst::IParameterChanges* Get() { return &mChanges; }

private:
  Steinberg::Vst::ParameterChanges mChanges;
};

// Every parameter but the program change set to a random normalised value as a host sets it: on
// the controller and in the parameter changes of the next process call (here one sample).
inline void Randomise(PluginInstance& plugin, SeededRandom& random, NoiseBlocks& blocks) {
  ChangeQueue changes(static_cast<int>(plugin.Parameters().size()));
  for (const ParameterDescription& p : plugin.Parameters()) {
    if (!p.IsProgramChange()) {
      const double value = random.Uniform(0.0, 1.0);
      EXPECT_EQ(plugin.Controller()->setParamNormalized(p.id, value), Steinberg::kResultOk);
      changes.Add(p.id, 0, value);
    }
  }
  blocks.Fill(random, 1, 0.0);
  EXPECT_TRUE(blocks.Process(plugin, 1, changes.Get()).IsOk());
}

} // namespace validation
