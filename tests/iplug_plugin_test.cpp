/*
 * Tests TestPlug from iplug_test_plug.h: its Config values read back through the framework's
 * getters, presets made, stored and recalled, state written and read, which hooks a parameter
 * change calls on which thread, and channel I/O strings parsed into buses. TestPlug's vectors log
 * each OnParamChange, OnParamChangeUI and host notification in call order, and each test compares
 * them with the order it expects.
 */
#include <gtest/gtest.h>

#include <thread>

#include "iplug_test_plug.h"

using iplug::ERoute;
using iplug::IByteChunk;

namespace
{
// Reads a preset's chunk back as a run of doubles, each Get returning the position after the value
// it read, so the tests see exactly what was stored.
std::vector<double> Stored(const TestPlug& plug, int presetIdx)
{
  std::vector<double> values;
  const IByteChunk& chunk = plug.GetPreset(presetIdx)->mChunk;
  for (int pos = 0; pos < chunk.Size();)
  {
    double v = 0;
    pos = chunk.Get(&v, pos);
    values.push_back(v);
  }
  return values;
}
} // namespace

TEST(IPlugPlugin, ConfigurationReachesTheFramework)
{
  TestPlug plug;
  EXPECT_EQ(plug.NParams(), 3);
  EXPECT_EQ(plug.NPresets(), 3);
  EXPECT_STREQ(plug.GetPluginName(), "Plug");
  EXPECT_STREQ(plug.GetProductName(), "Product");
  EXPECT_STREQ(plug.GetMfrName(), "Maker");
  EXPECT_STREQ(plug.GetBundleID(), "com.Maker.vst3.Plug");
  WDL_String version;
  plug.GetPluginVersionStr(version);
  EXPECT_STREQ(version.Get(), "v2.1.5");
  EXPECT_EQ(plug.GetUniqueID(), 'abcd');
  EXPECT_EQ(plug.GetLatency(), 7);
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  // The smaller of each pair of limits is the minimum.
  EXPECT_EQ(plug.GetMinWidth(), 150);
  EXPECT_EQ(plug.GetMaxWidth(), 600);
  EXPECT_EQ(plug.GetMinHeight(), 100);
  EXPECT_EQ(plug.GetMaxHeight(), 400);
  EXPECT_EQ(plug.GetEditorWidth(), 300);
}

TEST(IPlugPlugin, NamedPresetReadsEachValueByTheParameterType)
{
  TestPlug plug;
  // Fills the first slot with the defaults 0, 1 and 2.
  plug.MakeDefaultPreset("Start", 1);
  // Unconstrained when stored; the last pair of an index wins; ints for the stepped kinds.
  plug.MakePresetFromNamedParams("Named", 3, TestPlug::kGain, 25.25, TestPlug::kChoice, 2, TestPlug::kGain, -3.5);
  plug.MakePresetFromNamedParams("Whole", 1, TestPlug::kCount, 11);
  // No slot left: nothing happens.
  plug.MakePresetFromNamedParams("Extra", 1, TestPlug::kChoice, 0);

  EXPECT_EQ(Stored(plug, 0), (std::vector<double>{0.0, 1.0, 2.0}));
  // Count was not named in "Named", so it keeps its default 2.
  EXPECT_EQ(Stored(plug, 1), (std::vector<double>{-3.5, 2.0, 2.0}));
  EXPECT_EQ(Stored(plug, 2), (std::vector<double>{0.0, 1.0, 11.0}));
  EXPECT_STREQ(plug.GetPresetName(2), "Whole");

  // Recall constrains: the count 11 is clamped to 8.
  plug.mChanges.clear();
  plug.mUICalls.clear();
  EXPECT_TRUE(plug.RestorePreset(2));
  EXPECT_EQ(plug.GetParam(TestPlug::kCount)->Value(), 8.0);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 2);
  // The replay, then the restore's push to the editor.
  EXPECT_EQ(plug.mChanges, (std::vector<int>{0, 1, 2}));
  using iplug::kDelegate;
  using iplug::kPresetRecall;
  const std::vector<std::pair<int, iplug::EParamSource>> expected = {
    {0, kPresetRecall}, {1, kPresetRecall}, {2, kPresetRecall}, {0, kDelegate}, {1, kDelegate}, {2, kDelegate}};
  EXPECT_EQ(plug.mUICalls, expected);
}

