// The editor delegate: opening makes a context through the factory, restores the kept size and
// scale, lays it out once and pushes every value; closing keeps size and scale and deletes it all.

#include "igraphics_test_editor.h"

using namespace igtest;

namespace
{
class DelegateTest : public EditorTest
{
protected:
  void SetUp() override
  {
    EditorTest::SetUp();
    mPlug.mLayout = [this](IGraphics* g) {
      g->SetScaleConstraints(0.5f, 2.0f);
      g->AttachControl(new IBKnobControl(0.0f, 0.0f, Load(g, "knob.png", 11), EditorPlug::kGain));
      g->AttachControl(new IBKnobControl(50.0f, 0.0f, Load(g, "knob.png", 11), EditorPlug::kGain));
      g->AttachControl(new IBSwitchControl(100.0f, 0.0f, Load(g, "switch.png", 3), EditorPlug::kSwitch), 7);
    };
  }
};
} // namespace

TEST_F(DelegateTest, OpeningLaysOutOnceThenPushesEveryValue)
{
  mPlug.GetParam(EditorPlug::kGain)->Set(5.0);
  mPlug.mUIChanges.clear();
  ASSERT_TRUE(mPlug.OpenHeadless());
  IGraphics& g = *mPlug.GetUI();
  EXPECT_EQ(mPlug.mLayouts, 1);
  EXPECT_EQ(g.NControls(), 3);
  EXPECT_EQ(g.GetControl(0)->GetValue(), 0.75);
  EXPECT_EQ(g.GetControl(1)->GetValue(), 0.75);
  // One push per parameter in index order, each after the controls exist.
  const std::vector<std::pair<int, int>> expected = {{0, 3}, {1, 3}, {2, 3}};
  EXPECT_EQ(mPlug.mUIChanges, expected);
  EXPECT_EQ(g.GetControlWithTag(7), g.GetControl(2));
  EXPECT_EQ(g.GetControlWithTag(8), nullptr);
}

TEST_F(DelegateTest, ClosingKeepsSizeAndScaleForTheNextOpening)
{
  ASSERT_TRUE(mPlug.OpenHeadless());
  EXPECT_EQ(mPlug.GetUI()->GetDrawScale(), 1.0f);
  mPlug.GetUI()->Resize(300, 200, 1.25f);
  mPlug.CloseWindow();
  EXPECT_EQ(mPlug.GetUI(), nullptr);
  // Pushes while closed reach OnParamChangeUI alone.
  mPlug.mUIChanges.clear();
  mPlug.SendParameterValueFromDelegate(EditorPlug::kGain, 0.25, true);
  EXPECT_EQ(mPlug.mUIChanges, (std::vector<std::pair<int, int>>{{0, -1}}));

  ASSERT_TRUE(mPlug.OpenHeadless());
  EXPECT_EQ(mPlug.mLayouts, 2);
  EXPECT_EQ(mPlug.GetUI()->GetDrawScale(), 1.25f);
  EXPECT_EQ(mPlug.GetUI()->WindowWidth(), 375);
  EXPECT_EQ(mPlug.GetUI()->NControls(), 3);
}

TEST_F(DelegateTest, DelegatePushSetsEveryBoundControlThenTheHook)
{
  ASSERT_TRUE(mPlug.OpenHeadless());
  IGraphics& g = *mPlug.GetUI();
  mPlug.mUIChanges.clear();
  mPlug.SendParameterValueFromDelegate(EditorPlug::kGain, 5.0, false);
  EXPECT_EQ(g.GetControl(0)->GetValue(), 0.75);
  EXPECT_EQ(g.GetControl(1)->GetValue(), 0.75);
  EXPECT_EQ(mPlug.mUIChanges, (std::vector<std::pair<int, int>>{{0, 3}}));
  // Values the delegate sends are stored as given, outside 0..1 too.
  mPlug.SendControlValueFromDelegate(7, -0.5);
  EXPECT_EQ(g.GetControl(2)->GetValue(), -0.5);
}

TEST_F(DelegateTest, NoContextWithoutAFactory)
{
  EditorPlug plug;
  plug.DropGraphicsFactory();
  EXPECT_FALSE(plug.OpenHeadless());
  EXPECT_EQ(plug.OpenWindow(nullptr), nullptr);
  EXPECT_EQ(plug.GetUI(), nullptr);
  plug.CloseWindow();
}
