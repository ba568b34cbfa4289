// Control states by parameter: set-2 knobs and link switches by mode and link, the OCL Level knob
// by OCL, the limit markers on the meter rows, and the scale overlay.

#include "editor_test_util.h"

using namespace edtest;

namespace
{
// kIndepent and kLinked are the plain values a link switch is set to through HostSet: 0 keeps a
// limit's two sets independent, 1 links them.
constexpr double kIndepent = 0.0;
constexpr double kLinked = 1.0;
// kSet2 and kLinks are indexed together, so element i of each belongs to the same limit
// (threshold, ratio, max gain, max attenuation) and ExpectDisabled checks knob i and link i in one
// pass.
const int kSet2[] = {kThresh2, kRatio2, kMaxGain2, kMaxAttn2};
const int kLinks[] = {kThreshLink, kRatioLink, kMaxGainLink, kMaxAttnLink};

class StatesTest : public EditorFixture
{
protected:
  // Applies the pairs through the host path in the order given, so a case can switch the same link
  // on and then off and the last value wins; nothing is reset between calls.
  void Set(const std::vector<std::pair<int, double>>& settings)
  {
    for (const auto& [param, value] : settings)
      mPlug.HostSet(param, value);
  }
  // The states the controls must show: the set-2 knobs as given, then the link switches.
  void ExpectDisabled(const bool (&set2)[4], bool links, const char* what)
  {
    // set2[i] is the disabled state expected of knob i, and a single flag covers all four link
    // switches; a disabled set-2 knob must also be drawn at blend weight 0.25 and an enabled one
    // at 1.0.
    for (int i = 0; i < 4; ++i)
    {
      EXPECT_EQ(Disabled(kSet2[i]), set2[i]) << what << ": set-2 knob " << i;
      EXPECT_EQ(Disabled(kLinks[i]), links) << what << ": link " << i;
      EXPECT_EQ(Bound(kSet2[i])->GetBlend().mWeight, set2[i] ? 0.25f : 1.0f) << what;
    }
  }
};

// The marker values a MaxAttn depth gives, in single precision.
float Depth(double maxAttnDB, float m) { return -(static_cast<float>(maxAttnDB) / 20.0f) * m; }
} // namespace

TEST_F(StatesTest, EnabledStatesByModeAndLink)
{
  // settings are applied in order; set2 holds the expected disabled state of each kSet2 knob, and
  // links holds the state of every link switch.
  struct Case
  {
    const char* what;
    std::vector<std::pair<int, double>> settings;
    bool set2[4];
    bool links;
  };
  // The cases run in turn on one plugin, so each inherits the links the one before left:
  // "Mid/Side, MaxAttn unlinked" expects Thresh2 disabled because the Left/Right case linked
  // Thresh and nothing since unlinked it. In Ave Link and Peak Link every set-2 knob and switch is
  // disabled whatever the links say; in Left/Right and Mid/Side the switches are enabled and knob
  // i is disabled only while link i is linked.
  const std::vector<Case> cases = {
    {"Ave link, all independent",
     {{kThreshLink, kIndepent}, {kRatioLink, kIndepent}, {kMaxGainLink, kIndepent}, {kMaxAttnLink, kIndepent},
      {kMode, kModeAveLink}},
     {true, true, true, true},
     true},
    {"Ave link, a link switched afterwards", {{kMode, kModeAveLink}, {kRatioLink, kLinked}, {kRatioLink, kIndepent}},
     {true, true, true, true},
     true},
    {"Peak Link", {{kMode, kModePeakLink}}, {true, true, true, true}, true},
    {"Left/Right, Thresh linked",
     {{kMode, kModeLeftRight}, {kThreshLink, kLinked}, {kRatioLink, kIndepent}, {kMaxGainLink, kIndepent},
      {kMaxAttnLink, kIndepent}},
     {true, false, false, false},
     false},
    {"Mid/Side, MaxAttn unlinked",
     {{kMode, kModeMidSide}, {kMaxAttnLink, kLinked}, {kMaxAttnLink, kIndepent}},
     {true, false, false, false},
     false},
    {"Mid/Side, all linked",
     {{kMode, kModeMidSide}, {kThreshLink, kLinked}, {kRatioLink, kLinked}, {kMaxGainLink, kLinked}, {kMaxAttnLink, kLinked}},
     {true, true, true, true},
     false},
  };
  for (const Case& c : cases)
  {
    Set(c.settings);
    ExpectDisabled(c.set2, c.links, c.what);
  }
}

