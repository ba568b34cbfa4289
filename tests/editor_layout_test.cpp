// The editor's graphics context and layout: 41 controls in draw order with their classes,
// rectangles, parameters, frame counts and tags; the corner; the scale limits; a second opening.

#include <typeinfo>

#include "Controls/ICornerResizerControl.h"
#include "editor_test_util.h"
#if defined AAX_API
  #include "IGraphicsWin.h"
#else
  #include "IGraphicsMac.h"
#endif

using namespace edtest;

namespace
{
// One expected control; its type is compared with typeid, so a subclass of the listed class does
// not match.
struct Row
{
  // A reference to the type_info object that typeid returns, which lives for the whole program, so
  // the table can hold it.
  const std::type_info& type;
  IRECT rect;
  int param;
  int frames; // 0: not a bitmap control
  int tag;
};

// A meter bar, 220 by 5 points; each bar rectangle in the table is shared by a mark and a meter.
IRECT Bar(float x, float y) { return IRECT(x, y, x + 220.0f, y + 5.0f); }
// A large knob, 53 points square.
IRECT Knob(float x, float y) { return IRECT(x, y, x + 53.0f, y + 53.0f); }
// A small knob, 47 wide by 34 high.
IRECT SmallKnob(float x, float y) { return IRECT(x, y, x + 47.0f, y + 34.0f); }
IRECT Square(float x, float y, float size) { return IRECT(x, y, x + size, y + size); }
// A link switch, 32 by 15 points.
IRECT Link(float x, float y) { return IRECT(x, y, x + 32.0f, y + 15.0f); }

// Row i is the i-th attached control, so the table also gives the drawing order: the background
// first, the marks before the meters that share their bars, and the two radio groups last.
const Row kRows[] = {
  {typeid(IBitmapControl), IRECT(0.0f, 0.0f, 972.0f, 223.0f), kNoParameter, 1, kNoTag},
  {typeid(IBitmapControl), Bar(645.0f, 171.0f), kNoParameter, 80, kCtrlTagMaxGainMark1},
  {typeid(IBitmapControl), Bar(645.0f, 200.0f), kNoParameter, 80, kCtrlTagMaxGainMark2},
  {typeid(IBitmapControl), Bar(645.0f, 171.0f), kNoParameter, 80, kCtrlTagGainMeter1},
  {typeid(IBitmapControl), Bar(645.0f, 200.0f), kNoParameter, 80, kCtrlTagGainMeter2},
  {typeid(IBitmapControl), Bar(205.0f, 171.0f), kNoParameter, 80, kCtrlTagMaxAttnMarkExt1},
  {typeid(IBitmapControl), Bar(205.0f, 200.0f), kNoParameter, 80, kCtrlTagMaxAttnMarkExt2},
  {typeid(IBitmapControl), Bar(425.0f, 171.0f), kNoParameter, 80, kCtrlTagMaxAttnMark1},
  {typeid(IBitmapControl), Bar(425.0f, 200.0f), kNoParameter, 80, kCtrlTagMaxAttnMark2},
  {typeid(IBitmapControl), Bar(205.0f, 171.0f), kNoParameter, 80, kCtrlTagAttnMeterExt1},
  {typeid(IBitmapControl), Bar(205.0f, 200.0f), kNoParameter, 80, kCtrlTagAttnMeterExt2},
  {typeid(IBitmapControl), Bar(425.0f, 171.0f), kNoParameter, 80, kCtrlTagAttnMeter1},
  {typeid(IBitmapControl), Bar(425.0f, 200.0f), kNoParameter, 80, kCtrlTagAttnMeter2},
  {typeid(IBitmapControl), IRECT(425.0f, 175.5f, 645.0f, 180.5f), kNoParameter, 80, kCtrlTagClipMeterL},
  {typeid(IBitmapControl), IRECT(425.0f, 195.5f, 645.0f, 200.5f), kNoParameter, 80, kCtrlTagClipMeterR},
  {typeid(IBitmapControl), IRECT(196.0f, 182.0f, 871.0f, 194.0f), kNoParameter, 1, kCtrlTagScaleOverlay},
  {typeid(IKnobControl), Knob(11.0f, 44.0f), kInputTrim, 101, kNoTag},
  {typeid(IKnobControl), Knob(904.0f, 39.0f), kOutputTrim, 101, kNoTag},
  {typeid(IKnobControlRatio), Knob(312.0f, 24.0f), kRatio1, 101, kNoTag},
  {typeid(IKnobControlRatio), Knob(613.0f, 24.0f), kRatio2, 101, kNoTag},
  {typeid(IKnobControl), Knob(384.0f, 24.0f), kMaxGain1, 101, kNoTag},
  {typeid(IKnobControl), Knob(685.0f, 24.0f), kMaxGain2, 101, kNoTag},
  {typeid(IKnobControl), Knob(456.0f, 24.0f), kMaxAttn1, 101, kNoTag},
  {typeid(IKnobControl), Knob(757.0f, 24.0f), kMaxAttn2, 101, kNoTag},
  {typeid(IKnobControl), Knob(240.0f, 24.0f), kThresh1, 101, kNoTag},
  {typeid(IKnobControl), Knob(541.0f, 24.0f), kThresh2, 101, kNoTag},
  {typeid(IBSwitchControl), Square(74.0f, 59.0f, 16.0f), kSidechain, 2, kNoTag},
  {typeid(IBSwitchControl), Square(109.0f, 59.0f, 16.0f), kSCMon, 2, kNoTag},
  {typeid(IBSwitchControl), Square(929.0f, 185.0f, 16.0f), kMeterScale, 2, kNoTag},
  {typeid(IBSwitchControl), Square(880.0f, 113.0f, 16.0f), kOCL, 2, kNoTag},
  {typeid(IBSwitchControl), Link(552.0f, 111.0f), kThreshLink, 2, kNoTag},
  {typeid(IBSwitchControl), Link(624.0f, 111.0f), kRatioLink, 2, kNoTag},
  {typeid(IBSwitchControl), Link(696.0f, 111.0f), kMaxGainLink, 2, kNoTag},
  {typeid(IBSwitchControl), Link(768.0f, 111.0f), kMaxAttnLink, 2, kNoTag},
  {typeid(IKnobControl), Knob(838.0f, 39.0f), kOutputMix, 101, kNoTag},
  {typeid(IKnobControl), SmallKnob(138.0f, 54.0f), kSCHPF, 100, kNoTag},
  {typeid(IKnobControl2), SmallKnob(181.0f, 54.0f), kAve2Rel, 100, kNoTag},
  {typeid(IKnobControl), SmallKnob(833.0f, 110.0f), kOCLLevel, 100, kNoTag},
  {typeid(IBSwitchControl), Square(920.0f, 113.0f, 20.0f), kPlugBypass, 2, kNoTag},
  {typeid(IVRadioButtonControl), IRECT(198.0f, 112.0f, 520.0f, 128.0f), kMode, 0, kNoTag},
  {typeid(IVRadioButtonControl2), IRECT(152.0f, 34.0f, 222.0f, 50.0f), kDetector, 0, kNoTag},
};

class LayoutTest : public EditorFixture
{
protected:
  void ExpectLayout()
  {
    IGraphics& g = UI();
    // ASSERT returns from ExpectLayout if the count differs, so the loop never reads past the
    // table or past the controls.
    ASSERT_EQ(g.NControls(), 41);
    for (int i = 0; i < 41; ++i)
    {
      const Row& row = kRows[i];
      IControl& control = *g.GetControl(i);
      // typeid on a reference to a polymorphic class gives the control's dynamic type.
      EXPECT_EQ(typeid(control), row.type) << "control " << i;
      EXPECT_EQ(control.GetRECT(), row.rect) << "control " << i;
      EXPECT_EQ(control.GetParamIdx(), row.param) << "control " << i;
      EXPECT_EQ(control.GetTag(), row.tag) << "control " << i;
      // Rows with 0 frames, the radio groups, have no bitmap to check.
      if (row.frames > 0)
      {
        // This reference dynamic_cast throws std::bad_cast if the control holds no bitmap.
        const IBitmap& bitmap = dynamic_cast<IBitmapBase&>(control).GetBitmap();
        EXPECT_TRUE(bitmap.IsValid()) << "control " << i;
        EXPECT_EQ(bitmap.N(), row.frames) << "control " << i;
      }
      if (row.tag != kNoTag)
      {
        // Each tag must lead back to this very control, so a second control carrying the same tag
        // fails the check for one of them.
        EXPECT_EQ(g.GetControlWithTag(row.tag), &control) << "tag " << row.tag;
      }
    }
    // No control may carry any tag from 15 to 99, so a stray tag in that range fails here.
    for (int tag = 15; tag < 100; ++tag)
      EXPECT_EQ(g.GetControlWithTag(tag), nullptr);
  }
};
} // namespace

