// Program changes and state restores as hosts make them, from several threads at once: however
// close together they come, the plug-in, what the host reads and what its controls show end on
// the last one, whole; a recall and a restore never interleave, and the host is never called from
// inside its own setState.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "iplug_test_plug.h"
#include "iplug_vst3_hosts.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// What the host reads in each of PresetPlug's two presets: the two values, then the program.
const std::vector<double> kZeroRead{0.0, 0.0, 0.0};
const std::vector<double> kHighRead{0.25, 0.75, 1.0};

// A host as Ardour is: it holds its process lock around the process call and around a program
// change, which also puts the program's point into the next block's changes; its restartComponent
// takes that lock (unless called on its process thread), reads every value, and queues each value
// that differs from what its controls show as a change of the next block.
class ArdourLikeHost : public UncountedHandler
{
public:
  explicit ArdourLikeHost(iplug::IPlugVST3& plug) : mPlug(plug), mControls(ReadAll(plug)) {}

  tresult PLUGIN_API restartComponent(int32 flags) override
  {
    if (!(flags & kParamValuesChanged))
      return kResultOk;
    std::unique_lock<std::mutex> lock(mProcessLock, std::defer_lock);
    if (mProcessThread != std::this_thread::get_id() && !Eventually([&] { return lock.try_lock(); }))
    {
      ++mDeadlocks;
      return kResultFalse;
    }
    const std::vector<double> read = ReadAll(mPlug);
    // The program is no control of the host's.
    for (size_t id = 0; id + 1 < read.size(); ++id)
    {
      if (read[id] == mControls[id])
        continue;
      int32 index = 0;
      mNextChanges.addParameterData(static_cast<ParamID>(id), index)->addPoint(0, read[id], index);
      mControls[id] = read[id];
    }
    return kResultOk;
  }

  void SetProgram(double normalized)
  {
    const std::lock_guard<std::mutex> lock(mProcessLock);
    int32 index = 0;
    mNextChanges.addParameterData(iplug::kPresetParam, index)->addPoint(0, normalized, index);
    EXPECT_EQ(mPlug.setParamNormalized(iplug::kPresetParam, normalized), kResultOk);
  }

  void Process()
  {
    const std::lock_guard<std::mutex> lock(mProcessLock);
    mProcessThread = std::this_thread::get_id();
    ProcessData data;
    data.numSamples = 64;
    data.inputParameterChanges = &mNextChanges;
    EXPECT_EQ(mPlug.process(data), kResultOk);
    mNextChanges.clearQueue();
  }

  void SetActive(bool active)
  {
    const std::lock_guard<std::mutex> lock(mProcessLock);
    EXPECT_EQ(mPlug.setActive(active), kResultOk);
  }

  // What the host's controls show, and what the plug-in itself holds (both parameters' values,
  // then the program, as the host would read them).
  std::vector<double> Controls()
  {
    const std::lock_guard<std::mutex> lock(mProcessLock);
    return {mControls[0], mControls[1]};
  }
  std::vector<double> Held()
  {
    const std::lock_guard<std::mutex> lock(mProcessLock);
    return {mPlug.GetParam(0)->GetNormalized(), mPlug.GetParam(1)->GetNormalized(),
            mPlug.GetCurrentPresetIdx() / 1.0};
  }

  std::atomic<int> mDeadlocks{0};

private:
  iplug::IPlugVST3& mPlug;
  std::mutex mProcessLock;
  std::atomic<std::thread::id> mProcessThread{};
  ParameterChanges mNextChanges{3, 1};
  std::vector<double> mControls;
};
} // namespace