TEST(IPlugPlugin, RestoringAnEmptySlotMakesAUserPreset)
{
  TestPlug plug;
  plug.GetParam(TestPlug::kGain)->Set(4.0);
  // Slot 1 is still empty, so restoring it saves the current values, gain 4.0 included, as "user
  // preset 1" and succeeds; index 3 is past the three slots.
  EXPECT_TRUE(plug.RestorePreset(1));
  EXPECT_STREQ(plug.GetPresetName(1), "user preset 1");
  EXPECT_EQ(Stored(plug, 1), (std::vector<double>{4.0, 1.0, 2.0}));
  EXPECT_FALSE(plug.RestorePreset(3));
  EXPECT_FALSE(plug.RestorePreset(-1));
}

TEST(IPlugPlugin, StateRoundTripAndShortState)
{
  TestPlug plug;
  plug.GetParam(TestPlug::kGain)->Set(-2.5);
  plug.GetParam(TestPlug::kChoice)->Set(2);
  IByteChunk state;
  EXPECT_TRUE(plug.SerializeState(state));
  // Three parameters, one 8-byte double each.
  EXPECT_EQ(state.Size(), 3 * 8);

  TestPlug other;
  // UnserializeState returns the position after the last value read, 24 here, and -1 when the
  // chunk runs short.
  EXPECT_EQ(other.UnserializeState(state, 0), 24);
  EXPECT_EQ(other.GetParam(TestPlug::kGain)->Value(), -2.5);
  EXPECT_EQ(other.GetParam(TestPlug::kChoice)->Value(), 2.0);

  // Ten bytes hold one value: the rest keep theirs, the replay still runs.
  IByteChunk shortState;
  shortState.PutBytes(state.GetData(), 10);
  TestPlug third;
  EXPECT_EQ(third.UnserializeState(shortState, 0), -1);
  EXPECT_EQ(third.GetParam(TestPlug::kGain)->Value(), -2.5);
  EXPECT_EQ(third.GetParam(TestPlug::kChoice)->Value(), 1.0);
  EXPECT_EQ(third.mChanges, (std::vector<int>{0, 1, 2}));
}

TEST(IPlugPlugin, ValueFromTheEditorStoresInformsChangesAndUpdates)
{
  TestPlug plug;
  plug.SendParameterValueFromUI(TestPlug::kGain, 0.75);
  // The editor's normalised 0.75 over -10..10 is -10 + 0.75 * 20 = 5.0; the host is informed of
  // the normalised value, not of 5.0.
  EXPECT_EQ(plug.GetParam(TestPlug::kGain)->Value(), 5.0);
  EXPECT_EQ(plug.mInformed, (std::vector<std::pair<int, double>>{{TestPlug::kGain, 0.75}}));
  EXPECT_EQ(plug.mChanges, std::vector<int>{TestPlug::kGain});
  EXPECT_EQ(plug.mUICalls, (std::vector<std::pair<int, iplug::EParamSource>>{{TestPlug::kGain, iplug::kUI}}));
}

TEST(IPlugPlugin, PushFromAnotherThreadWaitsForTheIdleTimer)
{
  TestPlug plug;
  std::thread audio([&] {
    // The delegate pushes and the editor-style send all run on a thread other than the test's.
    plug.SendParameterValueFromDelegate(TestPlug::kCount, 0.25, true);
    plug.SendParameterValueFromDelegate(TestPlug::kGain, 0.5, true);
    plug.SendParameterValueFromUI(TestPlug::kChoice, 1.0);
  });
  audio.join();
  // Nothing of the editor side ran on the other thread.
  EXPECT_TRUE(plug.mUICalls.empty());
  // The normalised 1.0 sent for Choice sets it at once to its top, 2, and calls OnParamChange on
  // the other thread.
  EXPECT_EQ(plug.GetParam(TestPlug::kChoice)->Value(), 2.0);
  EXPECT_EQ(plug.mChanges, std::vector<int>{TestPlug::kChoice});

  // OnTimer on the test's thread drains what was queued: one kDelegate call per parameter in index
  // order, not send order, Choice among them, and one OnIdle.
  plug.OnTimer();
  using iplug::kDelegate;
  EXPECT_EQ(plug.mUICalls,
            (std::vector<std::pair<int, iplug::EParamSource>>{{0, kDelegate}, {1, kDelegate}, {2, kDelegate}}));
  EXPECT_EQ(plug.mIdleCalls, 1);
  // Drained once only.
  plug.OnTimer();
  EXPECT_EQ(plug.mUICalls.size(), 3u);
}