TEST_F(LayoutTest, FortyOneControlsInTheTablesOrder)
{
  ExpectLayout();
  // The plug records that its layout has been built.
  EXPECT_TRUE(mPlug.mLayoutDone);
}

TEST_F(LayoutTest, ContextAndCornerAsCreated)
{
  IGraphics& g = UI();
  // The editor is 972 by 223 points, the size of the background bitmap in the first row.
  EXPECT_EQ(g.Width(), 972);
  EXPECT_EQ(g.Height(), 223);
  EXPECT_EQ(g.FPS(), 60);
  EXPECT_EQ(g.GetDrawScale(), 1.0f);
  EXPECT_EQ(g.GetMinScale(), 0.67f);
  EXPECT_EQ(g.GetMaxScale(), 1.5f);
  EXPECT_TRUE(g.MouseOverEnabled());
  EXPECT_FALSE(g.GetLayoutOnResize());
  ASSERT_NE(g.GetCornerResizer(), nullptr);
  EXPECT_EQ(g.GetCornerResizer()->GetSize(), 17.0f);
  // The corner ends at 971, 222, one point inside the editor, and is 15 points square even though
  // its size is given as 17.
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(956.0f, 207.0f, 971.0f, 222.0f));
#if defined AAX_API
  const auto* pWin = dynamic_cast<const IGraphicsWin*>(&g);
  ASSERT_NE(pWin, nullptr);
  EXPECT_EQ(pWin->GetWinModuleHandle(), gHINSTANCE);
  EXPECT_NE(gHINSTANCE, nullptr) << "the loader handed the program's handle to DllMain";
