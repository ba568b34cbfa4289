// How the VST3 format reports the plug-in's own edits: an editor gesture through the host's
// component handler as begin, perform, end; an edit made inside the process call through the
// block's output parameter changes, never through the handler, which belongs to the host's
// user-interface thread. A preset or a state the plug-in takes on changes every value: the host
// hears of it through restartComponent on the user-interface thread once the values are in place,
// and, when the audio thread recalled the preset, at once in that block's output changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "IPlugVST3Common.h"
#include "iplug_test_plug.h"
#include "iplug_vst3_hosts.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Each test makes it before the plug-in, which holds it until it goes.
class RecordingHandler : public UncountedHandler
{
public:
  tresult PLUGIN_API beginEdit(ParamID id) override { return Record("begin " + std::to_string(id)); }
  tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override
  {
    return Record("perform " + std::to_string(id) + " " + std::to_string(value));
  }
  tresult PLUGIN_API endEdit(ParamID id) override { return Record("end " + std::to_string(id)); }
  // Reads back the values the flags say changed, as a host does, from the controller it was given.
  tresult PLUGIN_API restartComponent(int32 flags) override
  {
    std::string call = "restart " + std::to_string(flags);
    if ((flags & kParamValuesChanged) && mController)
    {
      for (ParamID id : {ParamID(0), ParamID(1), iplug::kPresetParam})
        call += " " + std::to_string(mController->getParamNormalized(id));
    }
    mRestartThread = std::this_thread::get_id();
    return Record(call);
  }

  std::vector<std::string> mCalls;
  IEditController* mController = nullptr;
  std::thread::id mRestartThread;

private:
  tresult Record(const std::string& call)
  {
    mCalls.push_back(call);
    return kResultOk;
  }
};

// Copies its first parameter's value into the second while it processes, as a plug-in with
// linked settings does.
class CopyingPlug : public iplug::IPlugVST3
{
public:
  CopyingPlug() : IPlugVST3(iplug::InstanceInfo(), TestConfig(2, 1))
  {
    GetParam(0)->InitDouble("A", 0.0, 0.0, 1.0, 0.01);
    GetParam(1)->InitDouble("B", 0.0, 0.0, 1.0, 0.01);
  }
  void ProcessBlock(iplug::sample**, iplug::sample**, int) override
  {
    SendParameterValueFromUI(1, GetParam(0)->GetNormalized());
  }
};

// What the host reads back after "High" is recalled: both values and the program.
const std::string kHighRestart = "restart " + std::to_string(kParamValuesChanged) + " " + std::to_string(0.25) +
                                 " " + std::to_string(0.75) + " " + std::to_string(1.0);

ProcessData Block(IParameterChanges* input, IParameterChanges* output)
{
  ProcessData data;
  data.numSamples = 16;
  data.inputParameterChanges = input;
  data.outputParameterChanges = output;
  return data;
}

} // namespace

TEST(IPlugVST3Edits, AnEditorGestureReachesTheHandlerAsBeginPerformEnd)
{
  RecordingHandler handler;
  PlugRef<CopyingPlug> plug;
  ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
  plug->BeginInformHostOfParamChangeFromUI(0);
  plug->SendParameterValueFromUI(0, 0.25);
  plug->SendParameterValueFromUI(0, 0.5);
  plug->EndInformHostOfParamChangeFromUI(0);
  EXPECT_EQ(handler.mCalls, (std::vector<std::string>{"begin 0", "perform 0 " + std::to_string(0.25),
                                                      "perform 0 " + std::to_string(0.5), "end 0"}));
}

TEST(IPlugVST3Edits, AnEditInsideTheProcessCallGoesToTheOutputChanges)
{
  RecordingHandler handler;
  PlugRef<CopyingPlug> plug;
  ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
  ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);

  ParameterChanges input(2, 1), output(2, 1);
  int32 index = 0;
  input.addParameterData(0, index)->addPoint(3, 0.75, index);
  ProcessData data;
  data.numSamples = 16;
  data.inputParameterChanges = &input;
  data.outputParameterChanges = &output;
  ASSERT_EQ(plug->process(data), kResultOk);
  EXPECT_TRUE(handler.mCalls.empty()) << handler.mCalls.front();
  ASSERT_EQ(output.getParameterCount(), 1);
  IParamValueQueue* queue = output.getParameterData(0);
  int32 offset = -1;
  ParamValue value = -1.0;
  ASSERT_EQ(queue->getPoint(0, offset, value), kResultOk);
  EXPECT_EQ(queue->getParameterId(), 1u);
  EXPECT_EQ(value, 0.75);

  // Outside the process call the same edit goes to the handler again.
  plug->SendParameterValueFromUI(1, 0.5);
  EXPECT_EQ(handler.mCalls, (std::vector<std::string>{"perform 1 " + std::to_string(0.5)}));
}

