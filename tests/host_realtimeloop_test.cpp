// Blocks handled at the pace of audio: as many as have played by now, no more, without busy
// waiting, and a stop that ends the wait between two blocks at once.

#include "RealTimeLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

using namespace evenlane::host;

namespace {

using Clock = std::chrono::steady_clock;

double ProcessSeconds() {
  timespec time{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

} // namespace

TEST(RealTimeLoop, HandlesAsManyBlocksAsHavePlayedWithoutBusyWaiting) {
  // Blocks of 10 ms, played for a second.
  constexpr double kRate = 48000.0;
  constexpr int kFrames = 480;
  StopRequest stop;
  std::atomic<int> blocks{0};
  Status result = Status::Error("not run");
  const double cpuBefore = ProcessSeconds();
  const auto start = Clock::now();
  std::thread loop([&] {
    result = LoopInRealTime(kRate, stop, [&](int& frames) {
      frames = kFrames;
      ++blocks;
      return Status::Ok();
    });
  });
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const int handled = blocks.load();
  const double played = std::chrono::duration<double>(Clock::now() - start).count();
  stop.Request();
  loop.join();
  EXPECT_TRUE(result.IsOk()) << result.Message();
  // The first block is due at once, each next one when the blocks before it have played.
  EXPECT_LE(handled, static_cast<int>(played * kRate / kFrames) + 1);
  EXPECT_GE(handled, static_cast<int>(0.5 * kRate / kFrames)) << "a loaded machine may lag, but not by half";
  EXPECT_LT(ProcessSeconds() - cpuBefore, 0.25 * played) << "the loop waits without using the processor";
}

TEST(RealTimeLoop, AfterAStallItGoesOnFromThenWithoutRacingThroughWhatItMissed) {
  // Blocks of 10 ms; the third takes half a second.
  constexpr double kRate = 48000.0;
  constexpr int kFrames = 480;
  StopRequest stop;
  std::vector<Clock::time_point> calls;
  Clock::time_point stallEnd;
  Status result = Status::Error("not run");
  std::thread loop([&] {
    result = LoopInRealTime(kRate, stop, [&](int& frames) {
      frames = kFrames;
      calls.push_back(Clock::now());
      if (calls.size() == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        stallEnd = Clock::now();
      }
      return Status::Ok();
    });
  });
  std::this_thread::sleep_for(std::chrono::seconds(1));
  stop.Request();
  loop.join();
  EXPECT_TRUE(result.IsOk()) << result.Message();
  const auto window = std::chrono::milliseconds(200);
  const auto inWindow = std::count_if(calls.begin(), calls.end(), [&](Clock::time_point call) {
    return call >= stallEnd && call < stallEnd + window;
  });
  // 20 blocks play in the window; the 50 the stall missed are not caught up.
  EXPECT_LE(inWindow, 22);
  EXPECT_GE(inWindow, 10) << "a loaded machine may lag, but not by half";
}

TEST(RealTimeLoop, AStopEndsTheWaitForTheNextBlockAtOnce) {
  // At 1 Hz a block of 8192 frames lasts more than two hours.
  StopRequest stop;
  std::atomic<bool> handled{false};
  Status result = Status::Error("not run");
  std::thread loop([&] {
    result = LoopInRealTime(1.0, stop, [&](int& frames) {
      frames = 8192;
      handled = true;
      return Status::Ok();
    });
  });
  while (!handled)
    std::this_thread::yield();
  const auto asked = Clock::now();
  stop.Request();
  loop.join();
  EXPECT_TRUE(result.IsOk()) << result.Message();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - asked).count(), 5.0)
      << "within a millisecond on a machine that is not loaded";
}

TEST(RealTimeLoop, EndsWithTheErrorOfABlockOrOfABlockOfNoFrames) {
  StopRequest stop;
  int calls = 0;
  const Status failed = LoopInRealTime(48000.0, stop, [&](int& frames) {
    frames = 512;
    return ++calls == 3 ? Status::Error("cannot read 'in.wav': it holds no audio frames") : Status::Ok();
  });
  EXPECT_EQ(failed.Message(), "cannot read 'in.wav': it holds no audio frames");
  EXPECT_EQ(calls, 3);
  // Nothing to wait for would make the loop spin.
  const Status empty = LoopInRealTime(48000.0, stop, [](int& frames) {
    frames = 0;
    return Status::Ok();
  });
  EXPECT_EQ(empty.Message(), "a block of the play holds no frames");
}
