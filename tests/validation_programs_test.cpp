// The factory programs as a host's validator lists and switches them: every program named, and
// recalled in random order, from the controller or from the process call, always to the same
// settings whatever came before, with the audio running clean between switches.

#include "validation_host.h"

#include "pluginterfaces/base/ustring.h"

#include <set>

using namespace validation;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Adds to the loaded instance the id of the parameter titled "Preset" and the number of programs
// it lists, which every test here uses to map a program to its normalised value.
class ValidationPrograms : public ModuleTest {
protected:
  void SetUp() override {
    ModuleTest::SetUp();
    // A failed assertion in the base SetUp can leave mPlugin null, and returning here keeps IdOf
    // from dereferencing it.
    if (HasFatalFailure())
      return;
    mProgramChange = IdOf(*mPlugin, "Preset");
    mCount = static_cast<int>(mPlugin->Programs().programs.size());
    // Program i maps to i / (mCount - 1), so at least two programs are needed for that divisor to
    // be non-zero.
    ASSERT_GT(mCount, 1);
  }

  // The settings of each program recalled by a fresh instance.
  std::vector<std::vector<double>> Reference() {
    std::vector<std::vector<double>> settings;
    // Each program gets its own new instance, so its reference settings cannot depend on which
    // program was selected before.
    for (int i = 0; i < mCount; ++i) {
      std::unique_ptr<PluginInstance> fresh = NewInstance(*mModule);
      EXPECT_TRUE(fresh->SelectProgram(i).IsOk());
      settings.push_back(Snapshot(*fresh));
    }
    return settings;
  }

  ParamID mProgramChange = 0;
  int mCount = 0;
};

} // namespace

TEST_F(ValidationPrograms, EveryProgramIsNamedOnceAndItsNameIsTheProgramChangeText) {
  std::set<std::string> names;
  for (int i = 0; i < mCount; ++i) {
    const std::string& name = mPlugin->Programs().programs[i];
    EXPECT_FALSE(name.empty()) << i;
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    String128 text{};
    // With 19 programs, program 9 maps to 9 / 18 = 0.5, and the text shown at that value must be
    // the program's name.
    ASSERT_EQ(mPlugin->Controller()->getParamStringByValue(mProgramChange, static_cast<double>(i) / (mCount - 1), text),
              kResultOk);
    EXPECT_EQ(ToUtf8(text), name);
    double normalized = -1.0;
    ASSERT_EQ(mPlugin->Controller()->getParamValueByString(mProgramChange, text, normalized), kResultOk);
    EXPECT_EQ(normalized, static_cast<double>(i) / (mCount - 1)) << name;
  }
}

TEST_F(ValidationPrograms, SwitchedInRandomOrderEachProgramRecallsTheSameSettings) {
  const std::vector<std::vector<double>> reference = Reference();
  // A program that matched program 0 could not be told apart by the snapshot comparison below.
  for (int i = 1; i < mCount; ++i)
    EXPECT_NE(reference[i], reference[0]) << "program " << i << " changes nothing";

  SeededRandom random(0x9E0Bu);
  const Layout& layout = kLayouts[4];
  constexpr int kBlock = 128;
  ASSERT_TRUE(mPlugin->Activate(layout.main, layout.sidechain, 44100, kBlock).IsOk());
  NoiseBlocks blocks(layout, kBlock);
  // Only the program change is ever queued, so room for four parameters is enough.
  ChangeQueue changes(4);
  for (int step = 0; step < 120; ++step) {
    const int program = random.Index(mCount);
    // Odd steps send the program change in the process call's parameter changes at a random sample
    // offset; even steps select it on the controller.
    const bool fromProcess = step % 2 == 1;
    SCOPED_TRACE("step " + std::to_string(step) + ": program " + std::to_string(program) +
                 (fromProcess ? " from the process call" : " from the controller"));
    changes.Clear();
    if (fromProcess)
      changes.Add(mProgramChange, random.Index(kBlock), static_cast<double>(program) / (mCount - 1));
    else
      ASSERT_TRUE(mPlugin->SelectProgram(program).IsOk());
    blocks.Fill(random, kBlock, random.Uniform(0.0, 1.0));
    ASSERT_TRUE(blocks.Process(*mPlugin, kBlock, changes.Get()).IsOk());
    int channel = 0;
    const int unclean = blocks.FirstUncleanOutput(kBlock, channel);
    // The streamed sample is evaluated only when the assertion fails, which is when unclean is a
    // valid index.
    ASSERT_EQ(unclean, -1) << "channel " << channel << " value " << blocks.Output(channel)[unclean];
    // Whatever program and noise came before, the settings must equal the fresh instance's
    // settings for this program.
    ASSERT_EQ(Snapshot(*mPlugin), reference[program]);
  }
}