// A host asks for a program while the audio thread processes, through the controller, the block's
// program change, or both (as Ardour does), and passes an output list, none, or a full one. The
// audio thread recalls it; the handler is never called from inside the host's calls, which may
// hold the host's locks; the next idle tick asks the host to read the values again, once. The
// recall is not put into the block's output changes: a host takes those for values it has read
// (Ardour does), and a restart announcement after them finds nothing to tell its controls.
TEST(IPlugVST3Edits, AProgramRecalledByTheAudioThreadReachesTheHost)
{
  struct Case
  {
    const char* name;
    bool throughController;
    bool inTheBlock;
    int outputCapacity; // -1: no output list
  };
  for (const Case& c : {Case{"controller", true, false, 2}, Case{"block", false, true, 2}, Case{"both", true, true, 2},
                        Case{"no output list", true, false, -1}, Case{"a full output list", false, true, 0}})
  {
    SCOPED_TRACE(c.name);
    RecordingHandler handler;
    PlugRef<PresetPlug> plug;
    handler.mController = plug.p;
    ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
    ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);
    ASSERT_EQ(plug->setActive(true), kResultOk);

    ParameterChanges input(1, 1), output(std::max(c.outputCapacity, 0), 1);
    int32 index = 0;
    if (c.inTheBlock)
      input.addParameterData(iplug::kPresetParam, index)->addPoint(0, 1.0, index);
    if (c.throughController)
    {
      ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    }
    std::thread audio([&] {
      ProcessData data = Block(&input, c.outputCapacity < 0 ? nullptr : &output);
      EXPECT_EQ(plug->process(data), kResultOk);
    });
    audio.join();
    EXPECT_TRUE(handler.mCalls.empty()) << handler.mCalls.front();
    EXPECT_EQ(output.getParameterCount(), 0);

    plug->OnTimer();
    EXPECT_EQ(handler.mCalls, std::vector<std::string>{kHighRestart});
    EXPECT_EQ(handler.mRestartThread, std::this_thread::get_id());
    plug->OnTimer();
    EXPECT_EQ(handler.mCalls.size(), 1u) << "told twice";
  }
}

// An edit made inside the process call that the block's output changes cannot take (the host
// passed none, or a full list) is not lost: the host is asked to read every value again.
TEST(IPlugVST3Edits, AnEditTheOutputChangesCannotTakeIsAnnouncedLater)
{
  for (int capacity : {-1, 0})
  {
    SCOPED_TRACE(capacity < 0 ? "no output list" : "a full output list");
    RecordingHandler handler;
    PlugRef<CopyingPlug> plug;
    ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
    ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);
    ParameterChanges input(1, 1), output(std::max(capacity, 0), 1);
    int32 index = 0;
    input.addParameterData(0, index)->addPoint(0, 0.75, index);
    ProcessData data = Block(&input, capacity < 0 ? nullptr : &output);
    ASSERT_EQ(plug->process(data), kResultOk);
    EXPECT_TRUE(handler.mCalls.empty()) << handler.mCalls.front();
    plug->OnTimer();
    EXPECT_EQ(handler.mCalls, std::vector<std::string>{"restart " + std::to_string(kParamValuesChanged)});
  }
}

// A program change that waits for the next block: the host already reads the values it brings; a
// state restored meanwhile is newer and wins, a state refused leaves the program to come, and a
// deactivation, which no block follows, recalls it at once.
TEST(IPlugVST3Edits, AProgramChangeThatWaitsForABlockGivesWayToANewerStateAndNotToDeactivation)
{
  std::vector<uint8> zeroState;
  {
    PlugRef<PresetPlug> source;
    auto stream = IPtr<MemoryStream>::adopt(new MemoryStream);
    ASSERT_EQ(source->getState(stream.get()), kResultOk);
    zeroState = stream->getData();
  }
  struct Case
  {
    const char* name;
    std::vector<uint8> state; // empty: none restored
    bool deactivate;
    double expectedA;
  };
  const std::vector<uint8> refused(zeroState.begin(), zeroState.end() - 1);
  for (const Case& c : {Case{"a state", zeroState, false, 0.0}, Case{"a refused state", refused, false, 0.25},
                        Case{"deactivation", {}, true, 0.25}})
  {
    SCOPED_TRACE(c.name);
    PlugRef<PresetPlug> plug;
    ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);
    ASSERT_EQ(plug->setActive(true), kResultOk);
    ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    ASSERT_EQ(plug->GetParam(0)->GetNormalized(), 0.0) << "the program waits for the next block";
    EXPECT_EQ(plug->getParamNormalized(0), 0.25);
    EXPECT_EQ(plug->getParamNormalized(iplug::kPresetParam), 1.0);
    if (!c.state.empty())
    {
      auto stream = IPtr<MemoryStream>::adopt(new MemoryStream(c.state));
      EXPECT_EQ(plug->setState(stream.get()), c.state == zeroState ? kResultOk : kResultFalse);
    }
    if (c.deactivate)
    {
      ASSERT_EQ(plug->setActive(false), kResultOk);
      EXPECT_EQ(plug->GetParam(0)->GetNormalized(), c.expectedA) << "before any block";
    }
    else
    {
      ProcessData data = Block(nullptr, nullptr);
      ASSERT_EQ(plug->process(data), kResultOk);
    }
    EXPECT_EQ(plug->GetParam(0)->GetNormalized(), c.expectedA);
    EXPECT_EQ(plug->getParamNormalized(0), c.expectedA);
  }
}

