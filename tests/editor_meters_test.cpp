// The meter refresh: the four values of the last block become the eight meters, once per block,
// only while an editor is open, without allocating.

#include <cmath>

#include "counting_allocator.h"
#include "editor_test_util.h"

using namespace edtest;

namespace
{
class MetersTest : public EditorFixture
{
protected:
  void Publish(float g1, float g2, float clipL, float clipR)
  {
    mPlug.mMeterGain1 = g1;
    mPlug.mMeterGain2 = g2;
    mPlug.mMeterClipL = clipL;
    mPlug.mMeterClipR = clipR;
    mPlug.mMeterReady.store(true, std::memory_order_release);
  }
  std::vector<double> Meters()
  {
    std::vector<double> values;
    for (int tag = kCtrlTagGainMeter1; tag <= kCtrlTagClipMeterR; ++tag)
      values.push_back(TagValue(tag));
    return values;
  }
};
} // namespace

TEST_F(MetersTest, ValuesOfTheLastBlockBecomeTheEightMeters)
{
  struct Case
  {
    const char* what;
    double mode;
    double bypass;
    float g1, g2, clipL, clipR;
    // Tags 0 to 7: gain 1, gain 2, cut 1, cut 2, cut beyond 1, cut beyond 2, clip L, clip R.
    std::vector<double> meters;
  };
  const float inf = HUGE_VALF;
  const std::vector<Case> cases = {
    {"boost of 10 dB", kModeLeftRight, 0.0, 0.5f, 0.0f, 0.1f, 0.2f, {0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.1f, 0.2f}},
    {"cut of 30 dB", kModeLeftRight, 0.0, -1.5f, -0.25f, 0.0f, 0.0f, {0.0, 0.0, 1.5, 0.25, 0.5, -0.75, 0.0, 0.0}},
    {"exactly 0: the boost path", kModeMidSide, 0.0, 0.0f, 0.0f, 0.0f, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"Peak Link repeats set 1", kModePeakLink, 0.0, -1.5f, 0.75f, 0.0f, 0.0f, {0.0, 0.0, 1.5, 1.5, 0.5, 0.5, 0.0, 0.0}},
    {"bypass", kModeLeftRight, 1.0, -1.5f, 0.5f, 0.3f, 0.3f, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"no clipper hold", kModeLeftRight, 0.0, 0.25f, 0.25f, -inf, -inf, {0.25, 0.25, 0.0, 0.0, 0.0, 0.0, -inf, -inf}},
  };
  for (const Case& c : cases)
  {
    mPlug.HostSet(kMode, c.mode);
    mPlug.HostSet(kPlugBypass, c.bypass);
    Publish(c.g1, c.g2, c.clipL, c.clipR);
    mPlug.OnIdle();
    EXPECT_EQ(Meters(), c.meters) << c.what;
    EXPECT_FALSE(mPlug.mMeterReady.load()) << c.what;
  }
  // Minus infinity draws the first frame.
  EXPECT_EQ(dynamic_cast<IBitmapBase&>(*Tagged(kCtrlTagClipMeterL)).GetFrame(), 1);
}

TEST_F(MetersTest, NothingWithoutNewValuesOrWithoutAnEditor)
{
  mPlug.HostSet(kMode, kModeLeftRight);
  Publish(0.5f, 0.25f, 0.0f, 0.0f);
  mPlug.OnIdle();
  // No new block: the meters keep their values.
  mPlug.mMeterGain1 = -1.0f;
  mPlug.OnIdle();
  EXPECT_EQ(TagValue(kCtrlTagGainMeter1), 0.5);

  // Closed: the flag stays set, and the first tick after opening shows the last block.
  mPlug.CloseWindow();
  Publish(-0.5f, 0.0f, 0.0f, 0.0f);
  mPlug.OnIdle();
  EXPECT_TRUE(mPlug.mMeterReady.load());
  ASSERT_TRUE(mPlug.OpenHeadless());
  EXPECT_EQ(TagValue(kCtrlTagAttnMeter1), 0.0) << "meters start at their first frame";
  mPlug.OnIdle();
  EXPECT_EQ(TagValue(kCtrlTagAttnMeter1), 0.5);
  EXPECT_FALSE(mPlug.mMeterReady.load());
}

TEST_F(MetersTest, RefreshAllocatesNothing)
{
  mPlug.HostSet(kMode, kModeLeftRight);
  Publish(0.5f, -0.5f, 0.1f, 0.2f);
  mPlug.OnIdle();
  Publish(-0.5f, 0.5f, 0.2f, 0.1f);
  const long before = CountedAllocations();
  mPlug.OnIdle();
  EXPECT_EQ(CountedAllocations(), before);
  EXPECT_EQ(TagValue(kCtrlTagAttnMeter1), 0.5);
}
