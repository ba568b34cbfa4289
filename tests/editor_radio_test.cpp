// The text-only radio group: the selected option in the pressed colour, the others in X1, chosen
// by the value rounded half up; a missing option skipped; the control's blend when disabled.

#include "editor_test_util.h"

using namespace edtest;

namespace
{
IVStyle RadioStyle()
{
  IVStyle style = DEFAULT_STYLE;
  style.showLabel = false;
  style.colorSpec.mColors[kPR] = COLOR_WHITE;
  style.colorSpec.mColors[kX1] = COLOR_GRAY;
  style.valueText = IText(18.0f, COLOR_BLACK, "Poppins-Medium", EAlign::Near, EVAlign::Middle, 0.0f, COLOR_WHITE, COLOR_BLACK);
  return style;
}

class RadioTest : public igtest::EditorTest
{
protected:
  // A group of two options on Switch over black, drawn at two pixels per point.
  IControl* OpenRadio(const std::initializer_list<const char*>& options, int paramIdx = igtest::EditorPlug::kSwitch)
  {
    IControl* pRadio = nullptr;
    Open([&](IGraphics* g) {
      g->LoadFont("Poppins-Medium", EVENLANE_RESOURCE_DIR "/Poppins-Medium.ttf");
      pRadio = g->AttachControl(new IVRadioButtonControl2(IRECT(0.0f, 0.0f, 200.0f, 30.0f), paramIdx, options, "",
                                                          RadioStyle(), EVShape::Rectangle, EDirection::Horizontal, 10.0f));
    });
    mPlug.GetUI()->SetScreenScale(2.0f);
    return pRadio;
  }
  // The brightest channel of option i's half of the group.
  int Brightest(int i)
  {
    IGraphics& g = *mPlug.GetUI();
    g.Draw();
    int bright = 0;
    for (int y = 0; y < 60; ++y)
    {
      for (int x = 200 * i; x < 200 * (i + 1); ++x)
      {
        const IColor c = igtest::PixelAt(g.GetDrawSurface(), x, y);
        bright = std::max({bright, c.R, c.G, c.B});
      }
    }
    return bright;
  }
};
} // namespace

TEST_F(RadioTest, SelectedOptionInThePressedColourOthersInX1)
{
  IControl* pRadio = OpenRadio({"Ave", "RMS"});
  struct Case
  {
    double value;
    int selected;
  };
  const Case cases[] = {{0.0, 0}, {1.0, 1}, {0.5, 1}, {0.49, 0}};
  for (const Case& c : cases)
  {
    pRadio->SetValueFromDelegate(c.value);
    EXPECT_GE(Brightest(c.selected), 250) << c.value;
    const int other = Brightest(1 - c.selected);
    EXPECT_GE(other, 120) << c.value;
    EXPECT_LE(other, 128) << c.value;
  }
  // The texts start half a point into each option.
  EXPECT_EQ(static_cast<IVRadioButtonControl*>(pRadio)->GetButtonAreaWidth(), 0.5f);
  EXPECT_EQ(pRadio->GetText().mAlign, EAlign::Near);
  EXPECT_EQ(pRadio->GetText().mVAlign, EVAlign::Middle);
}

TEST_F(RadioTest, HoverChangesNothingVisible)
{
  IControl* pRadio = OpenRadio({"Ave", "RMS"});
  mPlug.GetUI()->EnableMouseOver(true);
  pRadio->SetValueFromDelegate(0.0);
  const int before = Brightest(1);
  mPlug.GetUI()->OnMouseOver(150.0f, 15.0f, IMouseMod());
  EXPECT_EQ(Brightest(1), before);
  EXPECT_GE(Brightest(0), 250);
}

TEST_F(RadioTest, MissingOptionIsSkipped)
{
  IControl* pRadio = OpenRadio({"Ave", nullptr});
  pRadio->SetValueFromDelegate(1.0);
  EXPECT_EQ(Brightest(1), 0);
  EXPECT_GE(Brightest(0), 120);
}

TEST_F(RadioTest, DisabledGroupDrawsItsTextsAtAQuarter)
{
  IControl* pRadio = OpenRadio({"Ave", "RMS"});
  pRadio->SetValueFromDelegate(0.0);
  pRadio->SetDisabled(true);
  EXPECT_NEAR(Brightest(0), 64, 2);
  EXPECT_NEAR(Brightest(1), 32, 2);
}

TEST_F(RadioTest, GroupWithoutOptionsDrawsNothing)
{
  OpenRadio({}, kNoParameter);
  EXPECT_EQ(Brightest(0), 0);
  EXPECT_EQ(Brightest(1), 0);
}