#else
  const auto* pMac = dynamic_cast<const IGraphicsMac*>(&g);
  ASSERT_NE(pMac, nullptr);
  EXPECT_STREQ(pMac->GetBundleID(), "com.Quillfern.vst3.Evenlane");
  EXPECT_STREQ(pMac->GetSharedResourcesSubPath(), "Evenlane");
#endif
}

TEST_F(LayoutTest, DrawScaleIsClampedToItsLimits)
{
  struct Case
  {
    float requested;
    float scale;
  };
  // A request of 2.0 is cut to the maximum of 1.5, 0.5 is raised to the minimum of 0.67, and 1.2
  // lies between them and stays.
  const Case cases[] = {{2.0f, 1.5f}, {0.5f, 0.67f}, {1.2f, 1.2f}};
  for (const Case& c : cases)
  {
    UI().Resize(972, 223, c.requested);
    EXPECT_EQ(UI().GetDrawScale(), c.scale) << c.requested;
    // The width stays at 972 points whatever the scale.
    EXPECT_EQ(UI().Width(), 972);
  }
}

TEST_F(LayoutTest, SecondOpeningBuildsTheSameEditorAtTheKeptScale)
{
  UI().Resize(972, 223, 1.2f);
  // Closing drops the graphics context but keeps mLayoutDone set, and ExpectLayout afterwards
  // shows that the reopened editor still holds all 41 controls.
  mPlug.CloseWindow();
  EXPECT_EQ(mPlug.GetUI(), nullptr);
  EXPECT_TRUE(mPlug.mLayoutDone);
  ASSERT_TRUE(mPlug.OpenHeadless());
  // The reopened editor keeps the scale of 1.2 set before closing.
  EXPECT_EQ(UI().GetDrawScale(), 1.2f);
  ExpectLayout();
}

