// Mouse dispatch and the framework's controls: hit testing, capture, knob drag and wheel, bitmap
// switches, tab and radio groups, disabling and hovering.

#include "Controls/ICornerResizerControl.h"
#include "igraphics_test_editor.h"

using namespace igtest;

namespace
{
const IMouseMod kLeft(true);
const IMouseMod kLeftShift(true, false, true);

// Without a label, the tab and radio groups use their whole rects for buttons, which the expected
// button rect and click points below assume.
IVStyle NoLabelStyle()
{
  IVStyle style = DEFAULT_STYLE;
  style.showLabel = false;
  return style;
}

class ControlsTest : public EditorTest
{
protected:
  // Background, a knob on Gain at (50, 50), a switch on Switch over its lower-right corner,
  // and the resize corner.
  IGraphics& OpenKnobAndSwitch()
  {
    // The background is attached first and is control 0. The knob at (50, 50) and the switch at
    // (80, 80) come later, so the switch lies over the knob where they overlap, as around (85,
    // 85).
    return Open([this](IGraphics* g) {
      g->AttachBackground(mDir.File("panel.png").c_str());
      g->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_GRAY, COLOR_GRAY, COLOR_GRAY, 17.0f);
      mKnob = g->AttachControl(new IBKnobControl(50.0f, 50.0f, Load(g, "knob.png", 11), EditorPlug::kGain));
      mSwitch = g->AttachControl(new IBSwitchControl(80.0f, 80.0f, Load(g, "switch.png", 3), EditorPlug::kSwitch));
    });
  }
  // A press and release at one point, for tests that only look at the result.
  void Click(float x, float y, const IMouseMod& mod = kLeft)
  {
    mPlug.GetUI()->OnMouseDown(x, y, mod);
    mPlug.GetUI()->OnMouseUp(x, y, mod);
  }
  // Presses at (x, y) and drags by dY points in steps of 10.
  void DragVertically(float x, float y, float dY, const IMouseMod& mod)
  {
    IGraphics& g = *mPlug.GetUI();
    g.OnMouseDown(x, y, mod);
    // Each drag event moves 10 points and reports that as its delta. The loop runs while the
    // distance moved is short of |dY|, so -80 sends eight events, and a dY that is not a multiple
    // of 10 is overshot: 45 moves by 50.
    const float step = dY < 0.0f ? -10.0f : 10.0f;
    for (float moved = 0.0f; std::fabs(moved) < std::fabs(dY); moved += step)
      g.OnMouseDrag(x, y + moved + step, 0.0f, step, mod);
    g.OnMouseUp(x, y + dY, mod);
  }

  IControl* mKnob = nullptr;
  IControl* mSwitch = nullptr;
};
} // namespace

TEST_F(ControlsTest, TopmostVisibleEnabledControlTakesTheClickCornerFirst)
{
  IGraphics& g = OpenKnobAndSwitch();
  // The switch lies over the knob where they overlap.
  g.OnMouseDown(85.0f, 85.0f, kLeft);
  EXPECT_EQ(g.GetCapturedControl(), mSwitch);
  g.OnMouseUp(85.0f, 85.0f, kLeft);
  EXPECT_EQ(g.GetCapturedControl(), nullptr);

  mSwitch->Hide(true);
  // A hidden switch is skipped, so the knob beneath it takes the press.
  g.OnMouseDown(85.0f, 85.0f, kLeft);
  EXPECT_EQ(g.GetCapturedControl(), mKnob);
  g.OnMouseUp(85.0f, 85.0f, kLeft);

  mKnob->SetDisabled(true);
  g.OnMouseDown(85.0f, 85.0f, kLeft);
  EXPECT_EQ(g.GetCapturedControl(), g.GetControl(0)) << "the background, under the disabled knob";
  g.OnMouseUp(85.0f, 85.0f, kLeft);

  // A press in the resize corner is captured by the corner resizer rather than by the background
  // beneath it.
  g.OnMouseDown(295.0f, 195.0f, kLeft);
  EXPECT_EQ(g.GetCapturedControl(), g.GetCornerResizer());
  g.OnMouseUp(295.0f, 195.0f, kLeft);
}

