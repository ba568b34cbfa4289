// What the context draws: film-strip frames by value, cropped to one frame, disabled controls at a
// quarter, redraws clipped to what changed, and the draw scale with its limits and the corner.

#include "Controls/ICornerResizerControl.h"
#include "igraphics_test_editor.h"

using namespace igtest;

namespace
{
// What a colour looks like drawn at a quarter over black.
IColor Quarter(const IColor& c) { return IColor(255, c.R / 4, c.G / 4, c.B / 4); }

class DrawTest : public EditorTest
{
protected:
  // A five-frame bar at (10, 10) without parameter, over nothing (black).
  IGraphics& OpenBar()
  {
    // The bar strip holds 5 frames of 100 x 10 points, so the control covers one frame at (10, 10,
    // 110, 20); it has no parameter, so only SetValueFromDelegate moves it.
    return Open([this](IGraphics* g) { mBar = g->AttachControl(new IBitmapControl(10.0f, 10.0f, Load(g, "bar.png", 5))); });
  }
  // Set by the layout while OpenHeadless runs, and valid until TearDown closes the editor.
  IControl* mBar = nullptr;
};
} // namespace

// The frame is 1 + int(0.5 + (frames - 1) * value), confined to 1..frames; for example 0.004 of
// 101 gives 1 + int(0.9) = 1, and 0.005 gives 1 + int(1.0) = 2.
TEST(FrameForValue, FrameRuleWithinOneToN)
{
  struct Case
  {
    double value;
    int frames;
    int frame;
  };
  const Case cases[] = {
    {0.0, 101, 1},   {0.004, 101, 1}, {0.005, 101, 2}, {0.5, 101, 51},  {1.0, 101, 101},
    {-0.25, 80, 1},  {-1.0, 80, 1},   {2.0, 80, 80},   {0.5, 1, 1},     {7.0, 1, 1},
    {-HUGE_VAL, 80, 1}, {HUGE_VAL, 80, 80}, {NAN, 80, 1}, {1e300, 80, 80}, {0.0063291, 80, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FrameForValue(c.value, c.frames), c.frame) << c.value << " of " << c.frames;
}

TEST_F(DrawTest, BitmapShowsTheFrameOfItsValueCroppedToOneFrame)
{
  IGraphics& g = OpenBar();
  struct Case
  {
    double value;
    int frame;
  };
  // 5 frames: frame 1 + int(0.5 + 4 v), within 1..5.
  const Case cases[] = {{0.0, 1}, {0.124, 1}, {0.125, 2}, {0.5, 3}, {1.0, 5}, {-3.0, 1}, {4.0, 5}};
  // With 5 frames the step from frame 1 to 2 sits at value 0.125: 0.124 gives 1 + int(0.996) = 1.
  for (const Case& c : cases)
  {
    // Values outside 0..1 are stored as given, and only the chosen frame is clamped, so -3 shows
    // frame 1 and 4 shows frame 5.
    mBar->SetValueFromDelegate(c.value);
    EXPECT_EQ(static_cast<IBitmapControl*>(mBar)->GetFrame(), c.frame);
    // Corners of the frame and one point beyond: nothing of the next frame shows below it.
    EXPECT_TRUE(ColorNear(FrameColor(c.frame), At(10.0f, 10.0f))) << c.value;
    EXPECT_TRUE(ColorNear(FrameColor(c.frame), At(109.5f, 19.5f))) << c.value;
    // y 20.5 is just below the frame, where frame k + 1 of the strip would show if the source were
    // not cropped.
    EXPECT_TRUE(ColorNear(COLOR_BLACK, At(50.0f, 20.5f))) << c.value;
    EXPECT_TRUE(ColorNear(COLOR_BLACK, At(110.5f, 15.0f))) << c.value;
  }
  // The rect is one frame high (10), not the whole strip (50).
  EXPECT_EQ(g.GetControl(0)->GetRECT(), IRECT(10.0f, 10.0f, 110.0f, 20.0f));
}

// Four 30 x 20 frames side by side make the control one frame wide and one frame high.
TEST_F(DrawTest, HorizontalStripTakesItsFramesSideBySide)
{
  WriteStrip(mDir.File("row.png"), 30, 20, 4, true);
  IControl* pRow = nullptr;
  Open([&](IGraphics* g) { pRow = g->AttachControl(new IBitmapControl(0.0f, 0.0f, g->LoadBitmap(mDir.File("row.png").c_str(), 4, true))); });
  EXPECT_EQ(pRow->GetRECT(), IRECT(0.0f, 0.0f, 30.0f, 20.0f));
  // 2/3 of 4 frames gives 1 + int(0.5 + 3 * 2/3) = 1 + int(2.5) = 3.
  pRow->SetValueFromDelegate(2.0 / 3.0);
  EXPECT_TRUE(ColorNear(FrameColor(3), At(29.5f, 10.0f)));
  // x = 31 is past the frame's right edge at 30, where frame 4 lies in the strip.
  EXPECT_TRUE(ColorNear(COLOR_BLACK, At(31.0f, 10.0f)));
}

TEST_F(DrawTest, DisabledControlDrawsAtAQuarter)
{
  OpenBar();
  mBar->SetValueFromDelegate(0.5);
  mBar->SetDisabled(true);
  // A disabled control is drawn at GRAYED_ALPHA (0.25) over black; Quarter uses integer division,
  // and ColorNear's tolerance of 2 covers the rounding.
  EXPECT_TRUE(ColorNear(Quarter(FrameColor(3)), At(50.0f, 15.0f)));
  mBar->SetDisabled(false);
  EXPECT_TRUE(ColorNear(FrameColor(3), At(50.0f, 15.0f)));
}

TEST_F(DrawTest, RedrawsOnlyWhatChangedAndEverythingAfterAResize)
{
  IControl* pKnob = nullptr;
  IGraphics& g = Open([&](IGraphics* pG) {
    pG->AttachBackground(mDir.File("panel.png").c_str());
    mBar = pG->AttachControl(new IBitmapControl(10.0f, 10.0f, Load(pG, "bar.png", 5)));
    pKnob = pG->AttachControl(new IBKnobControl(150.0f, 100.0f, Load(pG, "knob.png", 11), EditorPlug::kGain));
  });
  // Draw returns the rects it repainted.
  EXPECT_EQ(g.Draw(), std::vector<IRECT>{IRECT(0.0f, 0.0f, 300.0f, 200.0f)}) << "the first frame is whole";
  EXPECT_TRUE(g.Draw().empty()) << "nothing changed";
  mBar->SetValueFromDelegate(1.0);
  EXPECT_EQ(g.Draw(), std::vector<IRECT>{IRECT(10.0f, 10.0f, 110.0f, 20.0f)});
  mBar->SetValueFromDelegate(1.0);
  // Setting an unchanged value marks nothing dirty.
  EXPECT_TRUE(g.Draw().empty()) << "the same value again changes nothing";
  mBar->SetValueFromDelegate(0.0);
  pKnob->SetValueFromDelegate(0.0);
  // Two separate dirty controls come back as two rects, not one union.
  EXPECT_EQ(g.Draw().size(), 2u);
  g.Resize(300, 200, 2.0f);
  // After a resize to scale 2 the whole 600 x 400 area is repainted.
  EXPECT_EQ(g.Draw(), std::vector<IRECT>{IRECT(0.0f, 0.0f, 600.0f, 400.0f)});
}

TEST_F(DrawTest, DoubleResolutionImagesDrawCrispAtScaleTwo)
{
  IGraphics& g = OpenBar();
  g.SetScreenScale(2.0f);
  mBar->SetValueFromDelegate(0.25);
  g.Draw();
  cairo_surface_t* surface = g.GetDrawSurface();
  // 300 x 200 points at screen scale 2 give a 600 x 400 pixel surface.
  EXPECT_EQ(cairo_image_surface_get_width(surface), 600);
  EXPECT_EQ(cairo_image_surface_get_height(surface), 400);
  // Every pixel of the frame, up to its last row and column, is the frame's own colour.
  for (int x : {20, 120, 219})
  {
    for (int y : {20, 30, 39})
      EXPECT_TRUE(ColorNear(FrameColor(2), PixelAt(surface, x, y), 0)) << x << "," << y;
  }
  // Pixel row 40 is the first below the bar.
  EXPECT_TRUE(ColorNear(COLOR_BLACK, PixelAt(surface, 100, 40), 0));
}

TEST_F(DrawTest, ResizeClampsTheScaleToItsLimitsAndRescalesTheCorner)
{
  IGraphics& g = Open([](IGraphics* pG) {
    pG->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_GRAY, COLOR_GRAY, COLOR_GRAY, 17.0f);
    pG->SetScaleConstraints(0.67f, 1.5f);
  });
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(284.0f, 184.0f, 299.0f, 199.0f));
  struct Case
  {
    float requested;
    float scale;
  };
  // 2.0 clamps to the upper limit 1.5, and 0.5 clamps to the lower limit 0.67.
  const Case cases[] = {{2.0f, 1.5f}, {0.5f, 0.67f}, {1.2f, 1.2f}, {1.5f, 1.5f}};
  for (const Case& c : cases)
  {
    g.Resize(300, 200, c.requested);
    EXPECT_EQ(g.GetDrawScale(), c.scale) << c.requested;
  }
  // The last case leaves scale 1.5, so the window is 300 * 1.5 = 450 pixels wide.
  EXPECT_EQ(g.WindowWidth(), 450);
  // In points the corner shrinks to 17 / 1.5, about 11.33, so it keeps its size on screen and
  // stays at the bottom-right of the 300 x 200 area.
  const float size = 17.0f / 1.5f;
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(300.0f - size, 200.0f - size, 300.0f, 200.0f));
}

