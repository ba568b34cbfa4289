/*
 * Exercises IParam on its own: how the step sets display decimals, how values are rounded and
 * clamped, the mapping to and from the normalised 0..1 range for each shape, and the conversions
 * between values and text. Each test builds fresh parameters through the Init methods before
 * reading them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "IPlugParameter.h"

using iplug::IParam;

TEST(IPlugParam, DecimalsFollowTheStep)
{
  struct Case
  {
    double step;
    int precision;
  } cases[] = {{1, 0}, {0.5, 1}, {0.1, 1}, {0.25, 2}, {0.01, 2}, {0.001, 3}, {0.07, 6}};
  for (const Case& c : cases)
  {
    IParam p;
    p.InitDouble("p", 0, 0, 10, c.step);
    EXPECT_EQ(p.GetDisplayPrecision(), c.precision) << c.step;
  }
}

TEST(IPlugParam, SteppedValuesRoundHalvesAwayFromZeroThenClamp)
{
  IParam e;
  e.InitEnum("e", 0, 4, "", 0, "", "a", "b", "c", "d");
  struct Case
  {
    double in, out;
  } cases[] = {{1.5, 2}, {2.5, 3}, {0.49, 0}, {-0.5, 0}, {7, 3}, {-3, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(e.Constrain(c.in), c.out) << c.in;

  IParam d;
  d.InitDouble("d", 0, -1, 1, 0.1);
  EXPECT_EQ(d.Constrain(0.123456), 0.123456); // continuous: not snapped
  EXPECT_EQ(d.Constrain(5), 1.0);
}

TEST(IPlugParam, InitKeepsTheDefaultAsGivenAndWidensAnEmptyRange)
{
  IParam p;
  // The default 5.0 lies outside 0..1: GetDefault returns it unchanged while the current value is
  // clamped to the top, 1.0.
  p.InitDouble("p", 5.0, 0.0, 1.0, 0.1);
  EXPECT_EQ(p.GetDefault(), 5.0);
  EXPECT_EQ(p.Value(), 1.0);
  IParam q;
  q.InitDouble("q", 0.0, 2.0, 2.0, 0.5);
  // The empty range 2..2 is widened upward by the 0.5 step, to 2..2.5.
  EXPECT_EQ(q.GetMax(), 2.5);
}

TEST(IPlugParam, EnumChainsToIntAndKeepsItsType)
{
  IParam e;
  e.InitEnum("e", 1, 3, "lbl", 16, "grp", "x", "y", "z");
  EXPECT_EQ(e.Type(), IParam::kTypeEnum);
  // The caller's flag 16 is kept with kFlagStepped added; three texts give the range 0..2 with a
  // step of 1.
  EXPECT_EQ(e.GetFlags(), 16 | IParam::kFlagStepped);
  EXPECT_EQ(e.GetMin(), 0.0);
  EXPECT_EQ(e.GetMax(), 2.0);
  EXPECT_EQ(e.GetStep(), 1.0);
  EXPECT_EQ(e.Value(), 1.0);
  EXPECT_STREQ(e.GetGroup(), "grp");
  IParam noTexts;
  noTexts.InitEnum("n", 0, 3);
  EXPECT_EQ(noTexts.NDisplayTexts(), 0);
}

TEST(IPlugParam, ShapesMapBothWays)
{
  IParam lin;
  lin.InitDouble("lin", 0, -20, 20, 0.1);
  // Linear over -20..20: 10 gives (10 + 20) / 40 = 0.75, and 0.25 gives -20 + 0.25 * 40 = -10.
  EXPECT_EQ(lin.ToNormalized(10), 0.75);
  EXPECT_EQ(lin.FromNormalized(0.25), -10);

  IParam pow;
  pow.InitDouble("pow", 1, 0, 8, 0.01, "", 0, "", IParam::ShapePowCurve(3.0));
  EXPECT_DOUBLE_EQ(pow.FromNormalized(0.5), 1.0);
  EXPECT_DOUBLE_EQ(pow.ToNormalized(1.0), 0.5);

  IParam exp;
  exp.InitDouble("exp", 100, 10, 1000, 1, "", 0, "", IParam::ShapeExp());
  // Exponential over 10..1000: halfway is 10 * 100^0.5 = 100, the geometric middle.
  EXPECT_DOUBLE_EQ(exp.FromNormalized(0.5), 100.0);
  EXPECT_DOUBLE_EQ(exp.ToNormalized(100.0), 0.5);

  // A bottom of zero takes 1e-8 in the logarithm; the value 0 normalises to 0.
  IParam zeroExp;
  zeroExp.InitDouble("z", 0, 0, 1, 0.01, "", 0, "", IParam::ShapeExp());
  EXPECT_NEAR(zeroExp.FromNormalized(0.0), 1e-8, 1e-20);
  EXPECT_EQ(zeroExp.ToNormalized(0.0), 0.0);
  // Normalised positions outside 0..1 are constrained as values.
  EXPECT_EQ(lin.FromNormalized(1.5), 20.0);
  EXPECT_EQ(lin.ToNormalized(50.0), 1.0);
}

TEST(IPlugParam, NotANumberNeverBecomesTheValue)
{
  IParam p;
  p.InitDouble("p", 0.5, -1, 1, 0.1);
  p.Set(std::nan(""));
  EXPECT_EQ(p.Value(), -1.0);
  p.SetNormalized(std::nan(""));
  EXPECT_EQ(p.Value(), -1.0);
}

TEST(IPlugParam, DisplayRules)
{
  IParam p;
  p.InitDouble("p", 0, -10, 10, 0.01, "dB", IParam::kFlagSignDisplay);
  p.SetDisplayText(-10, "off");
  WDL_String s;
  p.GetDisplay(1.5, false, s);
  // kFlagSignDisplay adds the plus sign and the 0.01 step gives two decimals; negative zero prints
  // with no minus.
  EXPECT_STREQ(s.Get(), "+1.50");
  p.GetDisplay(-0.0, false, s);
  EXPECT_STREQ(s.Get(), "0.00");
  p.GetDisplay(-10, false, s);
  EXPECT_STREQ(s.Get(), "off");
  p.GetDisplay(-10, false, s, false);
  EXPECT_STREQ(s.Get(), "-10.00");
  p.GetDisplay(0.0, true, s); // normalised 0 is -10
  EXPECT_STREQ(s.Get(), "off");

  IParam whole;
  whole.InitDouble("w", 0, -100, 100, 1, "Hz", IParam::kFlagNegateDisplay);
  // The step of 1 allows no decimals, so 2.5 shown negated reads -3; the set value -0.4 later
  // shows as 0, with the label after a space.
  whole.GetDisplay(2.5, false, s);
  EXPECT_STREQ(s.Get(), "-3");
  whole.Set(-0.4);
  whole.GetDisplayWithLabel(s);
  EXPECT_STREQ(s.Get(), "0 Hz");

  IParam custom;
  custom.InitDouble("c", 0, 0, 1, 0.1, "", 0, "", IParam::ShapeLinear(), IParam::kUnitCustom,
                    [](double v, WDL_String& out) { out.Set(v > 0.5 ? "high" : "low"); });
  custom.GetDisplay(0.9, false, s);
  EXPECT_STREQ(s.Get(), "high");
}

TEST(IPlugParam, LabelHiddenByATextAtTheWholeValue)
{
  IParam p;
  p.InitDouble("p", 0, -70, 0, 0.1, "dB");
  p.SetDisplayText(-70, "-inf");
  p.Set(-70.4 + 0.3); // -70.1 clamps to -70
  WDL_String s;
  p.GetDisplayWithLabel(s);
  // The text set for -70 replaces the number and drops the dB label; -20 gets one decimal from the
  // 0.1 step, then the label.
  EXPECT_STREQ(s.Get(), "-inf");
  p.Set(-20);
  p.GetDisplayWithLabel(s);
  EXPECT_STREQ(s.Get(), "-20.0 dB");
}

TEST(IPlugParam, TextToValue)
{
  IParam e;
  e.InitEnum("e", 0, 2, "", 0, "", "Off", "On");
  EXPECT_EQ(e.StringToValue("On"), 1.0);
  EXPECT_EQ(e.StringToValue("nonsense"), 0.0);
  double v = -1;
  // Matching is by exact case: "on" misses "On".
  EXPECT_FALSE(e.MapDisplayText("on", &v));

  IParam d;
  d.InitDouble("d", 0, -20, 20, 0.1);
  EXPECT_EQ(d.StringToValue("-3.5"), -3.5);
  EXPECT_EQ(d.StringToValue("99"), 20.0);
}