// Two program changes a few milliseconds apart (a mouse wheel over the host's preset menu), with
// blocks every 21 ms, and then with no blocks at all.
TEST(IPlugVST3Recalls, ProgramChangesInQuickSuccessionEndOnTheLast)
{
  PlugRef<PresetPlug> plug;
  ArdourLikeHost host(*plug.p);
  ASSERT_EQ(plug->initialize(nullptr), kResultOk);
  ASSERT_EQ(plug->setComponentHandler(&host), kResultOk);
  ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);

  const std::vector<double> kZeroControls(kZeroRead.begin(), kZeroRead.end() - 1);
  for (bool processing : {true, false})
  {
    host.SetActive(processing);
    std::atomic<bool> running{processing};
    std::thread audio([&] {
      while (running)
      {
        host.Process();
        std::this_thread::sleep_for(std::chrono::milliseconds(21));
      }
    });
    // An assertion that fails leaves the rounds, not the test, so that the audio thread is stopped.
    auto rounds = [&] {
      for (int gapMs : {0, 2, 5, 8, 10, 12, 15, 20, 30, 40})
      {
        for (int round = 0; round < (processing ? 6 : 2); ++round)
        {
          SCOPED_TRACE((processing ? "processing, " : "not processing, ") + std::to_string(gapMs) + " ms apart, round " +
                       std::to_string(round));
          host.SetProgram(1.0);
          std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
          host.SetProgram(0.0);
          const bool settled = waittest::RepeatUntil(
            [&] { return host.Held() == kZeroRead && host.Controls() == kZeroControls; },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, std::chrono::seconds(5));
          ASSERT_TRUE(settled) << "the plug-in holds " << host.Held()[0] << ", " << host.Held()[1] << " (program "
                               << host.Held()[2] << "), the host's controls show " << host.Controls()[0] << ", "
                               << host.Controls()[1];
          // Nothing later moves it.
          std::this_thread::sleep_for(std::chrono::milliseconds(60));
          EXPECT_EQ(host.Held(), kZeroRead);
          EXPECT_EQ(host.Controls(), kZeroControls);
          EXPECT_EQ(ReadAll(*plug.p), kZeroRead);
        }
      }
    };
    rounds();
    running = false;
    audio.join();
  }
  EXPECT_EQ(host.mDeadlocks, 0);
  EXPECT_EQ(plug->terminate(), kResultOk);
}

namespace
{
// Two parameters, the second following the first as a linked setting does (copied through the
// framework as the plug-in's own edit, which a host hears of), two presets that keep them equal,
// and a replay slow enough for recalls and restores on two threads to overlap if they could.
class CouplingPlug : public iplug::IPlugVST3
{
public:
  CouplingPlug() : IPlugVST3(iplug::InstanceInfo(), TestConfig(2, 2))
  {
    GetParam(0)->InitDouble("A", 0.0, 0.0, 1.0, 0.01);
    GetParam(1)->InitDouble("B", 0.0, 0.0, 1.0, 0.01);
    MakePresetFromNamedParams("Zero", 0);
    MakePresetFromNamedParams("High", 2, 0, 0.25, 1, 0.25);
  }
  void ProcessBlock(iplug::sample**, iplug::sample**, int) override {}
  void OnParamChange(int paramIdx) override
  {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (paramIdx == 0 && GetParam(1)->Value() != GetParam(0)->Value())
      SendParameterValueFromUI(1, GetParam(0)->GetNormalized());
  }
};

// Counts the calls the host receives on a thread that is inside its own setState.
class SetStateHost : public UncountedHandler
{
public:
  tresult PLUGIN_API beginEdit(ParamID) override { return Call(); }
  tresult PLUGIN_API performEdit(ParamID, ParamValue) override { return Call(); }
  tresult PLUGIN_API endEdit(ParamID) override { return Call(); }
  tresult PLUGIN_API restartComponent(int32) override { return Call(); }

  tresult SetState(IEditController& plug, const std::vector<uint8>& state)
  {
    auto stream = IPtr<MemoryStream>::adopt(new MemoryStream(state));
    mInsideSetState = std::this_thread::get_id();
    const tresult result = FUnknownPtr<IComponent>(&plug)->setState(stream.get());
    mInsideSetState = std::thread::id();
    return result;
  }

  std::atomic<int> mCallsFromInsideSetState{0};

private:
  tresult Call()
  {
    if (mInsideSetState.load() == std::this_thread::get_id())
      ++mCallsFromInsideSetState;
    return kResultOk;
  }
  std::atomic<std::thread::id> mInsideSetState{};
};

std::vector<uint8> StateOf(iplug::IPlugVST3& plug)
{
  auto stream = IPtr<MemoryStream>::adopt(new MemoryStream);
  EXPECT_EQ(plug.getState(stream.get()), kResultOk);
  return stream->getData();
}

// The two values a saved state holds, after its header.
std::pair<double, double> ValuesIn(const std::vector<uint8>& state)
{
  std::pair<double, double> values{-1.0, -1.0};
  if (state.size() >= 2 * sizeof(double))
  {
    std::memcpy(&values.first, state.data() + state.size() - 2 * sizeof(double), sizeof(double));
    std::memcpy(&values.second, state.data() + state.size() - sizeof(double), sizeof(double));
  }
  return values;
}
} // namespace

