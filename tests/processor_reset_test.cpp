#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "dsp/FIRDelayComp2.h"
#include "dsp/HPLPFilter2.h"
#include "processor_probe.h"

namespace
{
std::unique_ptr<EvenlaneProbe> ResetAt(double rate)
{
  auto plug = std::make_unique<EvenlaneProbe>();
  plug->OnParamReset(iplug::kReset);
  plug->SetRate(rate);
  plug->OnReset();
  return plug;
}

// The number of calls after which an impulse comes out of a delay line.
int DelayOf(FIRDelayComp2& delay)
{
  float l = 0.0f, r = 0.0f;
  delay.Process2(1.0f, -1.0f, l, r);
  for (int n = 1; n < 10000; ++n)
  {
    delay.Process2(0.0f, 0.0f, l, r);
    if (l != 0.0f)
      return r == -1.0f ? n : -1;
  }
  return -1;
}

// Memory that held other data: every byte set, so that a member the processor leaves without a
// value reads as garbage (a float as NaN) rather than the zero of fresh memory. Out of line, so
// that the filling is not dropped as a store before the object's life.
[[gnu::noinline]] void* UsedStorage(size_t size)
{
  void* storage = ::operator new(size);
  std::memset(storage, 0xFF, size);
  return storage;
}

void Dirty(EvenlaneProbe& plug)
{
  plug.mWindowBuf[3][1] = 2.0f;
  plug.mWindowBuf[4400][0] = 1.0f;
  plug.mWindowPos = 7;
  plug.mMean1 = plug.mMean2 = 5.0f;
  plug.mEnv1 = plug.mEnv2 = 3.0f;
  plug.mLagGain1 = plug.mLagGain2 = 0.5f;
  plug.mClipHoldL = plug.mClipHoldR = 0.25f;
  plug.mRefreshCount = 3;
}

void ExpectClean(const EvenlaneProbe& plug, int n)
{
  for (const auto& pair : plug.mWindowBuf)
  {
    ASSERT_EQ(pair[0], 0.0f);
    ASSERT_EQ(pair[1], 0.0f);
  }
  ExpectDetectorStateAtRest(plug);
  EXPECT_EQ(plug.mClipHoldL, 0.0f);
  EXPECT_EQ(plug.mClipHoldR, 0.0f);
  EXPECT_EQ(plug.mRefreshCount, n);
  EXPECT_EQ(plug.mRefreshInterval, n);
}
} // namespace

TEST(ProcessorReset, WindowAndLatencyByRateTier)
{
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    double rate;
    int n;
  } cases[] = {{44100, 550},  {48000, 550},    {88199, 550},     {88200, 1100},
               {96000, 1100}, {176399, 1100},  {176400, 2200},   {192000, 2200},
               // Rates that cannot be used fall back to the default rate's tier.
               {std::nan(""), 550}, {inf, 550}, {-inf, 550}, {0.0, 550}, {-96000, 550}, {1e300, 550}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.rate);
    auto plug = ResetAt(c.rate);
    EXPECT_EQ(plug->mWindowHalf, c.n);
    EXPECT_EQ(plug->mWindowLength, 2 * c.n + 1);
    EXPECT_EQ(plug->mWindowInv, 1.0f / static_cast<float>(2 * c.n + 1));
    EXPECT_EQ(plug->GetLatency(), c.n + 40);
    EXPECT_EQ(plug->mLatencyCalls, std::vector<int>{c.n + 40});
    EXPECT_EQ(DelayOf(*plug->mLookaheadDelay), c.n);
    EXPECT_EQ(DelayOf(*plug->mBypassDelay), c.n + 40);
    EXPECT_EQ(DelayOf(*plug->mClipCompDelay), 40);
    EXPECT_TRUE(std::isfinite(float(plug->mFs)));
    EXPECT_GT(float(plug->mFs), 0.0f);
  }
}

TEST(ProcessorReset, LatenciesOfTheThreeTiers)
{
  EXPECT_EQ(ResetAt(44100)->GetLatency(), 590);
  EXPECT_EQ(ResetAt(96000)->GetLatency(), 1140);
  EXPECT_EQ(ResetAt(192000)->GetLatency(), 2240);
}

TEST(ProcessorReset, ClipHoldTimeIsASixthOfTheRate)
{
  struct Case
  {
    double rate;
    int samples;
  } cases[] = {{44100, 7350}, {48000, 8000}, {96000, 16000}, {11025, 1837}};
  for (const Case& c : cases)
    EXPECT_EQ(ResetAt(c.rate)->mClipHoldTime, c.samples) << c.rate;
}

TEST(ProcessorReset, CoefficientsAt44100)
{
  auto plug = ResetAt(44100);
  EXPECT_EQ(float(plug->mFs), 44100.0f);
  EXPECT_EQ(float(plug->mRelFastBase), powf(0.993f, 0.2f));
  EXPECT_EQ(float(plug->mRelSlowBase), powf(0.9993f, 0.2f));
  EXPECT_EQ(float(plug->mRelFastCoef), powf(0.993f, 0.2f));
  EXPECT_EQ(float(plug->mRelSlowCoef), powf(0.9993f, 0.2f));
  EXPECT_EQ(plug->mEnvRiseCoef, 0.92f);
  EXPECT_EQ(plug->mEnvFallCoef, 0.9992f);
}

