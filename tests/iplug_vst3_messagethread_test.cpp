// A host that serves the plug-in no idle timer (a Linux host with no editor open) and holds its
// own lock around its calls, as Ardour does: it holds its process lock around the process call,
// a program change and a state load, and its restartComponent takes that lock unless called on
// its process thread. The plug-in's own thread tells it of every recall and restore, outside
// those calls, whether the plug-in processes or not.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "IPlugVST3Common.h"
#include "iplug_test_plug.h"
#include "iplug_vst3_hosts.h"
#include "public.sdk/source/common/memorystream.h"
#include "wait_until.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
class LockingHost : public UncountedHandler
{
public:
  explicit LockingHost(IEditController& controller) : mController(controller) {}

  tresult PLUGIN_API restartComponent(int32 flags) override
  {
    if (!(flags & kParamValuesChanged))
      return kResultOk;
    // Ardour would wait for itself here, for ever.
    if (mLockHolder.load() == std::this_thread::get_id())
    {
      ++mFromInsideACall;
      return kResultFalse;
    }
    std::unique_lock<std::mutex> lock(mProcessLock, std::defer_lock);
    if (mProcessThread.load() != std::this_thread::get_id() &&
        !waittest::RepeatUntil([&] { return lock.try_lock(); },
                               [] { std::this_thread::sleep_for(std::chrono::microseconds(100)); }))
    {
      ++mDeadlocks;
      return kResultFalse;
    }
    const std::vector<double> read{mController.getParamNormalized(0), mController.getParamNormalized(1)};
    const std::lock_guard<std::mutex> readLock(mReadMutex);
    mRead = read;
    return kResultOk;
  }

  // A call of the host's into the plug-in, under its process lock.
  template <typename Call>
  void Locked(Call call)
  {
    const std::lock_guard<std::mutex> lock(mProcessLock);
    mLockHolder = std::this_thread::get_id();
    call();
    mLockHolder = std::thread::id();
  }

  std::vector<double> Read()
  {
    const std::lock_guard<std::mutex> lock(mReadMutex);
    return mRead;
  }

  // Waits until the host has read these values of the two parameters.
  bool HasRead(const std::vector<double>& values)
  {
    return Eventually([&] { return Read() == values; });
  }

  std::atomic<std::thread::id> mProcessThread{};
  std::atomic<int> mFromInsideACall{0};
  std::atomic<int> mDeadlocks{0};

private:
  IEditController& mController;
  std::mutex mProcessLock;
  std::atomic<std::thread::id> mLockHolder{};
  std::mutex mReadMutex;
  std::vector<double> mRead;
};

const std::vector<double> kZero{0.0, 0.0};
const std::vector<double> kHigh{0.25, 0.75};
} // namespace

TEST(IPlugVST3MessageThread, TellsAHostWithNoIdleTimerOfEveryRecallOutsideItsLockedCalls)
{
  PlugRef<PresetPlug> plug;
  LockingHost host(*plug.p);
  ASSERT_EQ(plug->initialize(nullptr), kResultOk);
  ASSERT_EQ(plug->setComponentHandler(&host), kResultOk);
  ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);
  ASSERT_EQ(plug->setActive(true), kResultOk);

  std::vector<uint8> zeroState;
  auto stream = IPtr<MemoryStream>::adopt(new MemoryStream);
  ASSERT_EQ(plug->getState(stream.get()), kResultOk);
  zeroState = stream->getData();

  // Rolling: blocks one after another, as an export runs them, while the user-interface thread
  // changes programs and loads states hundreds of times.
  std::atomic<bool> rolling{true};
  std::thread audio([&] {
    host.mProcessThread = std::this_thread::get_id();
    ProcessData data;
    data.numSamples = 64;
    while (rolling)
      host.Locked([&] { EXPECT_EQ(plug->process(data), kResultOk); });
  });
  for (int i = 0; i < 400; ++i)
  {
    if (i % 10 == 9)
    {
      auto state = IPtr<MemoryStream>::adopt(new MemoryStream(zeroState));
      host.Locked([&] { EXPECT_EQ(plug->setState(state.get()), kResultOk); });
    }
    else
    {
      host.Locked([&] { EXPECT_EQ(plug->setParamNormalized(iplug::kPresetParam, i % 2), kResultOk); });
    }
  }
  host.Locked([&] { EXPECT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk); });
  EXPECT_TRUE(host.HasRead(kHigh)) << "rolling";
  rolling = false;
  audio.join();

  // Stopped and deactivated: no block comes.
  host.Locked([&] { EXPECT_EQ(plug->setActive(false), kResultOk); });
  host.Locked([&] { EXPECT_EQ(plug->setParamNormalized(iplug::kPresetParam, 0.0), kResultOk); });
  EXPECT_TRUE(host.HasRead(kZero)) << "deactivated, a program";
  auto highState = IPtr<MemoryStream>::adopt(new MemoryStream);
  host.Locked([&] {
    EXPECT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    EXPECT_EQ(plug->getState(highState.get()), kResultOk);
    EXPECT_EQ(plug->setParamNormalized(iplug::kPresetParam, 0.0), kResultOk);
  });
  EXPECT_TRUE(host.HasRead(kZero));
  highState->seek(0, IBStream::kIBSeekSet, nullptr);
  host.Locked([&] { EXPECT_EQ(plug->setState(highState.get()), kResultOk); });
  EXPECT_TRUE(host.HasRead(kHigh)) << "deactivated, a state";

  EXPECT_EQ(host.mFromInsideACall, 0);
  EXPECT_EQ(host.mDeadlocks, 0);
  // The thread ends with terminate: the host may then go.
  ASSERT_EQ(plug->terminate(), kResultOk);
}

