// The editor's knobs: the frame of their value, their value texts (the ratio table exactly),
// Alt-click to the default, double click to the value entry, no hover redraw, and how a disabled
// knob looks.

#include "Controls/ITextEntryControl.h"
#include "editor_test_util.h"

using namespace edtest;
using igtest::ColorNear;
using igtest::FrameColor;
using igtest::PixelAt;

namespace
{
// Red value text of 17 points in Poppins-Medium, centred and bottom aligned; MaxRed looks for this
// red to tell whether a text was drawn, and the last two colours are the value entry's background
// and foreground.
const IText kRedText(17.0f, COLOR_RED, "Poppins-Medium", EAlign::Center, EVAlign::Bottom, 0.0f, COLOR_WHITE, COLOR_BLACK);

// A knob that prints nothing.
class SilentKnob : public IValueKnobBase
{
public:
  using IValueKnobBase::IValueKnobBase;
  // An empty text leaves only the strip's frame at the sampled points, so the pixel tests see
  // nothing but the frame colour.
  void GetValueText(WDL_String& str) const override { str.Set(""); }
};

// The brightest red of the pixels in a rectangle of points.
int MaxRed(IGraphics& g, const IRECT& r)
{
  // Draws first so that the surface holds the control's current state; a result of 0 means no
  // pixel in the rectangle has any red.
  g.Draw();
  int red = 0;
  // Edges are truncated to whole pixels and the right and bottom edges are excluded, so IRECT(0,
  // 30, 30, 34) scans columns 0 to 29 of rows 30 to 33.
  for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
  {
    for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
      red = std::max(red, PixelAt(g.GetDrawSurface(), x, y).R);
  }
  return red;
}

// Knobs on the framework's test editor, over film strips of flat colours.
class KnobPixelsTest : public igtest::EditorTest
{
protected:
  // A knob of the class on Gain over the strip, with the value text's font loaded.
  template <class Knob>
  IControl* OpenKnob(const char* strip, int frames, const IRECT& bounds)
  {
    IControl* pKnob = nullptr;
    Open([&](IGraphics* g) {
      // The font that kRedText names is loaded inside the open callback, before the knob that uses
      // it is attached.
      g->LoadFont("Poppins-Medium", EVENLANE_RESOURCE_DIR "/Poppins-Medium.ttf");
      // The strip is read from the fixture's directory and cut into the given number of frames,
      // and the knob is bound to the test editor's Gain parameter.
      pKnob = g->AttachControl(new Knob(bounds, g->LoadBitmap(mDir.File(strip).c_str(), frames),
                                        igtest::EditorPlug::kGain, kRedText));
    });
    return pKnob;
  }
};

// A strip of clear frames: only the value text shows.
void WriteClearStrip(const std::string& path, int w, int h)
{
  // A new cairo image surface starts cleared to zero, which in ARGB32 is fully transparent, so the
  // PNG holds only clear pixels, 2w by 2h in size.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2 * w, 2 * h);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
}

class KnobEditorTest : public EditorFixture
{
protected:
  // Bound gives the control bound to the parameter; the reference dynamic_cast throws
  // std::bad_cast if that control is not a knob.
  IValueKnobBase& Knob(int paramIdx) { return dynamic_cast<IValueKnobBase&>(*Bound(paramIdx)); }
  std::string Text(int paramIdx)
  {
    WDL_String text;
    Knob(paramIdx).GetValueText(text);
    return text.Get();
  }
};
} // namespace

TEST_F(KnobPixelsTest, FrameIsTheValueRoundedHalfUp)
{
  igtest::WriteStrip(mDir.File("k101.png"), 20, 40, 101);
  IControl* pKnob = OpenKnob<SilentKnob>("k101.png", 101, IRECT(0.0f, 0.0f, 20.0f, 40.0f));
  struct Case
  {
    double value;
    int frame;
  };
  // Frames count from 1, and with 101 frames the frame is 1 + value × 100 rounded half up: 0.004
  // gives 1.4 and frame 1, 0.005 gives 1.5 and frame 2, 0.5 gives frame 51.
  const Case cases[] = {{0.0, 1}, {0.004, 1}, {0.005, 2}, {0.5, 51}, {1.0, 101}};
  for (const Case& c : cases)
  {
    pKnob->SetValueFromDelegate(c.value);
    EXPECT_TRUE(ColorNear(FrameColor(c.frame), At(10.0f, 5.0f))) << c.value;
  }
  EXPECT_EQ(static_cast<IValueKnobBase*>(pKnob)->GetBitmapRect(), IRECT(0.0f, 0.0f, 20.0f, 40.0f));
  // The bitmap rectangle is the whole 20 by 40 bounds, while the text rectangle runs from 22 down
  // to 44, past the knob's bottom edge at 40.
  EXPECT_EQ(static_cast<IValueKnobBase*>(pKnob)->GetTextRect(), IRECT(0.0f, 22.0f, 20.0f, 44.0f));
}