TEST_F(ControlsTest, LaterControlsDrawOverEarlierOnes)
{
  OpenKnobAndSwitch();
  // At value 1.0 the knob shows frame 11 of its 11.
  mKnob->SetValueFromDelegate(1.0);
  EXPECT_TRUE(ColorNear(FrameColor(11), At(60.0f, 60.0f)));
  EXPECT_TRUE(ColorNear(FrameColor(1), At(85.0f, 85.0f))) << "the switch's first frame over the knob";
  mSwitch->Hide(true);
  // With the switch hidden, the knob's frame shows through at the overlap.
  EXPECT_TRUE(ColorNear(FrameColor(11), At(85.0f, 85.0f)));
}

TEST_F(ControlsTest, KnobDragOfFourHeightsSweepsTheRangeTenTimesFinerWithShiftOrControl)
{
  OpenKnobAndSwitch();
  struct Case
  {
    IMouseMod mod;
    float dY;
    double expected;
  };
  // A knob height is 40 points, so 160 points spans the range. From 0.5, 80 up gives 1.0, 160 up
  // would give 1.5 and is clipped, and 40 down gives 0.25. Shift or Control divides the move by
  // ten, giving 0.55 and 0.475.
  const Case cases[] = {
    {kLeft, -80.0f, 1.0},                      // two heights up from the middle: the top
    {kLeft, -160.0f, 1.0},                     // clipped
    {kLeft, 40.0f, 0.25},                      // one height down: a quarter of the range
    {kLeftShift, -80.0f, 0.55},                // fine
    {IMouseMod(true, false, false, true), 40.0f, 0.475}, // fine with Control
  };
  for (const Case& c : cases)
  {
    // Each case starts from the middle so that the cases stay independent.
    mKnob->SetValueFromDelegate(0.5);
    DragVertically(70.0f, 70.0f, c.dY, c.mod);
    EXPECT_NEAR(mKnob->GetValue(), c.expected, 1e-12) << "dY " << c.dY;
    EXPECT_NEAR(mPlug.GetParam(EditorPlug::kGain)->GetNormalized(), c.expected, 1e-12);
  }
}

TEST_F(ControlsTest, DragIsOneHostGestureAndHoldsOffTheDelegate)
{
  IGraphics& g = OpenKnobAndSwitch();
  mPlug.mGestures.clear();
  g.OnMouseDown(70.0f, 70.0f, kLeft);
  g.OnMouseDrag(70.0f, 60.0f, 0.0f, -10.0f, kLeft);
  const double dragged = mKnob->GetValue();
  // Automation while the user holds the knob does not move it.
  mPlug.SendParameterValueFromDelegate(EditorPlug::kGain, 0.1, true);
  EXPECT_EQ(mKnob->GetValue(), dragged);
  g.OnMouseUp(70.0f, 60.0f, kLeft);
  // Once the knob is released, the same delegate value does reach it.
  mPlug.SendParameterValueFromDelegate(EditorPlug::kGain, 0.1, true);
  EXPECT_EQ(mKnob->GetValue(), 0.1);

  // A press, one drag step and a release make exactly one begin and one end on Gain, not one of
  // each per event.
  ASSERT_EQ(mPlug.mGestures.size(), 2u);
  EXPECT_TRUE(mPlug.mGestures[0].begin);
  EXPECT_FALSE(mPlug.mGestures[1].begin);
  EXPECT_EQ(mPlug.mGestures[0].paramIdx, EditorPlug::kGain);
}