// OCL at 0 disables the OCL Level knob and at 1 enables it; Meter Scale at 0 hides the scale
// overlay and at 1 shows it.
TEST_F(StatesTest, OCLLevelFollowsOCLAndTheOverlayTheMeterScale)
{
  mPlug.HostSet(kOCL, 0.0);
  EXPECT_TRUE(Disabled(kOCLLevel));
  mPlug.HostSet(kOCL, 1.0);
  EXPECT_FALSE(Disabled(kOCLLevel));
  mPlug.HostSet(kMeterScale, 0.0);
  EXPECT_TRUE(Tagged(kCtrlTagScaleOverlay)->IsHidden());
  mPlug.HostSet(kMeterScale, 1.0);
  EXPECT_FALSE(Tagged(kCtrlTagScaleOverlay)->IsHidden());
}

TEST_F(StatesTest, LimitMarkers)
{
  struct Case
  {
    double meterScale;
    int param;
    double dB;
    int tag;
    double marker;
  };
  // marker is compared exactly, so Depth computes in float as the markers do. At meter scale 0,
  // MaxAttn -20 dB puts the main marker at 1.0 and the extension at 0.0, -20.1 dB gives 1.005 and
  // 0.005, and -20.2 dB leaves the main marker at 0 with 0.01 on the extension; at scale 1, -30 dB
  // gives extension 2.0; MaxGain 10 dB at scale 0 gives 10/20 = 0.5.
  const Case cases[] = {
    {0.0, kMaxAttn1, -20.0, kCtrlTagMaxAttnMark1, 1.0},
    {0.0, kMaxAttn1, -20.0, kCtrlTagMaxAttnMarkExt1, 0.0},
    {0.0, kMaxAttn1, -20.1, kCtrlTagMaxAttnMark1, Depth(-20.1, 1.0f)},
    {0.0, kMaxAttn1, -20.1, kCtrlTagMaxAttnMarkExt1, Depth(-20.1, 1.0f) - 1.0f},
    {0.0, kMaxAttn1, -20.2, kCtrlTagMaxAttnMark1, 0.0},
    {0.0, kMaxAttn1, -20.2, kCtrlTagMaxAttnMarkExt1, Depth(-20.2, 1.0f) - 1.0f},
    {1.0, kMaxAttn1, -30.0, kCtrlTagMaxAttnMark1, 0.0},
    {1.0, kMaxAttn1, -30.0, kCtrlTagMaxAttnMarkExt1, 2.0},
    {1.0, kMaxGain1, 20.0, kCtrlTagMaxGainMark1, 2.0},
    {0.0, kMaxGain1, 10.0, kCtrlTagMaxGainMark1, 0.5},
    {0.0, kMaxAttn1, 0.0, kCtrlTagMaxAttnMark1, 0.0},
    {0.0, kMaxAttn1, 0.0, kCtrlTagMaxAttnMarkExt1, -1.0},
  };
  for (const Case& c : cases)
  {
    // The scale is set before the limit so each marker is computed under the case's own scale.
    mPlug.HostSet(kMeterScale, c.meterScale);
    mPlug.HostSet(c.param, c.dB);
    EXPECT_EQ(TagValue(c.tag), c.marker) << c.dB << " dB, tag " << c.tag;
  }
  // Depth(-20.1) is 20.1 / 20 = 1.005 and Depth(-20.2) - 1 is 1.01 - 1 = 0.01, checked with a
  // tolerance since both are computed in single precision.
  EXPECT_NEAR(Depth(-20.1, 1.0f), 1.005, 1e-6);
  EXPECT_NEAR(Depth(-20.2, 1.0f) - 1.0f, 0.01, 1e-6);
  // -1 and 2 draw the first and the last of the 80 frames.
  EXPECT_EQ(dynamic_cast<IBitmapBase&>(*Tagged(kCtrlTagMaxAttnMarkExt1)).GetFrame(), 1);
  // The loop's last case left the MaxAttn extension at -1, which draws frame 1; MaxGain 20 dB at
  // scale 1 sets its marker to 2, which draws frame 80.
  mPlug.HostSet(kMeterScale, 1.0);
  mPlug.HostSet(kMaxGain1, 20.0);
  EXPECT_EQ(dynamic_cast<IBitmapBase&>(*Tagged(kCtrlTagMaxGainMark1)).GetFrame(), 80);
}

