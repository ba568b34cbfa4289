// Every parameter as a host's validator probes it: its value shown as text and the text read
// back, and random normalised values set, read and mapped to plain values and back.

#include "validation_host.h"

#include "pluginterfaces/base/ustring.h"

using namespace validation;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

class ValidationParameters : public ModuleTest {
protected:
  IEditController& Controller() { return *mPlugin->Controller(); }

  std::string Text(ParamID id, double normalized) {
    String128 text{};
    EXPECT_EQ(Controller().getParamStringByValue(id, normalized, text), kResultOk) << normalized;
    return ToUtf8(text);
  }

  double Value(ParamID id, const std::string& text) {
    String128 utf16{};
    FromUtf8(text.c_str(), utf16, 128);
    double normalized = -1.0;
    EXPECT_EQ(Controller().getParamValueByString(id, utf16, normalized), kResultOk) << text;
    return normalized;
  }

  // The normalised values a validator tries: both ends, an even grid and random values.
  std::vector<double> Probes(SeededRandom& random) {
    std::vector<double> values;
    for (int i = 0; i <= 20; ++i)
      values.push_back(i / 20.0);
    for (int i = 0; i < 200; ++i)
      values.push_back(random.Uniform(0.0, 1.0));
    return values;
  }
};

} // namespace

TEST_F(ValidationParameters, ValueToTextToValueSettlesOnTheSameText) {
  SeededRandom random(0x7E47u);
  const std::vector<double> probes = Probes(random);
  for (const ParameterDescription& p : mPlugin->Parameters()) {
    SCOPED_TRACE(p.title);
    for (double v : probes) {
      const std::string text = Text(p.id, v);
      ASSERT_FALSE(text.empty()) << v;
      const double back = Value(p.id, text);
      ASSERT_GE(back, 0.0) << text;
      ASSERT_LE(back, 1.0) << text;
      // The text is what the user reads: reading it back must show the same number (a value just
      // below zero shows "-0.0" and reads back as zero, which shows as "0.0").
      const std::string again = Text(p.id, back);
      if (again != text) {
        ASSERT_FALSE(p.IsList()) << v << " read back as " << back;
        ASSERT_EQ(std::strtod(again.c_str(), nullptr), std::strtod(text.c_str(), nullptr)) << v << ": " << text << " then " << again;
      }
      if (p.stepCount > 0) {
        // A stepped parameter's text names its step exactly.
        const double step = std::round(v * p.stepCount) / p.stepCount;
        ASSERT_EQ(back, step) << text;
      }
    }
  }
}

TEST_F(ValidationParameters, RandomNormalisedValuesAreHeldAndMapToPlainValuesAndBack) {
  SeededRandom random(0x4A11u);
  const std::vector<double> probes = Probes(random);
  for (const ParameterDescription& p : mPlugin->Parameters()) {
    if (p.IsProgramChange())
      continue;
    SCOPED_TRACE(p.title);
    for (double v : probes) {
      ASSERT_EQ(Controller().setParamNormalized(p.id, v), kResultOk) << v;
      const double held = Controller().getParamNormalized(p.id);
      if (p.stepCount > 0)
        ASSERT_EQ(held, std::round(v * p.stepCount) / p.stepCount) << v;
      else
        ASSERT_NEAR(held, v, 1e-12);
      const double plain = Controller().normalizedParamToPlain(p.id, held);
      ASSERT_GE(plain, std::min(p.minPlain, p.maxPlain)) << v;
      ASSERT_LE(plain, std::max(p.minPlain, p.maxPlain)) << v;
      ASSERT_NEAR(Controller().plainParamToNormalized(p.id, plain), held, 1e-12) << v;
      // Setting what was read changes nothing but the last bits of a curved mapping.
      ASSERT_EQ(Controller().setParamNormalized(p.id, held), kResultOk);
      ASSERT_NEAR(Controller().getParamNormalized(p.id), held, p.stepCount > 0 ? 0.0 : 1e-12) << v;
    }
    for (double outside : {-0.01, 1.01, std::nan("")})
      EXPECT_EQ(Controller().setParamNormalized(p.id, outside), kResultFalse) << outside;
  }
}