TEST_F(DrawTest, DraggingTheCornerScalesByTheSmallerRatio)
{
  IGraphics& g = Open([](IGraphics* pG) {
    pG->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_GRAY, COLOR_GRAY, COLOR_GRAY, 20.0f);
    pG->SetScaleConstraints(0.5f, 2.0f);
  });
  const IMouseMod left(true);
  g.OnMouseDown(290.0f, 190.0f, left);
  EXPECT_TRUE(g.GetResizingInProcess());
  // Dragging to 1.3 times the x and 1.2 times the y scales by the smaller ratio, 1.2, so the
  // window keeps its aspect.
  g.OnMouseDrag(290.0f * 1.3f, 190.0f * 1.2f, 0.0f, 0.0f, left);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.2f);
  // Points are pixels / scale: the same pixel position keeps the scale.
  g.OnMouseDrag(290.0f * 1.3f / 1.2f, 190.0f * 1.2f / 1.2f, 1.0f, 0.0f, left);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.2f);
  g.OnMouseUp(0.0f, 0.0f, left);
  EXPECT_FALSE(g.GetResizingInProcess());
  // Width stays 300 points; only the scale changed.
  EXPECT_EQ(g.Width(), 300);
  // A double click on the corner goes back to scale 1.
  const IRECT corner = g.GetCornerResizer()->GetRECT();
  g.OnMouseDblClick(corner.MW(), corner.MH(), left);
  g.OnMouseUp(corner.MW(), corner.MH(), left);
  EXPECT_EQ(g.GetDrawScale(), 1.0f);
}