TEST_F(ControlsTest, WheelMovesContinuousByHundredthsAndSteppedByOneStep)
{
  IControl* pChoiceKnob = nullptr;
  IGraphics& g = Open([&](IGraphics* pG) {
    mKnob = pG->AttachControl(new IBKnobControl(0.0f, 0.0f, Load(pG, "knob.png", 11), EditorPlug::kGain));
    pChoiceKnob = pG->AttachControl(new IBKnobControl(100.0f, 0.0f, Load(pG, "knob.png", 11), EditorPlug::kChoice));
  });
  // Continuous parameters move 0.01 per wheel unit, and 0.001 with the modifier kLeftShift also
  // sets: 0.5 + 0.01 = 0.51, then 0.51 - 2 * 0.001 = 0.508.
  g.OnMouseWheel(20.0f, 20.0f, IMouseMod(), 1.0f);
  EXPECT_NEAR(mKnob->GetValue(), 0.51, 1e-12);
  g.OnMouseWheel(20.0f, 20.0f, IMouseMod(false, false, true), -2.0f);
  EXPECT_NEAR(mKnob->GetValue(), 0.508, 1e-12);
  // The choice knob moves one step per wheel unit, from index 0 to 1, which is normalized 0.5, so
  // the choice has three values.
  g.OnMouseWheel(120.0f, 20.0f, IMouseMod(), 1.0f);
  EXPECT_EQ(pChoiceKnob->GetValue(), 0.5);
  EXPECT_EQ(mPlug.GetParam(EditorPlug::kChoice)->Value(), 1.0);
  g.OnMouseWheel(120.0f, 20.0f, IMouseMod(), 0.0f);
  EXPECT_EQ(pChoiceKnob->GetValue(), 0.5);
}

TEST_F(ControlsTest, BitmapSwitchStepsByItsFrameCountAndWraps)
{
  IControl* pFree = nullptr;
  IGraphics& g = Open([&](IGraphics* pG) {
    pFree = pG->AttachControl(new IBSwitchControl(0.0f, 0.0f, Load(pG, "switch.png", 3)));
    mSwitch = pG->AttachControl(new IBSwitchControl(50.0f, 0.0f, Load(pG, "switch.png", 3), EditorPlug::kSwitch));
  });
  // Three frames give steps of 1 / (3 - 1) = 0.5, and a click past 1.0 wraps back to 0.
  const double expected[] = {0.5, 1.0, 0.0, 0.5};
  for (double value : expected)
  {
    // The first switch is bound to no parameter, so only its own value changes.
    Click(10.0f, 10.0f);
    EXPECT_EQ(pFree->GetValue(), value);
  }
  // Bound to a two-state parameter, the half step reaches the parameter snapped.
  Click(60.0f, 10.0f);
  EXPECT_EQ(mSwitch->GetValue(), 0.5);
  EXPECT_EQ(mPlug.GetParam(EditorPlug::kSwitch)->Value(), 1.0);
  // A double click is a click.
  g.OnMouseDblClick(60.0f, 10.0f, kLeft);
  g.OnMouseUp(60.0f, 10.0f, kLeft);
  EXPECT_EQ(mSwitch->GetValue(), 1.0);
}

