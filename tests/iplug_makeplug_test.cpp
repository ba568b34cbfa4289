/*
 * Checks that iplug::MakePlug lets only one construction run at a time across threads, yet lets a
 * construction start another on the same thread. CreationProbe's constructor raises a shared count
 * of constructions in progress, records the highest count seen, and lowers the count again.
 * Defining PLUG_CLASS_NAME before the included source makes MakePlug return a CreationProbe, as
 * the second test's dynamic_cast confirms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "iplug_test_plug.h"

namespace iplug
{
using Plugin = IPlugVST3;
}

// A plug-in whose construction takes a while and notes whether another
// construction ran at the same time.
class CreationProbe : public TestPlug
{
public:
  explicit CreationProbe(const iplug::InstanceInfo&)
  {
    const int inside = ++sInside;
    sMaxInside = std::max(sMaxInside.load(), inside);
    // The sleep keeps each construction in progress long enough that overlapping ones would push
    // the highest count above 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The lock is recursive: a creation inside a creation on the same thread goes through.
    if (sNest.exchange(false))
      mNested.reset(iplug::MakePlug(iplug::InstanceInfo()));
    --sInside;
  }

  // These statics are shared by both tests and never reset, so sMaxInside holds the peak over
  // every creation.
  static std::atomic<int> sInside;
  static std::atomic<int> sMaxInside;
  static std::atomic<bool> sNest;
  std::unique_ptr<iplug::IPlugVST3> mNested;
};

std::atomic<int> CreationProbe::sInside{0};
std::atomic<int> CreationProbe::sMaxInside{0};
std::atomic<bool> CreationProbe::sNest{false};

#define PLUG_CLASS_NAME CreationProbe
#include "IPlug_include_in_plug_src.h"

TEST(IPlugMakePlug, ConcurrentCreationsRunOneAfterTheOther)
{
  constexpr int kThreads = 4;
  constexpr int kEach = 10;
  std::vector<std::vector<std::unique_ptr<iplug::IPlugVST3>>> made(kThreads);
  // Each thread spins on this until all four exist, so their creations start together.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
  {
    threads.emplace_back([&, t] {
      while (!go.load())
        std::this_thread::yield();
      for (int i = 0; i < kEach; ++i)
        made[t].emplace_back(iplug::MakePlug(iplug::InstanceInfo()));
    });
  }
  go = true;
  for (auto& thread : threads)
    thread.join();

  // Forty creations, and never two inside a constructor together.
  EXPECT_EQ(CreationProbe::sMaxInside.load(), 1);
  for (const auto& list : made)
  {
    ASSERT_EQ(list.size(), static_cast<size_t>(kEach));
    for (const auto& plug : list)
    {
      ASSERT_NE(plug, nullptr);
      EXPECT_STREQ(plug->GetParam(TestPlug::kChoice)->GetDisplayTextAtIdx(2), "C");
    }
  }
}

TEST(IPlugMakePlug, CreationInsideACreationDoesNotDeadlock)
{
  CreationProbe::sNest = true;
  std::unique_ptr<iplug::IPlugVST3> outer(iplug::MakePlug(iplug::InstanceInfo()));
  auto* probe = dynamic_cast<CreationProbe*>(outer.get());
  ASSERT_NE(probe, nullptr);
  EXPECT_NE(probe->mNested, nullptr);
}