// A host may call the controller back from inside restartComponent, on the plug-in's own thread:
// with a value that is no echo, or the program. The editor side still runs on the user-interface
// thread alone, at its next idle tick.
TEST(IPlugVST3MessageThread, HostCallsOnThePlugInsThreadReachTheEditorOnItsThreadOnly)
{
  class EditorThreadPlug : public PresetPlug
  {
  public:
    void OnParamChangeUI(int paramIdx, iplug::EParamSource) override
    {
      const std::lock_guard<std::mutex> lock(mMutex);
      mCalls.emplace_back(paramIdx, std::this_thread::get_id());
    }
    std::vector<std::pair<int, std::thread::id>> Calls()
    {
      const std::lock_guard<std::mutex> lock(mMutex);
      return mCalls;
    }

  private:
    std::mutex mMutex;
    std::vector<std::pair<int, std::thread::id>> mCalls;
  };
  struct Case
  {
    const char* name;
    ParamID id;
    double value;
  };
  for (const Case& c : {Case{"a value", 0, 0.6}, Case{"the program", iplug::kPresetParam, 0.0}})
  {
    SCOPED_TRACE(c.name);
    PlugRef<EditorThreadPlug> plug;
    std::atomic<bool> called{false};
    auto trace = std::make_shared<HandlerTrace>();
    auto* handler = new CountedHandler(trace, [&](int32 flags) {
      if ((flags & kParamValuesChanged) && !called.exchange(true))
      {
        EXPECT_EQ(plug->setParamNormalized(c.id, c.value), kResultOk);
      }
    });
    ASSERT_EQ(plug->initialize(nullptr), kResultOk);
    ASSERT_EQ(plug->setComponentHandler(handler), kResultOk);
    ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    const size_t before = plug->Calls().size();
    ASSERT_TRUE(Eventually([&] { return trace->restartsEnded > 0; }));
    plug->OnTimer();

    const auto calls = plug->Calls();
    std::vector<int> indices;
    for (size_t i = before; i < calls.size(); ++i)
    {
      EXPECT_EQ(calls[i].second, std::this_thread::get_id()) << "for parameter " << calls[i].first;
      indices.push_back(calls[i].first);
    }
    EXPECT_EQ(indices, (c.id == 0 ? std::vector<int>{0} : std::vector<int>{0, 1}));
    EXPECT_EQ(plug->terminate(), kResultOk);
    handler->release();
  }
}

// A host that writes back every value it read, the program too, from inside restartComponent on
// the plug-in's own thread, while blocks run or not: it hears of the recall once, then no more.
TEST(IPlugVST3MessageThread, AHostWritingBackOnThePlugInsThreadHearsOfARecallOnce)
{
  for (bool processing : {false, true})
  {
    SCOPED_TRACE(processing ? "processing" : "not processing");
    PlugRef<PresetPlug> plug;
    auto trace = std::make_shared<HandlerTrace>();
    auto* handler = new CountedHandler(trace, [&](int32 flags) {
      if (!(flags & kParamValuesChanged))
        return;
      for (ParamID id : {ParamID(0), ParamID(1), iplug::kPresetParam})
        plug->setParamNormalized(id, plug->getParamNormalized(id));
    });
    ASSERT_EQ(plug->initialize(nullptr), kResultOk);
    ASSERT_EQ(plug->setComponentHandler(handler), kResultOk);
    ASSERT_EQ(SetUpProcessing(*plug.p), kResultOk);
    ASSERT_EQ(plug->setActive(processing), kResultOk);
    std::atomic<bool> running{processing};
    std::thread audio([&] {
      while (running)
      {
        ProcessData data;
        data.numSamples = 64;
        EXPECT_EQ(plug->process(data), kResultOk);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    EXPECT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    EXPECT_TRUE(Eventually([&] { return trace->restartsEnded > 0; }));
    // Ten ticks of the plug-in's thread, and as many write-backs and recalls as a loop would make.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(trace->restarts, 1);
    EXPECT_EQ(ReadAll(*plug.p), (std::vector<double>{0.25, 0.75, 1.0}));
    running = false;
    audio.join();
    EXPECT_EQ(plug->terminate(), kResultOk);
    handler->release();
  }
}
