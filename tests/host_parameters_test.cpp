// Finding parameters by name and reading the values users type for them.

#include "Parameters.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

using namespace evenlane::host;
using Steinberg::Vst::ParameterInfo;

namespace {

// This builds an automatable continuous parameter with the given plain range and unit, and no
// value texts.
ParameterDescription Continuous(Steinberg::uint32 id, const char* title, double min, double max, const char* units) {
  ParameterDescription p;
  p.id = id;
  p.title = title;
  p.minPlain = min;
  p.maxPlain = max;
  p.units = units;
  p.flags = ParameterInfo::kCanAutomate;
  return p;
}

// Gives n items the plain range 0 to n-1 with n-1 steps; the four Mode items give 0 to 3 with a
// step count of 3.
ParameterDescription List(Steinberg::uint32 id, const char* title, std::vector<std::string> items) {
  ParameterDescription p;
  p.id = id;
  p.title = title;
  p.minPlain = 0;
  p.maxPlain = static_cast<double>(items.size() - 1);
  p.stepCount = static_cast<Steinberg::int32>(items.size() - 1);
  p.flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList;
  p.valueTexts = std::move(items);
  return p;
}

// The ids are neither in order nor contiguous, so every lookup goes by name.
const std::vector<ParameterDescription> kParameters = {
    Continuous(0, "SC HPF", 20, 200, "Hz"),
    Continuous(17, "Thresh1", -40, 0, "dB"),
    Continuous(24, "OCL Level", -20, -0.1, "dB"),
    Continuous(18, "Ratio1", 0.1, 2, ": 1"),
    List(7, "Mode", {"Peak Link", "Ave link", "Left/Right", "Mid/Side"}),
    List(13, "Thresh Link", {"Indepent", "Linked"}),
};

double Resolve(const char* name, const char* text) {
  // -999 lies outside every range here, so a failed resolve that leaves plain untouched shows up
  // as a mismatch.
  double plain = -999;
  const ParameterDescription* p = FindParameter(kParameters, name);
  // EXPECT rather than ASSERT, since this helper returns a value; p is checked before use.
  EXPECT_NE(p, nullptr) << name;
  if (p) {
    const Status s = ResolvePlainValue(*p, text, plain);
    EXPECT_TRUE(s.IsOk()) << s.Message();
  }
  return plain;
}

std::string Refusal(const char* name, const char* text) {
  double plain = 0;
  // Callers pass only names in kParameters, as the found pointer is dereferenced unchecked.
  return ResolvePlainValue(*FindParameter(kParameters, name), text, plain).Message();
}

} // namespace

// "threshlink" matches "Thresh Link" (id 13) and "schpf" matches "SC HPF" only after case and
// blanks are ignored. Id 0 shows that the first parameter is a valid result.
TEST(ParametersTest, FindsByExactNameThenIgnoringCaseAndBlanks) {
  EXPECT_EQ(FindParameter(kParameters, "Thresh Link")->id, 13u);
  EXPECT_EQ(FindParameter(kParameters, "threshlink")->id, 13u);
  EXPECT_EQ(FindParameter(kParameters, "SC HPF")->id, 0u);
  EXPECT_EQ(FindParameter(kParameters, "schpf")->id, 0u);
  EXPECT_EQ(FindParameter(kParameters, "Thresh2"), nullptr);
}

// The unit is optional, may follow with or without a space, and is matched ignoring case ("hz").
// Both ends of a range are accepted.
TEST(ParametersTest, ReadsPlainNumbersWithOrWithoutTheUnit) {
  EXPECT_EQ(Resolve("Thresh1", "-20"), -20.0);
  EXPECT_EQ(Resolve("Thresh1", "-20 dB"), -20.0);
  EXPECT_EQ(Resolve("Thresh1", "-20dB"), -20.0);
  EXPECT_EQ(Resolve("SC HPF", "100 hz"), 100.0);
  EXPECT_EQ(Resolve("Ratio1", "0.5 : 1"), 0.5);
  EXPECT_EQ(Resolve("OCL Level", "-0.1"), -0.1) << "the upper end itself is in range";
  EXPECT_EQ(Resolve("Thresh1", "0"), 0.0);
  EXPECT_EQ(Resolve("Thresh1", "-40"), -40.0);
}

// A list takes an item's text ignoring case, or its index written as a number.
TEST(ParametersTest, ReadsListItemsByTextOrNumber) {
  EXPECT_EQ(Resolve("Mode", "Mid/Side"), 3.0);
  EXPECT_EQ(Resolve("Mode", "ave LINK"), 1.0);
  EXPECT_EQ(Resolve("Mode", "2"), 2.0);
  EXPECT_EQ(Resolve("Thresh Link", "Linked"), 1.0);
}

// A number outside the range is refused with the range and its unit. Text that is not a number, or
// is followed by another unit, is refused as the wrong kind.
TEST(ParametersTest, RefusesValuesOutOfRangeOrOfTheWrongKind) {
  EXPECT_EQ(Refusal("Thresh1", "5"), "Thresh1 = 5 is out of range (-40 to 0 dB)");
  EXPECT_EQ(Refusal("Thresh1", "-40.5"), "Thresh1 = -40.5 is out of range (-40 to 0 dB)");
  EXPECT_EQ(Refusal("OCL Level", "0"), "OCL Level = 0 is out of range (-20 to -0.1 dB)");
  EXPECT_EQ(Refusal("Thresh1", "loud"), "Thresh1 takes a number from -40 to 0 dB, not 'loud'");
  EXPECT_EQ(Refusal("Thresh1", "-20 Hz"), "Thresh1 takes a number from -40 to 0 dB, not '-20 Hz'");
  EXPECT_EQ(Refusal("Mode", "Stereo"),
            "Mode takes 'Peak Link', 'Ave link', 'Left/Right' or 'Mid/Side' (or the item number 0 to 3), not 'Stereo'");
  EXPECT_EQ(Refusal("Mode", "4"),
            "Mode takes 'Peak Link', 'Ave link', 'Left/Right' or 'Mid/Side' (or the item number 0 to 3), not '4'");
  // An item number must be a whole number from 0 to 3, so both 4 and 1.5 are refused.
  EXPECT_EQ(Refusal("Mode", "1.5"),
            "Mode takes 'Peak Link', 'Ave link', 'Left/Right' or 'Mid/Side' (or the item number 0 to 3), not '1.5'");
}
