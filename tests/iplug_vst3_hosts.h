#pragma once
// Hosts as the plug-in's own thread meets them: a component handler counted as the SDK counts its
// objects, whose restartComponent does what a test asks (takes a lock, writes values back, ends
// the plug-in), and the reads and waits such tests share.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "IPlugVST3Common.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "wait_until.h"

// A host's handler that its owner keeps alive without counting references, and that takes every
// call without a word: a test overrides what it watches.
class UncountedHandler : public Steinberg::Vst::IComponentHandler
{
public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override
  {
    return Steinberg::FUnknownPrivate::answerUncountedQuery<IComponentHandler>(this, interfaceId, obj);
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }
  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
  {
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
};

// What a counted handler leaves behind when it goes, for the test to look at afterwards.
struct HandlerTrace
{
  std::atomic<bool> gone{false};
  std::atomic<bool> goneDuringACall{false};
  std::atomic<int> restarts{0};       // restartComponent calls that began
  std::atomic<int> restartsEnded{0};  // and that returned
  std::atomic<int> edits{0};          // performEdit calls
};

class CountedHandler final : public Steinberg::Vst::IComponentHandler
{
public:
  using Restart = std::function<void(Steinberg::int32 flags)>;

  // One reference, the host's.
  CountedHandler(std::shared_ptr<HandlerTrace> trace, Restart restart)
  : mTrace(std::move(trace)), mRestart(std::move(restart))
  {
  }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override
  {
    const Steinberg::tresult result =
      Steinberg::FUnknownPrivate::answerUncountedQuery<IComponentHandler>(this, interfaceId, obj);
    if (result == Steinberg::kResultOk)
      addRef();
    return result;
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefCount; }
  Steinberg::uint32 PLUGIN_API release() override
  {
    const Steinberg::uint32 remaining = --mRefCount;
    if (remaining == 0)
      delete this;
    return remaining;
  }
  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
  {
    ++mTrace->edits;
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
  {
    // Only the trace is touched once the call has begun: were the handler freed meanwhile, the
    // trace still tells.
    const std::shared_ptr<HandlerTrace> trace = mTrace;
    ++mCallsInProgress;
    ++trace->restarts;
    if (mRestart)
      mRestart(flags);
    --mCallsInProgress;
    ++trace->restartsEnded;
    return Steinberg::kResultOk;
  }

  Steinberg::uint32 RefCount() const { return mRefCount; }

private:
  ~CountedHandler()
  {
    mTrace->goneDuringACall = mCallsInProgress > 0;
    mTrace->gone = true;
  }

  std::shared_ptr<HandlerTrace> mTrace;
  Restart mRestart;
  std::atomic<Steinberg::uint32> mRefCount{1};
  std::atomic<int> mCallsInProgress{0};
};

// Every value a host can read from the controller: the parameters', then the program's.
inline std::vector<double> ReadAll(Steinberg::Vst::IEditController& controller)
{
  std::vector<double> values;
  const Steinberg::int32 count = controller.getParameterCount();
  for (Steinberg::int32 i = 0; i < count; ++i)
  {
    Steinberg::Vst::ParameterInfo info;
    if (controller.getParameterInfo(i, info) == Steinberg::kResultOk)
      values.push_back(controller.getParamNormalized(info.id));
  }
  return values;
}

// Waits (generously) until done() holds, looking every millisecond.
template <typename Done>
bool Eventually(Done done)
{
  return waittest::RepeatUntil(done, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}