TEST_F(KnobPixelsTest, OneFrameStripAlwaysShowsItsFrameAndEmptyTextDrawsNothing)
{
  igtest::WriteStrip(mDir.File("one.png"), 30, 30, 1);
  IControl* pKnob = OpenKnob<SilentKnob>("one.png", 1, IRECT(0.0f, 0.0f, 30.0f, 30.0f));
  for (double value : {0.0, 0.5, 1.0})
  {
    // With a single frame, every value shows that same frame.
    pKnob->SetValueFromDelegate(value);
    EXPECT_TRUE(ColorNear(FrameColor(1), At(15.0f, 15.0f))) << value;
  }
  // Below the frame, where a text would reach, nothing.
  EXPECT_EQ(MaxRed(*mPlug.GetUI(), IRECT(0.0f, 30.0f, 30.0f, 34.0f)), 0);
}

TEST_F(KnobPixelsTest, DisabledKnobDrawsItsFrameAtAQuarter)
{
  igtest::WriteStrip(mDir.File("k.png"), 60, 30, 3);
  IControl* pKnob = OpenKnob<SilentKnob>("k.png", 3, IRECT(0.0f, 0.0f, 60.0f, 30.0f));
  pKnob->SetDisabled(true);
  const IColor frame = FrameColor(2);
  // Each colour channel of frame 2 is divided by 4 in integer arithmetic, and alpha stays at 255.
  EXPECT_TRUE(ColorNear(IColor(255, frame.R / 4, frame.G / 4, frame.B / 4), At(5.0f, 2.0f)));
}

TEST_F(KnobPixelsTest, DisabledKnobDrawsItsValueTextAtFullStrength)
{
  WriteClearStrip(mDir.File("clear.png"), 60, 30);
  // IKnobControl prints a value text, and the clear one-frame strip leaves that text as the only
  // red in the text rectangle.
  IControl* pKnob = OpenKnob<IKnobControl>("clear.png", 1, IRECT(0.0f, 0.0f, 60.0f, 30.0f));
  const IRECT textRect = static_cast<IValueKnobBase*>(pKnob)->GetTextRect();
  // The enabled level is measured first so that the disabled drawing is compared with this same
  // number rather than with a fixed level.
  const int enabledRed = MaxRed(*mPlug.GetUI(), textRect);
  EXPECT_GT(enabledRed, 200) << "the red value text";
  pKnob->SetDisabled(true);
  EXPECT_EQ(MaxRed(*mPlug.GetUI(), textRect), enabledRed);
}

TEST_F(KnobEditorTest, RatioTexts)
{
  struct Case
  {
    double ratio;
    const char* text;
  };
  // Ratios below 1 print as 1/ratio : 1 and ratios above 1 as 1 : ratio, each with two decimals;
  // for example 0.3 gives 1/0.3 = 3.333…, so "3.33 : 1", while exactly 1.0 takes the first form.
  const Case cases[] = {{0.1, "10.00 : 1"}, {0.3, "3.33 : 1"},  {0.5, "2.00 : 1"}, {1.0, "1.00 : 1"},
                        {1.01, "1 : 1.01"}, {1.5, "1 : 1.50"}, {2.0, "1 : 2.00"}};
  for (const Case& c : cases)
  {
    mPlug.HostSet(kRatio1, c.ratio);
    EXPECT_EQ(Text(kRatio1), c.text) << c.ratio;
  }
}

TEST_F(KnobEditorTest, LabelAndNoLabelTexts)
{
  EXPECT_EQ(Text(kThresh1), "-15.0 dB");
  EXPECT_EQ(Text(kOutputMix), "100 %");
  EXPECT_EQ(Text(kSCHPF), "70 Hz");
  EXPECT_EQ(Text(kAve2Rel), "5.0") << "IKnobControl2 prints no label";
  const IBitmap& bitmap = Knob(kThresh1).GetBitmap();
  // The same parameters under the other class.
  IKnobControl2 noLabel(IRECT(0.0f, 0.0f, 53.0f, 53.0f), bitmap, kThresh1, kRedText);
  IKnobControl emptyLabel(IRECT(0.0f, 0.0f, 53.0f, 53.0f), bitmap, kAve2Rel, kRedText);
  // These controls are not attached to the editor, so the plug is set as their delegate by hand
  // before they print.
  noLabel.SetDelegate(mPlug);
  emptyLabel.SetDelegate(mPlug);
  WDL_String text;
  noLabel.GetValueText(text);
  EXPECT_STREQ(text.Get(), "-15.0");
  // The same string is reused, so this check also shows that GetValueText replaces the text that
  // was already there.
  emptyLabel.GetValueText(text);
  EXPECT_STREQ(text.Get(), "5.0") << "an empty label leaves no trailing blank";
}

