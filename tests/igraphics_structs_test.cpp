/*
 * Checks the built-in text styles, the default control style and its colours, the cut-off length
 * of a font ID, and IRECT geometry against fixed numbers. ExpectText holds the font and colours
 * that every default text shares, so each style needs only its size and alignment checked.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "IGraphicsConstants.h"

using namespace iplug::igraphics;

namespace
{
// Only size and alignment differ between the default texts; font, colours and angle are shared.
void ExpectText(const IText& text, float size, EAlign align, EVAlign valign)
{
  EXPECT_STREQ(text.mFont, "Poppins-Medium");
  EXPECT_EQ(text.mSize, size);
  EXPECT_EQ(text.mFGColor, IColor(255, 0, 0, 0));
  EXPECT_EQ(text.mTEBGColor, IColor(255, 255, 255, 255));
  EXPECT_EQ(text.mTEFGColor, IColor(255, 0, 0, 0));
  EXPECT_EQ(text.mAngle, 0.0f);
  EXPECT_EQ(text.mAlign, align);
  EXPECT_EQ(text.mVAlign, valign);
}
} // namespace

TEST(IGraphicsConstants, DefaultTextStylesFollowTheBuildsFontAndSize)
{
  ExpectText(DEFAULT_TEXT, 17.0f, EAlign::Center, EVAlign::Middle);
  ExpectText(DEFAULT_LABEL_TEXT, 22.0f, EAlign::Center, EVAlign::Top);
  ExpectText(DEFAULT_VALUE_TEXT, 17.0f, EAlign::Center, EVAlign::Bottom);
  // The style's label and value texts must match the stand-alone label and value texts.
  ExpectText(DEFAULT_STYLE.labelText, 22.0f, EAlign::Center, EVAlign::Top);
  ExpectText(DEFAULT_STYLE.valueText, 17.0f, EAlign::Center, EVAlign::Bottom);
}

TEST(IGraphicsConstants, DefaultStyleAndColours)
{
  EXPECT_TRUE(DEFAULT_STYLE.hideCursor);
  EXPECT_TRUE(DEFAULT_STYLE.showLabel);
  EXPECT_TRUE(DEFAULT_STYLE.showValue);
  EXPECT_TRUE(DEFAULT_STYLE.drawFrame);
  EXPECT_TRUE(DEFAULT_STYLE.drawShadows);
  EXPECT_FALSE(DEFAULT_STYLE.emboss);
  EXPECT_EQ(DEFAULT_STYLE.roundness, 0.0f);
  EXPECT_EQ(DEFAULT_STYLE.frameThickness, 1.0f);
  EXPECT_EQ(DEFAULT_STYLE.shadowOffset, 3.0f);
  EXPECT_EQ(DEFAULT_STYLE.widgetFrac, 1.0f);
  EXPECT_EQ(DEFAULT_STYLE.angle, 0.0f);
  // The expected colours are listed in colour-index order, one for each of the kNumVColors slots.
  const IColor expected[kNumVColors] = {COLOR_TRANSPARENT, DEFAULT_FGCOLOR, DEFAULT_PRCOLOR, DEFAULT_FRCOLOR,
                                        IColor(10, 0, 0, 0),  DEFAULT_SHCOLOR, DEFAULT_X1COLOR, IColor(255, 0, 255, 0),
                                        IColor(255, 0, 0, 255)};
  for (int i = 0; i < kNumVColors; ++i)
    EXPECT_EQ(DEFAULT_STYLE.colorSpec.mColors[i], expected[i]) << "colour " << i;
  EXPECT_EQ(COLOR_TRANSPARENT, IColor(0, 0, 0, 0));
  EXPECT_EQ(COLOR_GRAY, IColor(255, 127, 127, 127));
  EXPECT_EQ(COLOR_WHITE, IColor(255, 255, 255, 255));
  EXPECT_EQ(COLOR_RED, IColor(255, 255, 0, 0));
  EXPECT_EQ(GRAYED_ALPHA, 0.25f);
}

TEST(IGraphicsConstants, FontIDKeepsAtMost63Characters)
{
  const std::string longID(80, 'x');
  // An 80-character ID keeps only its first 63 characters.
  const IText text(10.0f, COLOR_BLACK, longID.c_str(), EAlign::Near, EVAlign::Top, 0.0f, COLOR_WHITE, COLOR_BLACK);
  EXPECT_EQ(std::strlen(text.mFont), 63u);
}

TEST(IRECT, Operations)
{
  const IRECT r(10.0f, 20.0f, 50.0f, 40.0f);
  EXPECT_EQ(r.W(), 40.0f);
  EXPECT_EQ(r.H(), 20.0f);
  // A 10 x 4 rect centred in the 40 x 20 one starts at 10 + 15 = 25 and 20 + 8 = 28.
  EXPECT_EQ(r.GetCentredInside(10.0f, 4.0f), IRECT(25.0f, 28.0f, 35.0f, 32.0f));
  // Split into 4 columns of 10, column 1 spans 20..30.
  EXPECT_EQ(r.SubRect(EDirection::Horizontal, 4, 1), IRECT(20.0f, 20.0f, 30.0f, 40.0f));
  EXPECT_EQ(r.SubRect(EDirection::Vertical, 2, 1), IRECT(10.0f, 30.0f, 50.0f, 40.0f));
  EXPECT_EQ(r.Union(IRECT(0.0f, 30.0f, 20.0f, 60.0f)), IRECT(0.0f, 20.0f, 50.0f, 60.0f));
  // Joining an empty rect leaves r unchanged.
  EXPECT_EQ(r.Union(IRECT()), r);
  EXPECT_EQ(r.GetScaled(2.0f), IRECT(20.0f, 40.0f, 100.0f, 80.0f));
  EXPECT_EQ(r.Intersect(IRECT(40.0f, 0.0f, 100.0f, 25.0f)), IRECT(40.0f, 20.0f, 50.0f, 25.0f));
  EXPECT_TRUE(r.Contains(10.0f, 20.0f));
  // Left and top edges are inside but the right edge at 50 is not.
  EXPECT_FALSE(r.Contains(50.0f, 30.0f));
  EXPECT_TRUE(r.Contains(IRECT(10.0f, 20.0f, 50.0f, 40.0f)));
  EXPECT_FALSE(r.Contains(IRECT(9.0f, 20.0f, 50.0f, 40.0f)));
  // Pixel-aligning floors the left and top (0.2 to 0, 0.5 to 0) and ceils the right and bottom
  // (10.1 to 11).
  EXPECT_EQ(IRECT(0.2f, 0.5f, 10.1f, 3.0f).GetPixelAligned(), IRECT(0.0f, 0.0f, 11.0f, 3.0f));
}