// Left/Right with independent links: MaxGain2 4 dB gives 4/20 in float, and MaxAttn2 -30 dB at
// scale 0 leaves the main marker at 0 with Depth(-30) - 1 = 0.5 on the extension. Linking MaxGain
// moves mark 2 to set 1's 0.5, and Ave Link moves the MaxAttn markers to set 1's -10 dB: 0.5 and
// -0.5.
TEST_F(StatesTest, SetTwoMarkersFollowSetOneByLinkAndMode)
{
  // Left/Right, independent limits: each set its own; linked or Peak/Ave Link: set 1's.
  mPlug.HostSet(kMeterScale, 0.0);
  mPlug.HostSet(kMode, kModeLeftRight);
  mPlug.HostSet(kMaxGainLink, kIndepent);
  mPlug.HostSet(kMaxAttnLink, kIndepent);
  mPlug.HostSet(kMaxGain1, 10.0);
  mPlug.HostSet(kMaxGain2, 4.0);
  mPlug.HostSet(kMaxAttn1, -10.0);
  mPlug.HostSet(kMaxAttn2, -30.0);
  EXPECT_EQ(TagValue(kCtrlTagMaxGainMark1), 0.5);
  EXPECT_EQ(TagValue(kCtrlTagMaxGainMark2), static_cast<double>(4.0f / 20.0f));
  EXPECT_EQ(TagValue(kCtrlTagMaxAttnMark2), 0.0);
  EXPECT_EQ(TagValue(kCtrlTagMaxAttnMarkExt2), static_cast<double>(Depth(-30.0, 1.0f) - 1.0f));
  mPlug.HostSet(kMaxGainLink, kLinked);
  EXPECT_EQ(TagValue(kCtrlTagMaxGainMark2), 0.5);
  mPlug.HostSet(kMode, kModeAveLink);
  EXPECT_EQ(TagValue(kCtrlTagMaxAttnMark2), static_cast<double>(Depth(-10.0, 1.0f)));
  EXPECT_EQ(TagValue(kCtrlTagMaxAttnMarkExt2), static_cast<double>(Depth(-10.0, 1.0f) - 1.0f));
}

// mMode is set directly, with no host change of Mode, and only MaxGain2 is reported changed; mark
// 2 must still show set 1's 16 dB, 16/20 = 0.8, not set 2's 2 dB.
TEST_F(StatesTest, MonoOutputKeepsPeakLinkForASetTwoChangeAlone)
{
  mPlug.HostSet(kMeterScale, 0.0);
  mPlug.HostSet(kMode, kModeLeftRight);
  mPlug.HostSet(kMaxGainLink, kIndepent);
  mPlug.HostSet(kMaxGain1, 16.0);
  mPlug.HostSet(kMaxGain2, 2.0);
  // The signal path keeps Peak Link for a mono output whatever Mode says.
  mPlug.mMode = kModePeakLink;
  mPlug.OnParamChangeUI(kMaxGain2, kHost);
  EXPECT_EQ(TagValue(kCtrlTagMaxGainMark2), static_cast<double>(16.0f / 20.0f));
}

// Changes made while the window is closed reach no control; reopening must rebuild every state
// from the parameters, here Mid/Side with the links reset to independent, and OCL on.
TEST_F(StatesTest, NothingChangesWhileClosedAndReopeningRestoresTheStates)
{
  mPlug.CloseWindow();
  mPlug.HostSet(kMode, kModeMidSide);
  mPlug.HostSet(kOCL, 1.0);
  mPlug.OnParamChangeUI(kMode, kHost);
  ASSERT_TRUE(mPlug.OpenHeadless());
  ExpectDisabled({false, false, false, false}, false, "reopened in Mid/Side, all independent");
  EXPECT_FALSE(Disabled(kOCLLevel));

  // Before any layout: nothing happens and nothing fails.
  EvenlaneProbe fresh;
  // A probe never opened has no controls: a reset and a change to every parameter index must touch
  // nothing and leave mLayoutDone false.
  fresh.OnParamReset(kReset);
  for (int i = 0; i < kNumParams; ++i)
    fresh.OnParamChangeUI(i, kHost);
  EXPECT_FALSE(fresh.mLayoutDone);
}