// While the audio thread recalls the two programs block after block (a host's program automation),
// the user-interface thread restores a state that the replay couples (A 0.5, B 0.3, so B follows
// A), asks for programs and saves the state. Every state saved is one whole program or the whole
// restored state, the host hears nothing from inside its setState, and a program that a newer
// state replaced never lands after it.
TEST(IPlugVST3Recalls, RecallsAndRestoresTakeTurns)
{
  std::vector<uint8> coupledState;
  {
    PlugRef<CouplingPlug> source;
    source->GetParam(0)->Set(0.5);
    source->GetParam(1)->Set(0.3);
    coupledState = StateOf(*source.p);
  }
  const std::vector<std::pair<double, double>> wholes{{0.0, 0.0}, {0.25, 0.25}, {0.5, 0.5}};
  auto isWhole = [&](std::pair<double, double> values) {
    return std::find(wholes.begin(), wholes.end(), values) != wholes.end();
  };

  SetStateHost host; // outlives the plug-in, which holds it until it goes
  PlugRef<CouplingPlug> plug;
  ASSERT_EQ(plug->setComponentHandler(&host), kResultOk);
  ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);
  ASSERT_EQ(plug->setActive(true), kResultOk);

  std::atomic<bool> programsInBlocks{true};
  std::atomic<bool> running{true};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    ParameterChanges changes(3, 1);
    for (int block = 0; running; block = ++blocks)
    {
      changes.clearQueue();
      int32 index = 0;
      if (programsInBlocks)
        changes.addParameterData(iplug::kPresetParam, index)->addPoint(0, block % 2, index);
      ProcessData data;
      data.numSamples = 16;
      data.inputParameterChanges = &changes;
      EXPECT_EQ(plug->process(data), kResultOk);
    }
  });

  int mixes = 0;
  int programsAfterTheState = 0;
  for (int round = 0; round < 200; ++round)
  {
    // Half the rounds with program changes in the blocks, half with the controller's alone, once
    // no block that carries one runs any more.
    if (round == 100)
    {
      programsInBlocks = false;
      const int next = blocks + 2;
      EXPECT_TRUE(Eventually([&] { return blocks >= next; }));
    }
    EXPECT_EQ(plug->setParamNormalized(iplug::kPresetParam, round % 2), kResultOk);
    EXPECT_EQ(host.SetState(*plug.p, coupledState), kResultOk);
    const std::pair<double, double> saved = ValuesIn(StateOf(*plug.p));
    if (!isWhole(saved))
      ++mixes;
    if (!programsInBlocks && saved != wholes[2])
      ++programsAfterTheState;
  }
  running = false;
  audio.join();
  EXPECT_EQ(mixes, 0) << "states saved that hold neither a whole program nor the whole state";
  EXPECT_EQ(programsAfterTheState, 0) << "a program replaced by a newer state landed after it";
  EXPECT_EQ(host.mCallsFromInsideSetState, 0);
  EXPECT_TRUE(isWhole(ValuesIn(StateOf(*plug.p))));
}

// A program change asked for while processing, as the host deactivates the plug-in on another
// thread: it is recalled before the plug-in is left without blocks, never stranded until the next
// activation.
TEST(IPlugVST3Recalls, AProgramChangeRacingDeactivationIsNeverStranded)
{
  PlugRef<PresetPlug> plug;
  ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);
  int stranded = 0;
  for (int round = 0; round < 2000; ++round)
  {
    ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 0.0), kResultOk);
    ASSERT_EQ(plug->setActive(true), kResultOk);
    std::atomic<int> ready{0};
    std::thread controller([&] {
      ++ready;
      while (ready < 2)
      {
      }
      EXPECT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    });
    ++ready;
    while (ready < 2)
    {
    }
    EXPECT_EQ(plug->setActive(false), kResultOk);
    controller.join();
    if (ReadAll(*plug.p) != kHighRead)
      ++stranded;
  }
  EXPECT_EQ(stranded, 0);
}