TEST(ProcessorReset, CoefficientsAt88200)
{
  auto plug = ResetAt(88200);
  EXPECT_EQ(float(plug->mRelFastCoef), powf(powf(0.993f, 0.2f), 0.5f));
  EXPECT_EQ(float(plug->mRelSlowCoef), powf(powf(0.9993f, 0.2f), 0.5f));
  EXPECT_EQ(plug->mEnvRiseCoef, powf(0.92f, 0.5f));
  EXPECT_EQ(plug->mEnvFallCoef, powf(0.9992f, 0.5f));
  // The side-chain filter is set for the cutoff at the new rate, from rest.
  float hpL = 0.0f, hpR = 0.0f;
  plug->mSCFilter->Process2(1.0f, 1.0f, hpL, hpR, true);
  EXPECT_EQ(hpL, expf(70.0f * -6.2831855f / 88200.0f));
}

TEST(ProcessorReset, SecondResetAtTheSameRateClearsWithoutReportingLatency)
{
  auto plug = ResetAt(48000);
  plug->ForgetCalls();
  Dirty(*plug);
  plug->OnReset();
  EXPECT_TRUE(plug->mLatencyCalls.empty());
  EXPECT_EQ(plug->GetLatency(), 590);
  ExpectClean(*plug, 550);

  plug->SetRate(96000);
  plug->OnReset();
  EXPECT_EQ(plug->mLatencyCalls, std::vector<int>{1140});
}

TEST(ProcessorReset, ActivateUsesTheStoredRate)
{
  auto plug = ResetAt(44100);
  plug->ForgetCalls();
  plug->SetRate(96000); // reaches only the framework
  Dirty(*plug);
  plug->OnActivate(false);
  EXPECT_EQ(plug->mMean1, 5.0f);
  EXPECT_EQ(plug->mWindowPos, 7);

  plug->OnActivate(true);
  EXPECT_EQ(float(plug->mFs), 44100.0f);
  EXPECT_EQ(plug->mWindowHalf, 550);
  EXPECT_TRUE(plug->mLatencyCalls.empty());
  ExpectClean(*plug, 550);
}

TEST(ProcessorReset, UnusableRateAfterAGoodOneFallsBackToTheDefault)
{
  auto plug = ResetAt(192000);
  plug->ForgetCalls();
  plug->SetRate(std::nan(""));
  plug->OnReset();
  EXPECT_EQ(float(plug->mFs), 44100.0f);
  EXPECT_EQ(plug->mLatencyCalls, std::vector<int>{590});
  EXPECT_EQ(plug->mClipHoldTime, 7350);
}

TEST(ProcessorReset, VeryHighRatesAreKeptWhileTheHoldTimeFitsAnInt)
{
  struct Case
  {
    double rate;
    float fs;
    int holdTime;
  } cases[] = {
    {6e9, 6e9f, 1000000000},
    // The largest float whose sixth still rounds below 2^31, and a rate that rounds down to it.
    {12884900864.0, 12884900864.0f, 2147483520},
    {12884901375.0, 12884900864.0f, 2147483520},
    // Rates whose single-precision sixth reaches 2^31 fall back to the default.
    {12884901376.0, 44100.0f, 7350},
    {1.3e10, 44100.0f, 7350},
    {1e39, 44100.0f, 7350},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.rate);
    auto plug = ResetAt(c.rate);
    EXPECT_EQ(float(plug->mFs), c.fs);
    EXPECT_EQ(plug->mClipHoldTime, c.holdTime);
    EXPECT_EQ(plug->mWindowHalf, c.fs >= 176400.0f ? 2200 : 550);
    EXPECT_EQ(plug->GetLatency(), plug->mWindowHalf + 40);
  }
}

TEST(ProcessorReset, FreshProcessorHasNoMetersAndNoLayout)
{
  EvenlaneProbe plug;
  EXPECT_FALSE(plug.mMeterReady.load());
  EXPECT_FALSE(plug.mLayoutDone);
  EXPECT_EQ(plug.GetLatency(), 0);
  // An idle tick before any block changes nothing.
  plug.OnTimer();
  EXPECT_FALSE(plug.mMeterReady.load());
}

// A host may flush parameter changes with a block of no frames before it sets up processing:
// the block publishes the meters at rest (no gain, no clipping), from members that already hold
// their values.
TEST(ProcessorReset, ABlockOfNoFramesBeforeAnySetUpLeavesTheMetersAtRest)
{
  static_assert(alignof(EvenlaneProbe) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "UsedStorage's alignment");
  void* storage = UsedStorage(sizeof(EvenlaneProbe));
  auto* plug = new (storage) EvenlaneProbe();
  Steinberg::Vst::ProcessData noFrames;
  EXPECT_EQ(plug->process(noFrames), Steinberg::kResultOk);
  EXPECT_TRUE(plug->mMeterReady.load());
  const float minusInf = -std::numeric_limits<float>::infinity();
  EXPECT_EQ(plug->mMeterGain1, 0.0f);
  EXPECT_EQ(plug->mMeterGain2, 0.0f);
  EXPECT_EQ(plug->mMeterClipL, minusInf);
  EXPECT_EQ(plug->mMeterClipR, minusInf);
  plug->~EvenlaneProbe();
  ::operator delete(storage);
}
