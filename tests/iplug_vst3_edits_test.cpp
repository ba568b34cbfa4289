// How the VST3 format reports the plug-in's own edits: an editor gesture through the host's
// component handler as begin, perform, end; an edit made inside the process call through the
// block's output parameter changes, never through the handler, which belongs to the host's
// user-interface thread. A preset or a state the plug-in takes on changes every value: the host
// hears of it through restartComponent on the user-interface thread once the values are in place,
// and, when the audio thread recalled the preset, at once in that block's output changes.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "IPlugVST3Common.h"
#include "iplug_test_plug.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
class RecordingHandler : public IComponentHandler
{
public:
  tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) override
  {
    return FUnknownPrivate::answerUncountedQuery<IComponentHandler>(this, interfaceId, obj);
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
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
// Two parameters and two factory presets: "Zero" at the defaults and "High".
class PresetPlug : public iplug::IPlugVST3
{
public:
  PresetPlug() : IPlugVST3(iplug::InstanceInfo(), TestConfig(2, 2))
  {
    GetParam(0)->InitDouble("A", 0.0, 0.0, 1.0, 0.01);
    GetParam(1)->InitDouble("B", 0.0, 0.0, 1.0, 0.01);
    MakePresetFromNamedParams("Zero", 0);
    MakePresetFromNamedParams("High", 2, 0, 0.25, 1, 0.75);
  }
  void ProcessBlock(iplug::sample**, iplug::sample**, int) override {}
};

// The plug-in is reference counted: the last release deletes it.
template <class Plug>
struct PlugRef
{
  Plug* p = new Plug;
  ~PlugRef() { p->release(); }
  Plug* operator->() const { return p; }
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

void SetUpProcessing(iplug::IPlugVST3& plug)
{
  ProcessSetup setup;
  setup.maxSamplesPerBlock = 16;
  setup.sampleRate = 48000.0;
  ASSERT_EQ(plug.setupProcessing(setup), kResultOk);
}
} // namespace

TEST(IPlugVST3Edits, AnEditorGestureReachesTheHandlerAsBeginPerformEnd)
{
  PlugRef<CopyingPlug> plug;
  RecordingHandler handler;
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
  PlugRef<CopyingPlug> plug;
  RecordingHandler handler;
  ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
  ProcessSetup setup;
  setup.maxSamplesPerBlock = 16;
  setup.sampleRate = 48000.0;
  ASSERT_EQ(plug->setupProcessing(setup), kResultOk);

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
// program change, or both (as Ardour does). The audio thread recalls it and reports every value in
// that block's output changes; the handler is never called from inside the host's calls, which
// may hold the host's locks; the next idle tick on the user-interface thread asks the host to
// read the values again, once.
TEST(IPlugVST3Edits, AProgramRecalledByTheAudioThreadReachesTheHost)
{
  struct Case
  {
    const char* name;
    bool throughController;
    bool inTheBlock;
  };
  for (const Case& c : {Case{"controller", true, false}, Case{"block", false, true}, Case{"both", true, true}})
  {
    SCOPED_TRACE(c.name);
    PlugRef<PresetPlug> plug;
    RecordingHandler handler;
    handler.mController = plug.p;
    ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
    SetUpProcessing(*plug.p);
    ASSERT_EQ(plug->setActive(true), kResultOk);

    ParameterChanges input(1, 1), output(2, 1);
    int32 index = 0;
    if (c.inTheBlock)
      input.addParameterData(iplug::kPresetParam, index)->addPoint(0, 1.0, index);
    if (c.throughController)
    {
      ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    }
    std::thread audio([&] {
      ProcessData data = Block(&input, &output);
      EXPECT_EQ(plug->process(data), kResultOk);
    });
    audio.join();
    EXPECT_TRUE(handler.mCalls.empty()) << handler.mCalls.front();
    ASSERT_EQ(output.getParameterCount(), 2);
    for (int32 i = 0; i < 2; ++i)
    {
      IParamValueQueue* queue = output.getParameterData(i);
      int32 offset = -1;
      ParamValue value = -1.0;
      ASSERT_EQ(queue->getPoint(queue->getPointCount() - 1, offset, value), kResultOk);
      EXPECT_EQ(queue->getParameterId(), static_cast<ParamID>(i));
      EXPECT_EQ(value, i == 0 ? 0.25 : 0.75);
    }

    plug->OnTimer();
    EXPECT_EQ(handler.mCalls, std::vector<std::string>{kHighRestart});
    EXPECT_EQ(handler.mRestartThread, std::this_thread::get_id());
    plug->OnTimer();
    EXPECT_EQ(handler.mCalls.size(), 1u) << "told twice";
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
    PlugRef<PresetPlug> plug;
    RecordingHandler handler;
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
