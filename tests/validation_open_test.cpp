// Opening the plug-in as a host's validator does: cold (the module loaded, an instance made and
// thrown away unprepared, the module unloaded) and warm (several instances prepared and processing
// side by side, made and destroyed repeatedly in varying order).

#include "validation_host.h"

#include <algorithm>

using namespace validation;
using namespace Steinberg;
using namespace Steinberg::Vst;

TEST(ValidationOpen, ColdOpeningsRepeatedLookTheSameAndStartAtTheDefaults) {
  std::vector<std::string> firstTitles;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::unique_ptr<PluginModule> module = LoadModule();
    ASSERT_NE(module, nullptr);
    std::unique_ptr<PluginInstance> plugin = NewInstance(*module);
    ASSERT_NE(plugin, nullptr);
    std::vector<std::string> titles;
    for (const ParameterDescription& p : plugin->Parameters()) {
      titles.push_back(p.title);
      EXPECT_EQ(plugin->Controller()->getParamNormalized(p.id), p.defaultNormalized) << p.title;
    }
    EXPECT_EQ(plugin->Programs().programs.size(), 19u);
    if (round == 0)
      firstTitles = titles;
    EXPECT_EQ(titles, firstTitles);
    // The next round's instance must not inherit this one's settings.
    ASSERT_TRUE(plugin->SelectProgram(18 - round).IsOk());
  }
}

TEST(ValidationOpen, WarmInstancesSideBySideKeepTheirOwnSettingsAndSignal) {
  std::unique_ptr<PluginModule> module = LoadModule();
  ASSERT_NE(module, nullptr);
  SeededRandom random(0x0AE5u);
  constexpr int kBlock = 256;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Two twins with one preset and a third instance with another, all processing one signal.
    std::vector<std::unique_ptr<PluginInstance>> plugins;
    for (int i = 0; i < 3; ++i) {
      plugins.push_back(NewInstance(*module));
      ASSERT_NE(plugins.back(), nullptr);
      const Layout& layout = kLayouts[4];
      ASSERT_TRUE(plugins.back()->Activate(layout.main, layout.sidechain, 48000, kBlock).IsOk());
    }
    const int preset = 1 + random.Index(18);
    ASSERT_TRUE(plugins[0]->SelectProgram(preset).IsOk());
    ASSERT_TRUE(plugins[1]->SelectProgram(preset).IsOk());
    ASSERT_TRUE(plugins[2]->SelectProgram((preset + 9) % 19).IsOk());
    std::vector<NoiseBlocks> blocks(3, NoiseBlocks(kLayouts[4], kBlock));
    bool twinsDiffer = false;
    for (int b = 0; b < 40; ++b) {
      const double peak = random.Uniform(0.0, 1.0);
      const DrawnSeed blockSeed = random.Draw();
      for (int i = 0; i < 3; ++i) {
        SeededRandom same(blockSeed);
        blocks[i].Fill(same, kBlock, peak);
        ASSERT_TRUE(blocks[i].Process(*plugins[i], kBlock, nullptr).IsOk());
      }
      for (int c = 0; c < 2; ++c)
        twinsDiffer |= !std::equal(blocks[0].Output(c), blocks[0].Output(c) + kBlock, blocks[1].Output(c));
    }
    EXPECT_FALSE(twinsDiffer) << "an instance's processing leaks into another";
    // Destroyed in an order that changes each round, the last one while still active.
    std::rotate(plugins.begin(), plugins.begin() + round % 3, plugins.end());
    plugins.clear();
    std::unique_ptr<PluginInstance> fresh = NewInstance(*module);
    ASSERT_NE(fresh, nullptr);
    for (const ParameterDescription& p : fresh->Parameters())
      EXPECT_EQ(fresh->Controller()->getParamNormalized(p.id), p.defaultNormalized) << p.title;
  }
}

TEST(ValidationOpen, ManyInstancesMadeAndDestroyedInTurn) {
  std::unique_ptr<PluginModule> module = LoadModule();
  ASSERT_NE(module, nullptr);
  std::vector<std::unique_ptr<PluginInstance>> alive;
  for (int i = 0; i < 64; ++i) {
    alive.push_back(NewInstance(*module));
    ASSERT_NE(alive.back(), nullptr);
    if (i % 3 == 0) {
      ASSERT_TRUE(alive.back()->Activate(2, 0, i % 2 ? 44100 : 96000, 64 + 32 * (i % 31)).IsOk());
    }
    if (i % 4 == 3)
      alive.erase(alive.begin() + i % static_cast<int>(alive.size()));
  }
  // The survivors still work, each prepared afresh.
  SeededRandom random(0x5EEDu);
  NoiseBlocks blocks(kLayouts[2], 64);
  for (std::unique_ptr<PluginInstance>& plugin : alive) {
    ASSERT_TRUE(plugin->Activate(2, 0, 48000, 64).IsOk());
    blocks.Fill(random, 64, 0.5);
    ASSERT_TRUE(blocks.Process(*plugin, 64, nullptr).IsOk());
    int channel = 0;
    EXPECT_EQ(blocks.FirstUncleanOutput(64, channel), -1);
  }
}
