/*
 * Exercises the processor under threads. Two instances built at the same moment must each come out
 * complete. Editor-side parameter sends must also run alongside an audio thread that automates,
 * processes and reads the derived members. A subclass records the thread that constructed it and
 * counts every editor-side change callback, so the test can require that none of them arrive on
 * another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "Evenlane.h"
#include "test_seed.h"

namespace
{
// Notes on which thread the editor side ran.
class ThreadCheckingPlug : public Evenlane
{
public:
  // The constructing thread is taken as the editor thread; in the second test that is the main
  // test thread, which also sends the editor changes and runs the timer.
  ThreadCheckingPlug() : Evenlane(iplug::InstanceInfo()), mUIThread(std::this_thread::get_id()) {}

  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override
  {
    if (std::this_thread::get_id() != mUIThread)
      mForeignUICalls++;
    mUICalls++;
    Evenlane::OnParamChangeUI(paramIdx, source);
  }
  // Mirrors a host's setup order: rate and two-in/two-out connections first, then a replay of
  // every parameter, then the reset.
  void Prepare(double rate)
  {
    SetSampleRate(rate);
    SetChannelConnections(iplug::kInput, 0, 2, true);
    SetChannelConnections(iplug::kOutput, 0, 2, true);
    OnParamReset(iplug::kReset);
    OnReset();
  }
  // What a signal path reads at every sample.
  float ReadMembers() const
  {
    // Summing the members turns each one into a real read on the audio thread while the editor
    // thread may be writing them; flags count as 0 or 1 and the mode as its index.
    return mThreshScale1 + mThreshScale2 + mRatioSlope1 + mRatioSlope2 + mMaxGainLog1 + mMaxAttnLog2 +
           mInputTrimGain + mOutputTrimGain + mWetGain + mDryGain + mRelFastCoef + mRelSlowCoef +
           mOCLLevelGain + mOCLLevelInv + static_cast<float>(mMode) + (mExtSidechain ? 1.0f : 0.0f) +
           (mPlugBypass ? 1.0f : 0.0f) + (mOCL ? 1.0f : 0.0f) + (mSCMon ? 1.0f : 0.0f);
  }

  const std::thread::id mUIThread;
  std::atomic<int> mForeignUICalls{0};
  int mUICalls = 0;
};
} // namespace

TEST(ProcessorConcurrency, TwoThreadsCreatingGetCompleteProcessors)
{
  // Each thread writes only its own pointer, and both joins come before either pointer is read.
  std::unique_ptr<iplug::IPlugVST3> a, b;
  std::thread ta([&] { a.reset(iplug::MakePlug(iplug::InstanceInfo())); });
  std::thread tb([&] { b.reset(iplug::MakePlug(iplug::InstanceInfo())); });
  ta.join();
  tb.join();
  for (const auto& plug : {a.get(), b.get()})
  {
    ASSERT_NE(plug, nullptr);
    ASSERT_EQ(plug->NParams(), kNumParams);
    EXPECT_STREQ(plug->GetParam(kOCLLevel)->GetName(), "OCL Level");
    // The expected default is the float -0.1f widened to double, so the comparison can be exact.
    EXPECT_EQ(plug->GetParam(kOCLLevel)->Value(), -0.10000000149011612);
    ASSERT_EQ(plug->NPresets(), kNumPresets);
    EXPECT_STREQ(plug->GetPresetName(kNumPresets - 1), "ExpGate");
    // Eight bytes per parameter: the preset chunk holds one double for each.
    EXPECT_EQ(plug->GetPreset(kNumPresets - 1)->mChunk.Size(), kNumParams * 8);
  }
}

TEST(ProcessorConcurrency, EditorChangesWhileTheAudioThreadProcessesAndAutomates)
{
  const TestSeed seed(std::random_device{}());
  ThreadCheckingPlug plug;
  plug.Prepare(48000.0);

  constexpr int kFrames = 64;
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<double> in0(kFrames, 0.25), in1(kFrames, -0.25), out0(kFrames), out1(kFrames);
    // Four input pointers over two buffers, so channels 2 and 3 carry the same samples as channels
    // 0 and 1.
    double* inputs[4] = {in0.data(), in1.data(), in0.data(), in1.data()};
    double* outputs[2] = {out0.data(), out1.data()};
    // Offset by one from the editor thread's generator, so the two index streams differ yet both
    // follow from the one seed.
    std::mt19937 rng(seed.Value() + 1);
    float sink = 0.0f;
    while (!stop.load())
    {
      // Host automation of a few parameters at the start of the block.
      const int idx = static_cast<int>(rng() % kNumParams);
      plug.GetParam(idx)->SetNormalized(std::uniform_real_distribution<double>(0.0, 1.0)(rng));
      // Announces the change as coming from the host, after the value has been written, as host
      // automation does.
      static_cast<iplug::IEditorDelegate&>(plug).OnParamChange(idx, iplug::kHost, 0);
      plug.ProcessBlock(inputs, outputs, kFrames);
      sink += plug.ReadMembers();
      blocks++;
    }
    volatile float keep = sink; // the reads must not be optimised away
    (void)keep;
  });

  std::mt19937 rng(seed.Value());
  for (int i = 0; i < 400; ++i)
  {
    const int idx = static_cast<int>(rng() % kNumParams);
    plug.SendParameterValueFromUI(idx, std::uniform_real_distribution<double>(0.0, 1.0)(rng));
    // The timer runs on iterations 0, 20, …, 380, twenty times, interleaved with the sends.
    if (i % 20 == 0)
      plug.OnTimer();
  }
  // At least 50 processed blocks make sure the audio side has overlapped the sends before it is
  // stopped.
  while (blocks.load() < 50)
    std::this_thread::yield();
  stop = true;
  audio.join();
  plug.OnTimer();

  // No editor callback may have run off the constructing thread, and at least one must have run on
  // it.
  EXPECT_EQ(plug.mForeignUICalls.load(), 0);
  EXPECT_GT(plug.mUICalls, 0);
}
