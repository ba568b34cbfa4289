// How the VST3 format reports the plug-in's own edits: an editor gesture through the host's
// component handler as begin, perform, end; an edit made inside the process call through the
// block's output parameter changes, never through the handler, which belongs to the host's
// user-interface thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iplug_test_plug.h"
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
  tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }

  std::vector<std::string> mCalls;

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
// The plug-in is reference counted: the last release deletes it.
struct PlugRef
{
  CopyingPlug* p = new CopyingPlug;
  ~PlugRef() { p->release(); }
  CopyingPlug* operator->() const { return p; }
};
} // namespace

TEST(IPlugVST3Edits, AnEditorGestureReachesTheHandlerAsBeginPerformEnd)
{
  PlugRef plug;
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
  PlugRef plug;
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