TEST_F(LayoutTest, RadioGroupsShowTheirOwnOptionTexts)
{
  // Control 39 is the Mode group and control 40 the Detector group, following the table.
  const auto& mode = dynamic_cast<IVTabSwitchControl&>(*UI().GetControl(39));
  const char* modeTexts[] = {"Peak Link", "Ave Link", "Left/Right", "Mid/Side"};
  ASSERT_EQ(mode.NOptions(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_STREQ(mode.GetOptionText(i), modeTexts[i]);
  const auto& detector = dynamic_cast<IVTabSwitchControl&>(*UI().GetControl(40));
  ASSERT_EQ(detector.NOptions(), 2);
  EXPECT_STREQ(detector.GetOptionText(0), "Ave");
  EXPECT_STREQ(detector.GetOptionText(1), "RMS");
  // The Mode group leaves 21 points of button area before each text, and the Detector group only
  // 0.5.
  EXPECT_EQ(dynamic_cast<IVRadioButtonControl&>(*UI().GetControl(39)).GetButtonAreaWidth(), 21.0f);
  EXPECT_EQ(dynamic_cast<IVRadioButtonControl&>(*UI().GetControl(40)).GetButtonAreaWidth(), 0.5f);
}

TEST_F(LayoutTest, TextStylesAndTheSharedRadioStyle)
{
  struct Case
  {
    int param;
    IColor color;
  };
  // Every knob shares the font, size and alignment, but the text colour depends on the knob, as
  // these four cases show.
  const Case cases[] = {{kInputTrim, COLOR_RED}, {kMaxGain1, IColor(255, 90, 90, 255)},
                        {kThresh2, IColor(220, 255, 255, 0)}, {kAve2Rel, COLOR_RED}};
  for (const Case& c : cases)
  {
    const IText& text = Bound(c.param)->GetText();
    EXPECT_STREQ(text.mFont, "Poppins-Medium");
    EXPECT_EQ(text.mSize, 17.0f);
    EXPECT_EQ(text.mFGColor, c.color) << c.param;
    EXPECT_EQ(text.mAlign, EAlign::Center);
    EXPECT_EQ(text.mVAlign, EVAlign::Bottom);
    EXPECT_EQ(text.mTEBGColor, COLOR_WHITE);
    EXPECT_EQ(text.mTEFGColor, COLOR_BLACK);
  }
  // The two radio groups are checked against one shared style.
  for (int i : {39, 40})
  {
    const IVStyle& style = dynamic_cast<IVectorBase&>(*UI().GetControl(i)).GetStyle();
    EXPECT_FALSE(style.showLabel);
    EXPECT_TRUE(style.hideCursor && style.showValue && style.drawFrame && style.drawShadows);
    EXPECT_FALSE(style.emboss);
    EXPECT_EQ(style.shadowOffset, 3.0f);
    // The expected colours follow the style's colour indices, from the first up to kNumVColors.
    const IColor colors[] = {COLOR_TRANSPARENT, COLOR_GRAY,  COLOR_WHITE, COLOR_GRAY, IColor(10, 0, 0, 0),
                             COLOR_TRANSPARENT, COLOR_GRAY, COLOR_GREEN, COLOR_BLUE};
    for (int c = 0; c < kNumVColors; ++c)
      EXPECT_EQ(style.colorSpec.mColors[c], colors[c]) << "colour " << c;
    EXPECT_EQ(style.labelText.mSize, 30.0f);
    EXPECT_EQ(style.valueText.mSize, 18.0f);
    EXPECT_EQ(style.valueText.mAlign, EAlign::Near);
    EXPECT_EQ(style.valueText.mVAlign, EVAlign::Middle);
    EXPECT_STREQ(style.valueText.mFont, "Poppins-Medium");
  }
}

TEST_F(LayoutTest, LaterKnobLiesOnTopWhereTheSmallKnobsOverlap)
{
  // SC HPF spans 138 to 185 and Ave2 Rel 181 to 228.
  EXPECT_EQ(UI().GetMouseControl(183.0f, 70.0f), Bound(kAve2Rel));
  // SC HPF and Ave2 Rel overlap from 181 to 185; at 183 the later-attached Ave2 Rel is found,
  // while 150 lies only in SC HPF.
  EXPECT_EQ(UI().GetMouseControl(150.0f, 70.0f), Bound(kSCHPF));
}