// A program recalled, or a state restored, on the user-interface thread: the host hears of it at
// the next idle tick, not from inside its own call.
TEST(IPlugVST3Edits, AProgramOrStateTakenOnTheUserInterfaceThreadReachesTheHost)
{
  std::vector<uint8> highState;
  {
    PlugRef<PresetPlug> source;
    ASSERT_EQ(source->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    auto stream = IPtr<MemoryStream>::adopt(new MemoryStream);
    ASSERT_EQ(source->getState(stream.get()), kResultOk);
    highState = stream->getData();
  }
  for (bool state : {false, true})
  {
    SCOPED_TRACE(state ? "state" : "program");
    RecordingHandler handler;
    PlugRef<PresetPlug> plug;
    handler.mController = plug.p;
    ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
    if (state)
    {
      auto stream = IPtr<MemoryStream>::adopt(new MemoryStream(highState));
      ASSERT_EQ(plug->setState(stream.get()), kResultOk);
    }
    else
    {
      ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    }
    EXPECT_TRUE(handler.mCalls.empty()) << handler.mCalls.front();
    plug->OnTimer();
    // A restored state names no program: the program stays the first.
    const std::string expected = state ? "restart " + std::to_string(kParamValuesChanged) + " " + std::to_string(0.25) +
                                           " " + std::to_string(0.75) + " " + std::to_string(0.0)
                                       : kHighRestart;
    EXPECT_EQ(handler.mCalls, std::vector<std::string>{expected});
  }
}

// A recall made before the host gives the plug-in a component handler is announced once it does.
TEST(IPlugVST3Edits, ARecallBeforeTheHostGivesAHandlerIsAnnouncedOnceItDoes)
{
  RecordingHandler handler;
  PlugRef<PresetPlug> plug;
  handler.mController = plug.p;
  ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
  plug->OnTimer();
  ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
  plug->OnTimer();
  EXPECT_EQ(handler.mCalls, std::vector<std::string>{kHighRestart});
}

// A host that answers the announcement by writing back every value it read, the program too: each
// program write recalls the preset, but one already in place changes nothing the host can read,
// so the host hears of it once and an edit made afterwards stays.
TEST(IPlugVST3Edits, AHostWritingBackWhatItReadHearsOfARecallOnce)
{
  class EchoingHandler : public RecordingHandler
  {
  public:
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
      RecordingHandler::restartComponent(flags);
      for (ParamID id : {ParamID(0), ParamID(1), iplug::kPresetParam})
        mController->setParamNormalized(id, mController->getParamNormalized(id));
      return kResultOk;
    }
  };
  for (bool processing : {false, true})
  {
    SCOPED_TRACE(processing ? "processing" : "not processing");
    EchoingHandler handler;
    PlugRef<PresetPlug> plug;
    handler.mController = plug.p;
    ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
    ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);
    ASSERT_EQ(plug->setActive(processing), kResultOk);
    auto ticks = [&] {
      for (int i = 0; i < 5; ++i)
      {
        ProcessData data = Block(nullptr, nullptr);
        if (processing)
        {
          ASSERT_EQ(plug->process(data), kResultOk);
        }
        plug->OnTimer();
      }
    };
    ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    ticks();
    EXPECT_EQ(handler.mCalls, std::vector<std::string>{kHighRestart});

    plug->SendParameterValueFromUI(0, 0.5);
    ticks();
    EXPECT_EQ(plug->getParamNormalized(0), 0.5) << "the edit was undone";
    EXPECT_EQ(handler.mCalls, (std::vector<std::string>{kHighRestart, "perform 0 " + std::to_string(0.5)}));
  }
}
