/*
 * Checks every parameter's definition against a table, along with the normalised positions of the
 * defaults and the values at half travel. It also checks the display strings with and without
 * labels and item texts. Each row names an expected shape family. A helper tells the families
 * apart by the dynamic type of the parameter's shape, so enumerations and linear parameters share
 * a shape and differ only in type and flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "processor_probe.h"

using iplug::IParam;

namespace
{
// Shape families; an enumeration is expected to have a linear shape but enum type.
enum class Kind
{
  Linear,
  Pow,
  Exp,
  Enum
};

struct ParamRow
{
  int idx;
  const char* name;
  Kind kind;
  double min, max, def, step;
  const char* label;
  int flags; // as passed; enumerations also carry the stepped flag
  std::vector<std::string> items;
};

// One row per parameter, keyed by index name; the test requires exactly 25 rows to match the
// parameter count.
const std::vector<ParamRow> kRows = {
  {kSCHPF, "SC HPF", Kind::Exp, 20, 200, 70, 1, "Hz", 0, {}},
  {kInputTrim, "Input Trim", Kind::Linear, -20, 20, 0, 0.1, "dB", 0, {}},
  {kOutputMix, "Output Mix", Kind::Linear, 0, 100, 100, 1, "%", 0, {}},
  {kOutputTrim, "Output Trim", Kind::Linear, -20, 20, 0, 0.1, "dB", 0, {}},
  {kSidechain, "Sidechain", Kind::Enum, 0, 1, 0, 1, "", 0, {"Int SC", "EXT SC"}},
  {kDetector, "Detector", Kind::Enum, 0, 1, 0, 1, "", 0, {"Average", "RMS"}},
  {kAve2Rel, "Ave2 Rel", Kind::Exp, 1, 50, 5, 0.1, "", 0, {}},
  {kMode, "Mode", Kind::Enum, 0, 3, 0, 1, "", 16, {"Peak Link", "Ave link", "Left/Right", "Mid/Side"}},
  {kPlugBypass, "PlugBypass", Kind::Enum, 0, 1, 0, 1, "", 0, {"Process", "Bypass"}},
  {kThresh2, "Thresh2", Kind::Linear, -40, 0, -15, 0.1, "dB", 16, {}},
  {kRatio2, "Ratio2", Kind::Pow, 0.1, 2, 1, 0.01, ": 1", 16, {}},
  {kMaxGain2, "MaxGain2", Kind::Linear, 0, 20, 20, 0.1, "dB", 16, {}},
  {kMaxAttn2, "MaxAttn2", Kind::Linear, -40, 0, -40, 0.1, "dB", 16, {}},
  {kThreshLink, "Thresh Link", Kind::Enum, 0, 1, 0, 1, "", 16, {"Indepent", "Linked"}},
  {kRatioLink, "Ratio Link", Kind::Enum, 0, 1, 0, 1, "", 16, {"Indepent", "Linked"}},
  {kMaxGainLink, "MaxGain Link", Kind::Enum, 0, 1, 0, 1, "", 16, {"Indepent", "Linked"}},
  {kMaxAttnLink, "MaxAttn Link", Kind::Enum, 0, 1, 0, 1, "", 16, {"Indepent", "Linked"}},
  {kThresh1, "Thresh1", Kind::Linear, -40, 0, -15, 0.1, "dB", 16, {}},
  {kRatio1, "Ratio1", Kind::Pow, 0.1, 2, 1, 0.01, ": 1", 16, {}},
  {kMaxGain1, "MaxGain1", Kind::Linear, 0, 20, 20, 0.1, "dB", 16, {}},
  {kMaxAttn1, "MaxAttn1", Kind::Linear, -40, 0, -40, 0.1, "dB", 16, {}},
  {kMeterScale, "MeterScale", Kind::Enum, 0, 1, 0, 1, "", 0, {"2dB", "1dB"}},
  {kSCMon, "SCMon", Kind::Enum, 0, 1, 0, 1, "", 0, {"Normal", "Sidechain"}},
  {kOCL, "OCL", Kind::Enum, 0, 1, 0, 1, "", 0, {"Off", "On"}},
  {kOCLLevel, "OCL Level", Kind::Linear, -20, -0.1, -0.10000000149011612, 0.1, "dB", 0, {}},
};

bool HasShape(const IParam& p, Kind kind)
{
  const IParam::Shape* shape = &p.GetShape();
  switch (kind)
  {
    case Kind::Linear:
    case Kind::Enum:
      return dynamic_cast<const IParam::ShapeLinear*>(shape) != nullptr;
    case Kind::Pow:
    {
      const auto* pow = dynamic_cast<const IParam::ShapePowCurve*>(shape);
      // A power curve is accepted only with exponent 1.75.
      return pow && pow->mShape == 1.75;
    }
    case Kind::Exp:
      return dynamic_cast<const IParam::ShapeExp*>(shape) != nullptr;
  }
  // Reached only for a value outside the enumeration.
  return false;
}
} // namespace

TEST(ProcessorParams, EveryParameterIsDefinedAsInTheTable)
{
  EvenlaneProbe plug;
  ASSERT_EQ(plug.NParams(), 25);
  ASSERT_EQ(kRows.size(), 25u);
  for (const ParamRow& row : kRows)
  {
    SCOPED_TRACE(row.name);
    const IParam& p = *plug.GetParam(row.idx);
    EXPECT_STREQ(p.GetName(), row.name);
    EXPECT_EQ(p.GetMin(), row.min);
    EXPECT_EQ(p.GetMax(), row.max);
    EXPECT_EQ(p.GetDefault(), row.def);
    // No replay has run, so each value still equals its default.
    EXPECT_EQ(p.Value(), row.def);
    EXPECT_EQ(p.GetStep(), row.step);
    EXPECT_STREQ(p.GetGroup(), "");
    EXPECT_EQ(p.Unit(), 21);
    EXPECT_TRUE(HasShape(p, row.kind));
    const bool isEnum = row.kind == Kind::Enum;
    EXPECT_EQ(p.Type(), isEnum ? IParam::kTypeEnum : IParam::kTypeDouble);
    // Enumerations are expected to carry the stepped flag on top of the table's flags.
    EXPECT_EQ(p.GetFlags(), row.flags | (isEnum ? IParam::kFlagStepped : 0));
    EXPECT_TRUE(p.GetCanAutomate());
    ASSERT_EQ(p.NDisplayTexts(), static_cast<int>(row.items.size()));
    for (int i = 0; i < p.NDisplayTexts(); ++i)
    {
      double value = -1.0;
      // Item i must map to the value i, so the texts stand for 0, 1, 2, and so on.
      EXPECT_EQ(p.GetDisplayTextAtIdx(i, &value), row.items[i]);
      EXPECT_EQ(value, i);
    }
    // The label is hidden where an item text stands for the value.
    EXPECT_STREQ(p.GetLabel(), row.label);
  }
}

TEST(ProcessorParams, NormalisedDefaults)
{
  EvenlaneProbe plug;
  // Worked entries: Thresh −15 in −40…0 gives 25/40 = 0.625; Ratio gives ((1 − 0.1)/(2 −
  // 0.1))^(1/1.75) ≈ 0.6525; Ave2 Rel gives ln 5/ln 50 ≈ 0.4114. The OCL Level default, −0.1f
  // widened to double, lies about 1.49e−9 under the −0.1 maximum, so it sits at 1 − 1.49e−9/19.9 ≈
  // 1 − 7.5e−11.
  const double expected[kNumParams] = {
    0.5440680443502756, 0.5, 1.0, 0.5, 0, 0, 0.41140808993222105, 0, 0,
    0.625, 0.6524768246533537, 1.0, 0.0, 0, 0, 0, 0,
    0.625, 0.6524768246533537, 1.0, 0.0, 0, 0, 0, 0.9999999999251199};
  for (int i = 0; i < kNumParams; ++i)
  {
    SCOPED_TRACE(plug.GetParam(i)->GetName());
    const double normalized = plug.GetParam(i)->GetNormalized();
    // The default read back in normalised form must match the current normalised value.
    EXPECT_EQ(plug.GetParam(i)->GetDefault(true), normalized);
    // ln 3.5 / ln 10 through the shape's differences of logarithms: a few units in the last place.
    if (i == kSCHPF)
      EXPECT_DOUBLE_EQ(normalized, expected[i]);
    else
      EXPECT_EQ(normalized, expected[i]);
  }
  EXPECT_NEAR(plug.GetParam(kSCHPF)->GetNormalized(), std::log(3.5) / std::log(10.0), 1e-15);
  EXPECT_NEAR(plug.GetParam(kAve2Rel)->GetNormalized(), std::log(5.0) / std::log(50.0), 1e-15);
  EXPECT_NEAR(plug.GetParam(kRatio1)->GetNormalized(), std::pow(0.9 / 1.9, 1.0 / 1.75), 1e-15);
  // The default of "OCL Level" sits just below its maximum.
  EXPECT_LT(plug.GetParam(kOCLLevel)->GetNormalized(), 1.0);
}

TEST(ProcessorParams, ValuesAtTheMiddleOfTheTravel)
{
  EvenlaneProbe plug;
  // Power curve: 0.1 + 1.9·0.5^1.75 ≈ 0.6649.
  EXPECT_NEAR(plug.GetParam(kRatio1)->FromNormalized(0.5), 0.6649, 5e-5);
  EXPECT_NEAR(plug.GetParam(kRatio2)->FromNormalized(0.5), 0.6649, 5e-5);
  // Exponential: 20·√10 ≈ 63.25 here and 1·√50 ≈ 7.071 below.
  EXPECT_NEAR(plug.GetParam(kSCHPF)->FromNormalized(0.5), 63.25, 5e-3);
  EXPECT_NEAR(plug.GetParam(kAve2Rel)->FromNormalized(0.5), 7.071, 5e-4);
  // Linear: halfway from −40 to 0.
  EXPECT_DOUBLE_EQ(plug.GetParam(kThresh1)->FromNormalized(0.5), -20.0);
  EXPECT_EQ(plug.GetParam(kMode)->FromNormalized(0.5), 2.0); // 1.5 rounds away from zero
  // 0.49·3 = 1.47 rounds down to 1.
  EXPECT_EQ(plug.GetParam(kMode)->FromNormalized(0.49), 1.0);
}

TEST(ProcessorParams, DisplayTextsWithLabels)
{
  // The expected strings use no decimals for step 1, so 63.5 shows as 64. Step 0.1 gets one
  // decimal, with −0.0 printed as 0.0 and the tie −3.25 shown as −3.2. Step 0.01 gets two.
  // Enumerations show their item text without a label, and Ave2 Rel has an empty label, so only
  // its number shows.
  struct Case
  {
    int idx;
    double value;
    const char* text;
  } cases[] = {
    {kSCHPF, 70.0, "70 Hz"},
    {kSCHPF, 63.5, "64 Hz"},
    {kInputTrim, 0.0, "0.0 dB"},
    {kInputTrim, -0.0, "0.0 dB"},
    {kInputTrim, -3.25, "-3.2 dB"},
    {kOutputMix, 100.0, "100 %"},
    {kRatio1, 1.0, "1.00 : 1"},
    {kRatio2, 0.6669999957084656, "0.67 : 1"},
    {kAve2Rel, 5.0, "5.0"},
    {kMode, 1.0, "Ave link"},
    {kSidechain, 1.0, "EXT SC"},
    {kThreshLink, 0.0, "Indepent"},
    {kOCL, 1.0, "On"},
    {kOCLLevel, -0.10000000149011612, "-0.1 dB"},
    {kMaxAttn1, -40.0, "-40.0 dB"},
  };
  for (const Case& c : cases)
  {
    // A fresh instance per case, so an earlier Set cannot carry over.
    EvenlaneProbe plug;
    SCOPED_TRACE(c.text);
    plug.GetParam(c.idx)->Set(c.value);
    WDL_String text;
    plug.GetParam(c.idx)->GetDisplayWithLabel(text);
    EXPECT_STREQ(text.Get(), c.text);
  }
}

TEST(ProcessorParams, DisplayWithoutItemTextsShowsTheNumber)
{
  EvenlaneProbe plug;
  WDL_String text;
  // A plain value with item texts turned off gives the bare number.
  plug.GetParam(kMode)->GetDisplay(2.0, false, text, false);
  EXPECT_STREQ(text.Get(), "2");
  // A normalised 2/3 times the range of 3 is index 2, shown as its item text.
  plug.GetParam(kMode)->GetDisplay(2.0 / 3.0, true, text);
  EXPECT_STREQ(text.Get(), "Left/Right");
}
