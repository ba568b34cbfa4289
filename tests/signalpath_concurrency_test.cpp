// The hand-overs between the user-interface thread and the audio thread while blocks run:
// parameter changes (an "OCL" change asks for the oversampler to be cleared, "SC HPF" hands
// over a coefficient pair) and the meter values with their ready flag.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "signalpath_harness.h"

namespace
{
TEST(Concurrency, ParameterChangesAndMeterReadsWhileProcessing)
{
  SignalPlug plug; // created here, so this thread is the user-interface thread
  plug.RestorePreset(6);
  plug.Prepare(48000.0, kStereo);
  std::atomic<bool> stop{false};
  std::atomic<bool> finite{true};
  std::atomic<int> blocks{0};

  std::thread audio([&] {
    const int block = 256;
    SignalBuffers buf(block);
    buf.in[0] = Noise(block, 1.5, 81);
    buf.in[1] = Noise(block, 1.5, 82);
    while (!stop.load())
    {
      ProcessSpan(plug, buf, 0, block);
      for (size_t ch = 0; ch < 2; ++ch)
        for (double v : buf.out[ch])
          if (!std::isfinite(v))
            finite.store(false);
      blocks.fetch_add(1);
    }
  });

  int seen = 0;
  for (int i = 0; i < 400 || blocks.load() < 200; ++i)
  {
    plug.Set(kOCL, i % 2);
    plug.Set(kSCHPF, 20.0 + (i % 180));
    plug.Set(kRatio1, 0.1 + 0.004 * (i % 400));
    plug.Set(kOutputMix, i % 101);
    // What the editor's idle refresh does: flag with acquire, then the four values.
    if (plug.mMeterReady.load(std::memory_order_acquire))
    {
      const float values[] = {plug.mMeterGain1, plug.mMeterGain2, plug.mMeterClipL, plug.mMeterClipR};
      seen += !std::isnan(values[0]) && !std::isnan(values[1]) && !std::isnan(values[2]) && !std::isnan(values[3]);
      plug.mMeterReady.store(false);
    }
    std::this_thread::yield();
  }
  stop.store(true);
  audio.join();
  EXPECT_TRUE(finite.load());
  EXPECT_GT(seen, 0);
}
} // namespace
