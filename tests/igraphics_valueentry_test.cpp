// Value entry: a text field for a continuous parameter, a menu for one with display texts; typed
// text reaches the parameter through the editor's edit path, or changes nothing.

#include "Controls/IPopupMenuControl.h"
#include "Controls/ITextEntryControl.h"
#include "igraphics_test_editor.h"

using namespace igtest;

namespace
{
class PromptingKnob : public IBKnobControl
{
public:
  PromptingKnob(float x, float y, const IBitmap& bitmap, int paramIdx, bool prompt)
  : IBKnobControl(x, y, bitmap, paramIdx)
  {
    // The prompt is blocked through the inherited flag, the inverse of prompt.
    mDisablePrompt = !prompt;
  }
};

class ValueEntryTest : public EditorTest
{
protected:
  IGraphics& OpenKnobs(bool prompt = true)
  {
    return Open([this, prompt](IGraphics* g) {
      // Both knobs are 40 x 40 points, gain at (0, 0) and choice at (100, 0), clear of the click
      // points used below.
      mGainKnob = g->AttachControl(new PromptingKnob(0.0f, 0.0f, Load(g, "knob.png", 11), EditorPlug::kGain, prompt));
      mChoiceKnob = g->AttachControl(new PromptingKnob(100.0f, 0.0f, Load(g, "knob.png", 11), EditorPlug::kChoice, prompt));
    });
  }
  void Type(const std::string& text)
  {
    // Each character is sent as its own key press with no virtual key.
    for (char c : text)
      mPlug.GetUI()->OnKeyDown(0.0f, 0.0f, IKeyPress(std::string(1, c).c_str(), kVK_NONE));
  }
  void Press(int vk) { mPlug.GetUI()->OnKeyDown(0.0f, 0.0f, IKeyPress("", vk)); }
  ITextEntryControl& Entry() { return *mPlug.GetUI()->GetTextEntryControl(); }
  double Gain() { return mPlug.GetParam(EditorPlug::kGain)->Value(); }

  IControl* mGainKnob = nullptr;
  IControl* mChoiceKnob = nullptr;
};
} // namespace

TEST_F(ValueEntryTest, TypedValueIsAppliedThroughTheEditPathOnEnter)
{
  OpenKnobs();
  mPlug.mGestures.clear();
  mPlug.mParamChanges.clear();
  mGainKnob->PromptUserInput(0);
  ASSERT_TRUE(Entry().IsOpen());
  // The field opens holding the current value's text, all selected.
  EXPECT_STREQ(Entry().GetEditText(), "0.0") << "the current value, without its label";
  EXPECT_EQ(Entry().GetRECT(), mGainKnob->GetRECT());
  Type("5.5");
  EXPECT_STREQ(Entry().GetEditText(), "5.5") << "typing replaces the selected text";
  // Backspace drops the last character, so "5.5" plus "25" becomes "5.25".
  Press(kVK_BACK);
  Type("25");
  Press(kVK_RETURN);
  EXPECT_FALSE(Entry().IsOpen());
  EXPECT_DOUBLE_EQ(Gain(), 5.25);
  // Normalised over -10..10: (5.25 + 10) / 20 = 0.7625.
  EXPECT_NEAR(mGainKnob->GetValue(), 0.7625, 1e-12);
  EXPECT_EQ(mPlug.mParamChanges, std::vector<int>{EditorPlug::kGain});
  ASSERT_EQ(mPlug.mGestures.size(), 2u);
  // The change is wrapped in one begin and one end gesture.
  EXPECT_TRUE(mPlug.mGestures[0].begin && !mPlug.mGestures[1].begin);
}

TEST_F(ValueEntryTest, TextThatIsNotAValueChangesNothing)
{
  OpenKnobs();
  struct Case
  {
    const char* text;
    bool applied;
    double gain;
  };
  // Cases run in order, and gain carries over: "50" clamps to 10, and "1e999" fails and leaves the
  // 3 from " 3".
  const Case cases[] = {
    {"abc", false, 0.0}, {"12dB!", false, 0.0}, {"", false, 0.0}, {"-", false, 0.0},
    {"-4", true, -4.0},  {"50", true, 10.0},    {" 3", true, 3.0}, {"1e999", false, 3.0},
  };
  for (const Case& c : cases)
  {
    mGainKnob->PromptUserInput(0);
    // Backspace clears the selected current text before typing.
    Press(kVK_BACK);
    Type(c.text);
    // Cleared after typing, so only what Enter does is counted.
    mPlug.mParamChanges.clear();
    Press(kVK_RETURN);
    EXPECT_FALSE(Entry().IsOpen());
    EXPECT_DOUBLE_EQ(Gain(), c.gain) << '"' << c.text << '"';
    EXPECT_EQ(mPlug.mParamChanges.empty(), !c.applied) << '"' << c.text << '"';
  }
}