TEST_F(ControlsTest, TabAndRadioGroupsSelectOverTheWholeSlice)
{
  IVTabSwitchControl* pTabs = nullptr;
  IVRadioButtonControl* pRadio = nullptr;
  IGraphics& g = Open([&](IGraphics* pG) {
    pTabs = static_cast<IVTabSwitchControl*>(pG->AttachControl(
      new IVTabSwitchControl(IRECT(0.0f, 0.0f, 300.0f, 30.0f), EditorPlug::kChoice, {"a", "b", "c"}, "", NoLabelStyle())));
    pRadio = static_cast<IVRadioButtonControl*>(pG->AttachControl(new IVRadioButtonControl(
      IRECT(0.0f, 50.0f, 300.0f, 70.0f), EditorPlug::kChoice, {"a", "b", "c"}, "", NoLabelStyle(),
      EVShape::Rectangle, EDirection::Horizontal, 10.0f)));
  });
  // Three tabs share 300 points, 100 each, so the third spans 200 to 300 at the full height.
  EXPECT_EQ(pTabs->GetButtonRect(2), IRECT(200.0f, 0.0f, 300.0f, 30.0f));
  // A click at the far corner of the third tab selects index 2, which is normalized 1.0 on a
  // three-value choice.
  Click(299.0f, 29.0f);
  EXPECT_EQ(pTabs->GetValue(), 1.0);
  EXPECT_EQ(mPlug.GetParam(EditorPlug::kChoice)->Value(), 2.0);
  EXPECT_EQ(pRadio->GetValue(), 1.0) << "the peer bound to the same parameter follows";
  // The radio's text part responds as well as its button area.
  Click(190.0f, 60.0f);
  EXPECT_EQ(pRadio->GetValue(), 0.5);
  EXPECT_EQ(pRadio->GetSelectedIdx(), 1);
  EXPECT_EQ(pRadio->GetButtonAreaWidth(), 15.0f);
  // y = 40 lies between the tabs (0 to 30) and the radios (50 to 70).
  g.OnMouseDown(150.0f, 40.0f, kLeft);
  EXPECT_EQ(g.GetCapturedControl(), nullptr) << "between the groups nothing is hit";
  g.OnMouseUp(150.0f, 40.0f, kLeft);
}

TEST_F(ControlsTest, DisableControlReachesEveryControlBoundToTheParameter)
{
  IControl* pSecond = nullptr;
  IGraphics& g = Open([&](IGraphics* pG) {
    mKnob = pG->AttachControl(new IBKnobControl(0.0f, 0.0f, Load(pG, "knob.png", 11), EditorPlug::kGain));
    pSecond = pG->AttachControl(new IBKnobControl(100.0f, 0.0f, Load(pG, "knob.png", 11), EditorPlug::kGain));
    mSwitch = pG->AttachControl(new IBSwitchControl(200.0f, 0.0f, Load(pG, "switch.png", 3), EditorPlug::kSwitch));
  });
  // DisableControl acts by parameter: both knobs on Gain are disabled and drawn at a blend weight
  // of 0.25, while the switch on another parameter is untouched, and enabling restores 1.0.
  g.DisableControl(EditorPlug::kGain, true);
  for (IControl* pControl : {mKnob, pSecond})
  {
    EXPECT_TRUE(pControl->IsDisabled());
    EXPECT_EQ(pControl->GetBlend().mWeight, 0.25f);
  }
  EXPECT_FALSE(mSwitch->IsDisabled());
  g.DisableControl(EditorPlug::kGain, false);
  EXPECT_FALSE(pSecond->IsDisabled());
  EXPECT_EQ(pSecond->GetBlend().mWeight, 1.0f);
  g.HideControl(EditorPlug::kGain, true);
  EXPECT_TRUE(mKnob->IsHidden() && pSecond->IsHidden());
}

TEST_F(ControlsTest, MouseOverReachesControlsOnlyWhileSwitchedOn)
{
  IGraphics& g = OpenKnobAndSwitch();
  // Mouse-over is off at first, so hovering the knob does not mark it.
  g.OnMouseOver(60.0f, 60.0f, IMouseMod());
  EXPECT_FALSE(mKnob->GetMouseIsOver());
  g.EnableMouseOver(true);
  g.OnMouseOver(60.0f, 60.0f, IMouseMod());
  EXPECT_TRUE(mKnob->GetMouseIsOver());
  // Moving to a point off the knob clears its hover state, and so does the mouse leaving the UI.
  g.OnMouseOver(200.0f, 20.0f, IMouseMod());
  EXPECT_FALSE(mKnob->GetMouseIsOver());
  g.OnMouseOver(60.0f, 60.0f, IMouseMod());
  g.OnMouseOut();
  EXPECT_FALSE(mKnob->GetMouseIsOver());
}
