// The plug-in's own thread calls the host; the host may end the plug-in, or let go of its
// component handler, while such a call runs: from another thread under a lock that the call
// waits for, or from inside the call. Ending never waits for the call, and what the call uses
// (the plug-in, the handler) stays until it returns, through references counted for it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "iplug_test_plug.h"
#include "iplug_vst3_hosts.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Says when it goes.
class GoingPlug : public PresetPlug
{
public:
  explicit GoingPlug(std::shared_ptr<std::atomic<bool>> gone) : mGone(std::move(gone)) {}
  ~GoingPlug() override { *mGone = true; }

private:
  std::shared_ptr<std::atomic<bool>> mGone;
};
} // namespace

TEST(IPlugVST3Lifetime, EndingThePlugInNeverWaitsForAHostCallInProgress)
{
  struct Case
  {
    const char* name;
    bool fromInsideTheCall; // else from the test's thread, holding the lock the call waits for
    bool terminate;         // else only the host's last release
  };
  for (const Case& c : {Case{"terminate under the host's lock", false, true},
                        Case{"the last release under the host's lock", false, false},
                        Case{"terminate from inside restartComponent", true, true},
                        Case{"the last release from inside restartComponent", true, false}})
  {
    SCOPED_TRACE(c.name);
    auto gone = std::make_shared<std::atomic<bool>>(false);
    auto* plug = new GoingPlug(gone);
    std::mutex hostLock;
    std::atomic<bool> entered{false};
    std::atomic<bool> asked{false};
    std::atomic<int> gaveUp{0};
    auto trace = std::make_shared<HandlerTrace>();
    auto* handler = new CountedHandler(trace, [&](int32 flags) {
      if (!(flags & kParamValuesChanged) || entered.exchange(true))
        return;
      if (c.fromInsideTheCall)
      {
        // The host's own call that asked for the program is over: it ends the plug-in only then.
        EXPECT_TRUE(Eventually([&] { return asked.load(); }));
        EXPECT_EQ(plug->getParamNormalized(0), 0.25);
        if (c.terminate)
          plug->terminate();
        plug->release();
        return;
      }
      std::unique_lock<std::mutex> lock(hostLock, std::defer_lock);
      if (!Eventually([&] { return lock.try_lock(); }))
      {
        ++gaveUp;
        return;
      }
      // The plug-in is still there for the call, whatever the host did meanwhile.
      EXPECT_EQ(plug->getParamNormalized(0), 0.25);
    });
    ASSERT_EQ(plug->initialize(nullptr), kResultOk);
    ASSERT_EQ(plug->setComponentHandler(handler), kResultOk);
    if (c.fromInsideTheCall)
    {
      // Not processing: the program is recalled at once, and the plug-in's thread announces it.
      EXPECT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
      asked = true;
    }
    else
    {
      std::lock_guard<std::mutex> lock(hostLock);
      ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
      ASSERT_TRUE(Eventually([&] { return entered.load(); }));
      if (c.terminate)
      {
        EXPECT_EQ(plug->terminate(), kResultOk);
      }
      plug->release();
    }
    EXPECT_TRUE(Eventually([&] { return gone->load(); })) << "the plug-in goes once the call is over";
    EXPECT_EQ(gaveUp, 0) << "ending the plug-in waited for the host's call";
    // The plug-in kept no reference to the handler.
    handler->release();
    EXPECT_TRUE(trace->gone);
  }
}

// A host that never calls terminate: the plug-in leaves its thread at the last release, before any
// part of it goes, so that no tick meets it half destroyed.
TEST(IPlugVST3Lifetime, NoTickReachesAPlugInWhoseDestructionHasBegun)
{
  struct MarkingPlug : PresetPlug
  {
    explicit MarkingPlug(std::atomic<bool>& going) : mGoing(going) {}
    ~MarkingPlug() override
    {
      mGoing = true;
      // Something for a tick to announce, and the time for it to come.
      MarkParamValuesChanged();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::atomic<bool>& mGoing;
  };
  std::atomic<bool> going{false};
  std::atomic<int> callsIntoAGoingPlugIn{0};
  auto trace = std::make_shared<HandlerTrace>();
  auto* handler = new CountedHandler(trace, [&](int32) {
    if (going)
      ++callsIntoAGoingPlugIn;
  });
  auto* plug = new MarkingPlug(going);
  ASSERT_EQ(plug->initialize(nullptr), kResultOk);
  ASSERT_EQ(plug->setComponentHandler(handler), kResultOk);
  plug->release();
  EXPECT_EQ(callsIntoAGoingPlugIn, 0);
  handler->release();
  EXPECT_TRUE(trace->gone);
}

// The handler is kept with a reference of the plug-in's own, released when the handler is replaced,
// set to none, or at terminate; a call in progress holds one more, so that the host's own release
// meanwhile does not free the handler under the call.
TEST(IPlugVST3Lifetime, TheComponentHandlerIsHeldWhileKeptAndForEveryCall)
{
  enum LetGo
  {
    kReplaced,
    kSetToNone,
    kTerminated
  };
  for (LetGo letGo : {kReplaced, kSetToNone, kTerminated})
  {
    SCOPED_TRACE(letGo == kReplaced ? "replaced" : letGo == kSetToNone ? "set to none" : "terminated");
    PlugRef<PresetPlug> plug;
    std::atomic<bool> entered{false};
    std::atomic<bool> go{false};
    auto trace = std::make_shared<HandlerTrace>();
    auto* handler = new CountedHandler(trace, [&](int32 flags) {
      if (!(flags & kParamValuesChanged))
        return;
      entered = true;
      EXPECT_TRUE(Eventually([&] { return go.load(); }));
    });
    auto otherTrace = std::make_shared<HandlerTrace>();
    auto* other = new CountedHandler(otherTrace, nullptr);

    ASSERT_EQ(plug->initialize(nullptr), kResultOk);
    ASSERT_EQ(plug->setComponentHandler(handler), kResultOk);
    EXPECT_EQ(handler->RefCount(), 2u) << "kept without a reference";
    ASSERT_EQ(plug->setParamNormalized(iplug::kPresetParam, 1.0), kResultOk);
    ASSERT_TRUE(Eventually([&] { return entered.load(); }));

    if (letGo == kReplaced)
      EXPECT_EQ(plug->setComponentHandler(other), kResultOk);
    else if (letGo == kSetToNone)
      EXPECT_EQ(plug->setComponentHandler(nullptr), kResultOk);
    else
      EXPECT_EQ(plug->terminate(), kResultOk);
    handler->release();
    EXPECT_FALSE(trace->gone) << "freed under the call in progress";

    go = true;
    EXPECT_TRUE(Eventually([&] { return trace->gone.load(); })) << "held once the call is over";
    EXPECT_FALSE(trace->goneDuringACall);
    EXPECT_EQ(other->RefCount(), letGo == kReplaced ? 2u : 1u);
    plug->terminate();
    EXPECT_EQ(other->RefCount(), 1u) << "kept after terminate";
    other->release();
  }
}