TEST_F(ValueEntryTest, EscapeOrAClickElsewhereCancels)
{
  IGraphics& g = OpenKnobs();
  mGainKnob->PromptUserInput(0);
  Type("7");
  Press(kVK_ESCAPE);
  EXPECT_FALSE(Entry().IsOpen());
  EXPECT_EQ(Gain(), 0.0);

  mGainKnob->PromptUserInput(0);
  Type("7");
  // (250, 150) lies outside both knobs; the click closes the field without applying it.
  g.OnMouseDown(250.0f, 150.0f, IMouseMod(true));
  g.OnMouseUp(250.0f, 150.0f, IMouseMod(true));
  EXPECT_FALSE(Entry().IsOpen());
  EXPECT_EQ(Gain(), 0.0);
  // Keys go to the field while it is open only.
  Type("7");
  Press(kVK_RETURN);
  EXPECT_EQ(Gain(), 0.0);
}

TEST_F(ValueEntryTest, PromptDisabledFlagBlocksTheEntry)
{
  IGraphics& g = OpenKnobs(false);
  mGainKnob->PromptUserInput(0);
  mChoiceKnob->PromptUserInput(0);
  // With prompting off, neither the text field nor the menu opens.
  EXPECT_FALSE(g.IsValueEntryOpen());
}

TEST_F(ValueEntryTest, RightClickOpensTheEntry)
{
  IGraphics& g = OpenKnobs();
  // The second IMouseMod flag is the right button; (20, 20) lies inside the gain knob.
  g.OnMouseDown(20.0f, 20.0f, IMouseMod(false, true));
  g.OnMouseUp(20.0f, 20.0f, IMouseMod(false, true));
  EXPECT_TRUE(Entry().IsOpen());
  EXPECT_FALSE(static_cast<IKnobControlBase*>(mGainKnob)->GetMouseDown()) << "the knob had its mouse-up";
}

TEST_F(ValueEntryTest, DisplayTextsOpenAMenuWhoseChoiceIsApplied)
{
  IGraphics& g = OpenKnobs();
  // The choice parameter has display texts "A", "B" and "C", so a menu opens instead of a text
  // field.
  mChoiceKnob->PromptUserInput(0);
  IPopupMenuControl& menu = *g.GetPopupMenuControl();
  ASSERT_TRUE(menu.IsOpen());
  EXPECT_FALSE(Entry().IsOpen());
  ASSERT_EQ(menu.NItems(), 3);
  // The first item starts at or below the knob's bottom edge, 40.
  EXPECT_GE(menu.GetItemRect(0).T, mChoiceKnob->GetRECT().B) << "below the control";
  const IRECT item = menu.GetItemRect(2);
  g.OnMouseDown(item.MW(), item.MH(), IMouseMod(true));
  g.OnMouseUp(item.MW(), item.MH(), IMouseMod(true));
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(mPlug.GetParam(EditorPlug::kChoice)->Value(), 2.0);
  // Choice 2 of 0..2 normalises to 1.0.
  EXPECT_EQ(mChoiceKnob->GetValue(), 1.0);

  // Escape and a click outside close it unchanged; keys choose too.
  mChoiceKnob->PromptUserInput(0);
  Press(kVK_ESCAPE);
  EXPECT_FALSE(menu.IsOpen());
  mChoiceKnob->PromptUserInput(0);
  g.OnMouseDown(290.0f, 190.0f, IMouseMod(true));
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(mPlug.GetParam(EditorPlug::kChoice)->Value(), 2.0);
  mChoiceKnob->PromptUserInput(0);
  // From choice 2, Up moves to 1 and Return applies it.
  Press(kVK_UP);
  Press(kVK_RETURN);
  EXPECT_EQ(mPlug.GetParam(EditorPlug::kChoice)->Value(), 1.0);
}