TEST_F(KnobEditorTest, AltClickSetsTheDefaultAndADragContinuesFromTheValueBefore)
{
  // 5 lies away from the default of 20, so the Alt-click has a visible change to make.
  mPlug.HostSet(kMaxGain1, 5.0);
  IValueKnobBase& knob = Knob(kMaxGain1);
  // Left button with Alt; the shift and control flags are off.
  const IMouseMod alt(true, false, false, false, true);
  // The point 410, 50 lies inside the Max Gain 1 knob, which spans 384 to 437 and 24 to 77.
  UI().OnMouseDown(410.0f, 50.0f, alt);
  EXPECT_EQ(mPlug.Value(kMaxGain1), 20.0);
  // The default of 20 is the top of the range, so its normalized value is 1.0.
  EXPECT_EQ(knob.GetValue(), 1.0);
  EXPECT_EQ(UI().GetMouseCursorHidden(), false) << "the cursor stays";
  UI().OnMouseDrag(410.0f, 40.0f, 0.0f, -10.0f, alt);
  // The drag continues from 0.25, the normalized value held before the Alt-click, not from the
  // default; a drag of 10 points up adds 10 / (53 × 4), which is about 0.047.
  EXPECT_NEAR(knob.GetValue(), 0.25 + 10.0 / (53.0 * 4.0), 1e-12);
  UI().OnMouseUp(410.0f, 40.0f, alt);
  EXPECT_FALSE(knob.GetMouseDown());

  // A plain click changes nothing until the mouse moves.
  const double before = knob.GetValue();
  // Left button alone, with no modifier.
  UI().OnMouseDown(410.0f, 50.0f, IMouseMod(true));
  EXPECT_EQ(knob.GetValue(), before);
  UI().OnMouseUp(410.0f, 50.0f, IMouseMod(true));
  // Nor does a right click open the entry.
  UI().OnMouseDown(410.0f, 50.0f, IMouseMod(false, true));
  UI().OnMouseUp(410.0f, 50.0f, IMouseMod(false, true));
  EXPECT_FALSE(UI().IsValueEntryOpen());
}

TEST_F(KnobEditorTest, DoubleClickOpensTheValueEntryAndNeverResets)
{
  mPlug.HostSet(kThresh1, -30.0);
  IValueKnobBase& knob = Knob(kThresh1);
  const double before = knob.GetValue();
  // The point 260, 40 lies inside the Thresh 1 knob, which spans 240 to 293.
  UI().OnMouseDblClick(260.0f, 40.0f, IMouseMod(true));
  // The button release that follows the double click must not close the entry.
  UI().OnMouseUp(260.0f, 40.0f, IMouseMod(true));
  ITextEntryControl& entry = *UI().GetTextEntryControl();
  ASSERT_TRUE(entry.IsOpen());
  EXPECT_EQ(knob.GetValue(), before);
  EXPECT_EQ(mPlug.Value(kThresh1), -30.0);
  // The entry starts with the value printed without its dB label.
  EXPECT_STREQ(entry.GetEditText(), "-30.0");
#if defined AAX_API
  // Under AAX the entry text is 1.25 times the knob's 17 points.
  EXPECT_EQ(entry.GetText().mSize, 21.25f);
#else
  EXPECT_EQ(entry.GetText().mSize, 17.0f);
#endif
  EXPECT_EQ(knob.GetText().mSize, 17.0f) << "the knob's own text size is put back";
  // Typing "-12" and then pressing Return commits the entry.
  for (const char* key : {"-", "1", "2"})
    UI().OnKeyDown(0.0f, 0.0f, IKeyPress(key, kVK_NONE));
  UI().OnKeyDown(0.0f, 0.0f, IKeyPress("", kVK_RETURN));
  EXPECT_EQ(mPlug.Value(kThresh1), -12.0);
  // After Return the knob shows the new parameter value of -12 dB, normalized to 0.7.
  EXPECT_NEAR(knob.GetValue(), 0.7, 1e-12);
}

TEST_F(KnobEditorTest, MouseOverAKnobCausesNoRedraw)
{
  // A first move over a knob, followed by a draw, clears any pending redraw, so the loop sees only
  // what hovering itself causes.
  UI().OnMouseOver(400.0f, 40.0f, IMouseMod());
  UI().Draw();
  // From one knob over another and back.
  for (float x : {330.0f, 410.0f, 470.0f})
  {
    // At y 40, x values of 330, 410 and 470 fall inside the Ratio 1, Max Gain 1 and Max Attn 1
    // knobs, so each step moves from one knob onto another.
    UI().OnMouseOver(x, 40.0f, IMouseMod());
    EXPECT_FALSE(UI().IsDirty()) << x;
  }
}