TEST(IPlugPlugin, ReplayOnAnotherThreadDefersTheEditorSide)
{
  TestPlug plug;
  // The replay calls OnParamChange for every parameter on the setup thread, while the editor calls
  // wait for the next OnTimer.
  std::thread setup([&] { plug.OnParamReset(iplug::kPresetRecall); });
  setup.join();
  EXPECT_EQ(plug.mChanges, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(plug.mUICalls.empty());
  plug.OnTimer();
  EXPECT_EQ(plug.mUICalls.size(), 3u);
}

TEST(IPlugPlugin, ChannelIOStringParsesIntoBuses)
{
  std::vector<iplug::IOConfig> configs;
  int nIn = 0, nOut = 0, nInBuses = 0, nOutBuses = 0;
  // Spaces separate configurations, "-" splits inputs from outputs and "." splits buses: "2.2-2"
  // is two input buses of two channels, which gives the largest input total, 4, and the most input
  // buses, 2.
  EXPECT_EQ(iplug::IPlugProcessor::ParseChannelIOStr("1-1 1.1-1 2-2 2.1-2 2.2-2", configs, nIn, nOut, nInBuses,
                                                     nOutBuses),
            5);
  ASSERT_EQ(configs.size(), 5u);
  EXPECT_EQ(nIn, 4);
  EXPECT_EQ(nOut, 2);
  EXPECT_EQ(nInBuses, 2);
  EXPECT_EQ(nOutBuses, 1);
  struct Row
  {
    int inBuses, in0, in1, out0;
  } rows[] = {{1, 1, 0, 1}, {2, 1, 1, 1}, {1, 2, 0, 2}, {2, 2, 1, 2}, {2, 2, 2, 2}};
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(configs[i].NBuses(iplug::kInput), rows[i].inBuses);
    // A bus a configuration lacks reads as 0 channels, as the second input bus of "1-1" shows.
    EXPECT_EQ(configs[i].NChansOnBusSAFE(iplug::kInput, 0), rows[i].in0);
    EXPECT_EQ(configs[i].NChansOnBusSAFE(iplug::kInput, 1), rows[i].in1);
    EXPECT_EQ(configs[i].NBuses(iplug::kOutput), 1);
    EXPECT_EQ(configs[i].NChansOnBusSAFE(iplug::kOutput, 0), rows[i].out0);
  }
  EXPECT_EQ(configs[4].GetTotalNChannels(iplug::kInput), 4);

  std::vector<iplug::IOConfig> bad;
  nIn = nOut = nInBuses = nOutBuses = 0;
  // The count stops at 1 before "x-1", so the "1-1" after it is not counted; "2-" and the empty
  // string give none.
  EXPECT_EQ(iplug::IPlugProcessor::ParseChannelIOStr("2-2 x-1 1-1", bad, nIn, nOut, nInBuses, nOutBuses), 1);
  EXPECT_EQ(iplug::IPlugProcessor::ParseChannelIOStr("2-", bad, nIn, nOut, nInBuses, nOutBuses), 0);
  EXPECT_EQ(iplug::IPlugProcessor::ParseChannelIOStr("", bad, nIn, nOut, nInBuses, nOutBuses), 0);
}

TEST(IPlugPlugin, ConnectionsAndLatency)
{
  TestPlug plug;
  EXPECT_EQ(plug.NIOConfigs(), 5);
  EXPECT_EQ(plug.MaxNChannels(iplug::kInput), 4);
  EXPECT_EQ(plug.MaxNBuses(iplug::kInput), 2);
  plug.Connect(iplug::kInput, 0, 3, true);
  // Connect marks inputs 0 to 2 connected; input 3, indices past the four inputs, outputs and -1
  // all read as not connected.
  EXPECT_TRUE(plug.IsChannelConnected(iplug::kInput, 2));
  EXPECT_FALSE(plug.IsChannelConnected(iplug::kInput, 3));
  EXPECT_FALSE(plug.IsChannelConnected(iplug::kInput, 4));
  EXPECT_FALSE(plug.IsChannelConnected(iplug::kOutput, 2));
  EXPECT_FALSE(plug.IsChannelConnected(iplug::kOutput, -1));
  plug.SetLatency(123);
  EXPECT_EQ(plug.GetLatency(), 123);
}
