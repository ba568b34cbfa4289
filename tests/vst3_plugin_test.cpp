// The plug-in's VST3 side, driven through the built module: parameters as a host sees them,
// presets and program change, bus arrangements, set-up and latency, the process call with its
// parameter changes, the component handler and the stored state.

#include "PluginInstance.h"
#include "PluginModule.h"
#include "vst3_single_precision.h"
#include "wait_until.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace evenlane::host;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Parameter IDs equal their indices in the host's list, as the listing test checks. kProgramChange
// lies outside that range and is listed after them.
constexpr ParamID kOutputTrim = 3;
constexpr ParamID kMode = 7;
constexpr ParamID kThresh2 = 9;
constexpr ParamID kThreshLink = 13;
constexpr ParamID kThresh1 = 17;
constexpr ParamID kRatio1 = 18;
constexpr ParamID kProgramChange = 65537;
// Counts the plug-in's own parameters; the controller lists one more, the program change.
constexpr int kNumParams = 25;

// Preset names in program-list order. A preset's index is its program number, and its normalised
// program-change value is that index over 18.
const char* const kPresetNames[] = {"Default",      "UpComp",        "DownComp",    "UpExpand",   "DownExpand",
                                    "LRMaster",     "MSMaster",      "CDtoCassette", "DecompressTop", "RangeExpand",
                                    "LeadVox",      "BkgVox",        "Leveler",     "WebRadio",   "ParallelDrums",
                                    "RhythmGtr",    "BassGtr",       "FilmDialog",  "ExpGate"};

class VST3PluginTest : public ::testing::Test {
protected:
  // Every test loads the module and one instance; a failure stops the test before Controller()
  // could dereference a null instance.
  void SetUp() override {
    const Status loaded = PluginModule::Load(EVENLANE_VST3_MODULE, mModule);
    ASSERT_TRUE(loaded.IsOk()) << loaded.Message();
    mPlugin = NewInstance();
    ASSERT_NE(mPlugin, nullptr);
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
  // returns a value; callers check the returned pointer for null.
  std::unique_ptr<PluginInstance> NewInstance() {
    std::unique_ptr<PluginInstance> instance;
    const Status created = PluginInstance::Create(*mModule, instance);
    EXPECT_TRUE(created.IsOk()) << created.Message();
    return instance;
  }

  IEditController& Controller() { return *mPlugin->Controller(); }
  // Maps the controller's normalised value back to plain units, as a host displays it. It can
  // differ from Held while a recall is still waiting for the audio thread.
  double Plain(ParamID id) { return Controller().normalizedParamToPlain(id, Controller().getParamNormalized(id)); }
  // The value the plug-in holds, as its saved state gives it (after the state's 20-byte header).
  double Held(ParamID id) {
    std::vector<uint8> state;
    EXPECT_TRUE(mPlugin->SaveState(state).IsOk());
    double value = 0.0;
    // Plain values are stored as doubles in ID order, so ID 17 sits at bytes 156 to 163; a state
    // too short for the ID gives 0.0.
    if (state.size() >= 20 + (id + 1) * sizeof(double))
      std::memcpy(&value, state.data() + 20 + id * sizeof(double), sizeof(double));
    return value;
  }

  std::string Text(ParamID id, double normalized) {
    String128 text{};
    EXPECT_EQ(Controller().getParamStringByValue(id, normalized, text), kResultOk);
    return ToUtf8(text);
  }

  // Snapshots the 25 normalised values, leaving out the program change, to compare two instances
  // or one instance before and after.
  std::vector<double> Values(PluginInstance& plugin) {
    std::vector<double> values;
    for (ParamID id = 0; id < kNumParams; ++id)
      values.push_back(plugin.Controller()->getParamNormalized(id));
    return values;
  }

  // Processes one stereo block; each change is (parameter, offset, normalised value).
  std::vector<double> ProcessBlock(PluginInstance& plugin, const std::vector<double>& input,
                                   const std::vector<std::tuple<ParamID, int, double>>& changes) {
    // Has room for every parameter plus the program change, with up to 8 points each.
    ParameterChanges queue(kNumParams + 1, 8);
    for (const auto& [id, offset, value] : changes) {
      // addParameterData returns the existing queue when the ID was added before, so two changes
      // to one parameter become two points in one queue.
      int32 index = 0;
      queue.addParameterData(id, index)->addPoint(offset, value, index);
    }
    // Both channels get the same input, so the outputs must match too; working on copies leaves
    // the caller's input unchanged.
    std::vector<double> left = input, right = input, outLeft(input.size()), outRight(input.size());
    double* in[2] = {left.data(), right.data()};
    double* out[2] = {outLeft.data(), outRight.data()};
    // The side-chain pointer is null, so the block runs without side-chain input.
    const Status processed = plugin.Process(in, nullptr, out, static_cast<int>(input.size()), &queue);
    EXPECT_TRUE(processed.IsOk()) << processed.Message();
    EXPECT_EQ(outLeft, outRight);
    return outLeft;
  }

  std::unique_ptr<PluginModule> mModule;
  std::unique_ptr<PluginInstance> mPlugin;
};

} // namespace

TEST_F(VST3PluginTest, ParametersAsAHostListsThem) {
  // The list holds the 25 plug-in parameters and the program change after them.
  ASSERT_EQ(Controller().getParameterCount(), kNumParams + 1);
  const struct {
    int index;
    const char* title;
    const char* units;
    int32 stepCount;
    double defaultNormalized;
    bool list;
  } cases[] = {
      {0, "SC HPF", "Hz", 0, 0.5440680443502756, false},
      {1, "Input Trim", "dB", 0, 0.5, false},
      {2, "Output Mix", "%", 0, 1.0, false},
      {4, "Sidechain", "", 1, 0.0, true},
      {6, "Ave2 Rel", "", 0, 0.41140808993222105, false},
      {7, "Mode", "", 3, 0.0, true},
      {9, "Thresh2", "dB", 0, 0.625, false},
      {10, "Ratio2", ": 1", 0, 0.6524768246533537, false},
      {11, "MaxGain2", "dB", 0, 1.0, false},
      {12, "MaxAttn2", "dB", 0, 0.0, false},
      {13, "Thresh Link", "", 1, 0.0, true},
      {18, "Ratio1", ": 1", 0, 0.6524768246533537, false},
      {24, "OCL Level", "dB", 0, 0.9999999999251199, false},
  };
  // Only a sample of parameters is checked. Each must have an ID equal to its list index and be
  // automatable, and only the listed ones carry kIsList.
  for (const auto& c : cases) {
    ParameterInfo info;
    ASSERT_EQ(Controller().getParameterInfo(c.index, info), kResultOk);
    SCOPED_TRACE(c.title);
    EXPECT_EQ(info.id, static_cast<ParamID>(c.index));
    EXPECT_EQ(ToUtf8(info.title), c.title);
    EXPECT_EQ(ToUtf8(info.units), c.units);
    EXPECT_EQ(info.stepCount, c.stepCount);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, c.defaultNormalized);
    EXPECT_TRUE(info.flags & ParameterInfo::kCanAutomate);
    EXPECT_EQ((info.flags & ParameterInfo::kIsList) != 0, c.list);
  }
  // Index 25 is the program change: 19 presets give 18 steps.
  ParameterInfo program;
  ASSERT_EQ(Controller().getParameterInfo(kNumParams, program), kResultOk);
  EXPECT_EQ(program.id, kProgramChange);
  EXPECT_EQ(program.stepCount, 18);
  EXPECT_EQ(program.flags, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList);
  // One past the end is refused with kResultFalse.
  EXPECT_EQ(Controller().getParameterInfo(kNumParams + 1, program), kResultFalse);
}

TEST_F(VST3PluginTest, ValueTextsAndPlainValues) {
  // Mode has 4 entries and 3 steps, so its entries lie one third apart in normalised value.
  EXPECT_EQ(Text(kMode, 0.0), "Peak Link");
  EXPECT_EQ(Text(kMode, 1.0 / 3.0), "Ave link");
  EXPECT_EQ(Text(kMode, 2.0 / 3.0), "Left/Right");
  EXPECT_EQ(Text(kMode, 1.0), "Mid/Side");
  EXPECT_EQ(Text(4, 1.0), "EXT SC");
  EXPECT_EQ(Text(kThreshLink, 0.0), "Indepent");
  EXPECT_EQ(Text(kThresh1, 0.625), "-15.0");
  // Ratio1's mapping is not linear: normalised 0.5 shows as 0.66, while plain 1.0 sits at about
  // 0.652.
  EXPECT_EQ(Text(kRatio1, 0.5), "0.66");
  EXPECT_EQ(Text(0, 0.5), "63");
  EXPECT_EQ(Text(6, 0.5), "7.1");
  // 0.5 × 18 = 9, the tenth name in kPresetNames.
  EXPECT_EQ(Text(kProgramChange, 0.5), "RangeExpand");

  EXPECT_NEAR(Controller().normalizedParamToPlain(kRatio1, 0.5), 0.6649, 5e-5);
  EXPECT_NEAR(Controller().normalizedParamToPlain(0, 0.5), 63.25, 5e-3);
  EXPECT_NEAR(Controller().normalizedParamToPlain(6, 0.5), 7.071, 5e-4);
  // -15 dB at 0.625 matches the default that the listing test expects for Thresh2.
  EXPECT_DOUBLE_EQ(Controller().plainParamToNormalized(kThresh1, -15.0), 0.625);
  EXPECT_DOUBLE_EQ(Controller().plainParamToNormalized(kRatio1, 1.0), 0.6524768246533537);

  String128 text{};
  FromUtf8("Mid/Side", text, 128);
  double normalized = -1;
  // Text maps back the other way: the last Mode entry gives exactly 1.0, and UpComp, the second
  // preset, gives 1/18.
  ASSERT_EQ(Controller().getParamValueByString(kMode, text, normalized), kResultOk);
  EXPECT_EQ(normalized, 1.0);
  FromUtf8("UpComp", text, 128);
  ASSERT_EQ(Controller().getParamValueByString(kProgramChange, text, normalized), kResultOk);
  EXPECT_DOUBLE_EQ(normalized, 1.0 / 18.0);
  // A normalised value above 1 and an unknown ID are both refused with kResultFalse.
  EXPECT_EQ(Controller().getParamStringByValue(kThresh1, 1.5, text), kResultFalse);
  EXPECT_EQ(Controller().getParamStringByValue(99, 0.5, text), kResultFalse);
}

TEST_F(VST3PluginTest, FactoryPresetsAreOneProgramList) {
  UnitInfo unit;
  // The unit interface is queried from the component. Its one unit owns the single program list,
  // whose ID equals the program-change parameter's ID.
  FUnknownPtr<IUnitInfo> units(mPlugin->Component());
  ASSERT_TRUE(units);
  ASSERT_EQ(units->getUnitCount(), 1);
  ASSERT_EQ(units->getUnitInfo(0, unit), kResultOk);
  EXPECT_EQ(unit.programListId, 65537);
  ASSERT_EQ(units->getProgramListCount(), 1);
  ProgramListInfo list;
  ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
  EXPECT_EQ(list.id, 65537);
  EXPECT_EQ(ToUtf8(list.name), "Factory Presets");
  ASSERT_EQ(list.programCount, 19);
  for (int32 i = 0; i < 19; ++i) {
    String128 name{};
    ASSERT_EQ(units->getProgramName(65537, i, name), kResultOk);
    EXPECT_EQ(ToUtf8(name), kPresetNames[i]);
  }
  String128 name{};
  // Index 19 is past the last preset, and list ID 1 names no list, so both calls fail.
  EXPECT_EQ(units->getProgramName(65537, 19, name), kResultFalse);
  EXPECT_EQ(units->getProgramName(1, 0, name), kResultFalse);
}

TEST_F(VST3PluginTest, ProgramChangeRecallsPresetRoundOf18TimesTheValue) {
  const struct {
    double x;
    int preset;
    double thresh1;
    double ratio1;
  } cases[] = {{0.03, 1, -12, 0.5}, {1.0, 18, -30, 2}, {0.5, 9, -17, 1.15f}, {0.0, 0, -15, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(kPresetNames[c.preset]);
    ASSERT_EQ(Controller().setParamNormalized(kProgramChange, c.x), kResultOk);
    // The stored program value is snapped to the chosen preset's index over 18, not left at x.
    EXPECT_DOUBLE_EQ(Controller().getParamNormalized(kProgramChange) * 18, c.preset);
    // Each of these presets gives both threshold sets the same value.
    EXPECT_EQ(Plain(kThresh1), c.thresh1);
    EXPECT_EQ(Plain(kThresh2), c.thresh1);
    EXPECT_NEAR(Plain(kRatio1), c.ratio1, 1e-12);
  }
  // A value above 1 is refused.
  EXPECT_EQ(Controller().setParamNormalized(kProgramChange, 1.5), kResultFalse);
}

TEST_F(VST3PluginTest, AcceptsTheFiveChannelConfigurationsAndAdaptsToTheRequestedOutputOtherwise) {
  IAudioProcessor& p = *mPlugin->Processor();
  const SpeakerArrangement M = SpeakerArr::kMono, S = SpeakerArr::kStereo, E = SpeakerArr::kEmpty;
  // Three speakers, a count that no configuration uses.
  const SpeakerArrangement three = SpeakerArr::kStereo | SpeakerArr::kMono;
  // Each request starts from stereo with a stereo side-chain; a refused one leaves the
  // configuration with the requested output and the nearest side-chain, or nothing changed when
  // no configuration has that output. Only the number of speakers counts.
  const struct {
    std::vector<SpeakerArrangement> in;
    SpeakerArrangement out;
    bool accepted;
    // The arrangements read back after the request.
    SpeakerArrangement main, sidechain, output; // afterwards
  } cases[] = {
      {{M}, M, true, M, E, M},
      {{M, E}, M, true, M, E, M},
      {{M, M}, M, true, M, M, M},
      {{S}, S, true, S, E, S},
      {{S, E}, S, true, S, E, S},
      {{S, M}, S, true, S, M, S},
      {{S, S}, S, true, S, S, S},
      {{kSpeakerL}, kSpeakerR, true, M, E, M},
      {{M}, S, false, S, E, S},
      {{S}, M, false, M, E, M},
      {{M, S}, M, false, M, M, M},
      {{S, S}, M, false, M, M, M},
      {{M, M}, S, false, S, M, S},
      {{three}, three, false, S, S, S},
      {{S, three}, S, false, S, S, S},
      {{E}, E, false, S, S, S},
  };
  // The stereo reset before each case makes every request start from the same state. A lone L
  // input with an R output is accepted as mono, because only speaker counts are compared.
  for (const auto& c : cases) {
    SpeakerArrangement stereo[2] = {S, S};
    SpeakerArrangement stereoOut = S;
    ASSERT_EQ(p.setBusArrangements(stereo, 2, &stereoOut, 1), kResultOk);
    std::vector<SpeakerArrangement> in = c.in;
    SpeakerArrangement out = c.out;
    SCOPED_TRACE("inputs " + std::to_string(in.size()) + " first " + std::to_string(in[0]) + " output " +
                 std::to_string(out));
    // The buses are read back whatever the answer, since a refused request can still change them.
    EXPECT_EQ(p.setBusArrangements(in.data(), static_cast<int32>(in.size()), &out, 1) == kResultOk, c.accepted);
    SpeakerArrangement main = 0, sidechain = 0, output = 0;
    ASSERT_EQ(p.getBusArrangement(Vst::kInput, 0, main), kResultOk);
    ASSERT_EQ(p.getBusArrangement(Vst::kInput, 1, sidechain), kResultOk);
    ASSERT_EQ(p.getBusArrangement(Vst::kOutput, 0, output), kResultOk);
    EXPECT_EQ(main, c.main);
    EXPECT_EQ(sidechain, c.sidechain);
    EXPECT_EQ(output, c.output);
  }
}

TEST_F(VST3PluginTest, SayingWhatSideChainsItTakesLeavesTheBusesAsTheRefusalLeftThem) {
  // A twin is refused the same layout directly: its buses are the plug-in's answer, which the
  // host's asking afterwards, arrangement by arrangement, must not change.
  std::unique_ptr<PluginInstance> twin = NewInstance();
  ASSERT_NE(twin, nullptr);
  // Reads the main input, side-chain and output arrangements, in that order.
  const auto buses = [](PluginInstance& plugin) {
    std::vector<SpeakerArrangement> arrangements(3, 0);
    EXPECT_EQ(plugin.Processor()->getBusArrangement(Vst::kInput, 0, arrangements[0]), kResultOk);
    EXPECT_EQ(plugin.Processor()->getBusArrangement(Vst::kInput, 1, arrangements[1]), kResultOk);
    EXPECT_EQ(plugin.Processor()->getBusArrangement(Vst::kOutput, 0, arrangements[2]), kResultOk);
    return arrangements;
  };
  // Each pass activates both instances alike, so their buses match before the refusal.
  for (const auto& [main, sidechain] : {std::pair{2, 0}, {1, 1}, {2, 1}, {2, 2}}) {
    SCOPED_TRACE("from " + std::to_string(main) + " channels with a side-chain of " + std::to_string(sidechain));
    ASSERT_TRUE(mPlugin->Activate(main, sidechain, 48000, 512).IsOk());
    ASSERT_TRUE(twin->Activate(main, sidechain, 48000, 512).IsOk());
    // VST3 lets bus arrangements be set only while a component is inactive, so the twin is made
    // inactive before its direct request.
    twin->Deactivate();
    // A mono main input with a stereo side-chain and a mono output is the layout Activate(1, 2)
    // asks for, and no configuration accepts it.
    SpeakerArrangement in[2] = {SpeakerArr::kMono, SpeakerArr::kStereo};
    SpeakerArrangement out = SpeakerArr::kMono;
    ASSERT_NE(twin->Processor()->setBusArrangements(in, 2, &out, 1), kResultOk);
    // Activate's refusal message lists the accepted layouts; its trials of arrangements must leave
    // the buses where the direct refusal left the twin's.
    const Status refused = mPlugin->Activate(1, 2, 48000, 512);
    EXPECT_NE(refused.Message().find("(it takes a mono side-chain with mono in and out, a mono or stereo"),
              std::string::npos)
        << refused.Message();
    EXPECT_EQ(buses(*mPlugin), buses(*twin));
  }
}

TEST_F(VST3PluginTest, LatencyFollowsTheSampleRateTierAndTheHostIsTold) {
  const struct {
    double rate;
    uint32 latency;
  } cases[] = {{44100, 590}, {88199, 590}, {88200, 1140}, {96000, 1140}, {176400, 2240}, {192000, 2240}, {48000, 590}};
  for (const auto& c : cases) {
    ASSERT_TRUE(mPlugin->Activate(2, 0, c.rate, 512).IsOk());
    EXPECT_EQ(mPlugin->Latency(), c.latency) << c.rate;
    mPlugin->Deactivate();
  }
  // The restart flags gathered over all the activations include a latency change.
  EXPECT_TRUE(mPlugin->Edits().RestartFlags() & kLatencyChanged);
}

TEST_F(VST3PluginTest, SetupRefusesUnusableRatesAndBlockSizes) {
  // A rate that is zero, negative, NaN or infinite is refused.
  const double rates[] = {0.0, -48000.0, std::nan(""), INFINITY};
  for (double rate : rates)
    EXPECT_FALSE(mPlugin->Activate(2, 0, rate, 512).IsOk()) << rate;
  EXPECT_FALSE(mPlugin->Activate(2, 0, 48000, 0).IsOk());
  // After preparing for 64 samples, a 65-sample block is refused. Both channels share one buffer
  // here, and the side-chain is null.
  ASSERT_TRUE(mPlugin->Activate(2, 0, 48000, 64).IsOk());
  std::vector<double> in(65, 0.1), out(65);
  double* ins[2] = {in.data(), in.data()};
  double* outs[2] = {out.data(), out.data()};
  EXPECT_FALSE(mPlugin->Process(ins, nullptr, outs, 65, nullptr).IsOk()) << "a block beyond the prepared size";
}

TEST_F(VST3PluginTest, TheLastValueOfEachChangedParameterActsBeforeTheBlock) {
  // Output trim at +20 dB is an amplitude factor of 10, which is the ratio checked below.
  const double plus20 = Controller().plainParamToNormalized(kOutputTrim, 20.0);
  const double zero = Controller().plainParamToNormalized(kOutputTrim, 0.0);
  std::vector<double> input(2048);
  for (size_t i = 0; i < input.size(); ++i)
    input[i] = 0.05 * std::sin(0.01 * static_cast<double>(i));

  std::unique_ptr<PluginInstance> reference = NewInstance();
  std::unique_ptr<PluginInstance> lastIsZero = NewInstance();
  std::unique_ptr<PluginInstance> lastIsPlus20 = NewInstance();
  // Three fresh instances start alike, so their outputs differ only by the queued changes.
  for (PluginInstance* p : {reference.get(), lastIsZero.get(), lastIsPlus20.get()})
    ASSERT_TRUE(p->Activate(2, 0, 48000, 2048).IsOk());
  const std::vector<double> expected = ProcessBlock(*reference, input, {});
  // With points at offsets 0 and 5, only the last value applies, for the whole block, so ending at
  // 0 dB matches the reference sample for sample.
  EXPECT_EQ(ProcessBlock(*lastIsZero, input, {{kOutputTrim, 0, plus20}, {kOutputTrim, 5, zero}}), expected);
  EXPECT_EQ(lastIsZero->Controller()->getParamNormalized(kOutputTrim), zero);
  const std::vector<double> louder =
      ProcessBlock(*lastIsPlus20, input, {{kOutputTrim, 0, zero}, {kOutputTrim, 5, plus20}});
  EXPECT_EQ(lastIsPlus20->Controller()->getParamNormalized(kOutputTrim), plus20);
  // From the first sample on: ten times louder wherever the reference is not silent.
  for (size_t i = 0; i < input.size(); ++i) {
    // Samples where the reference is exactly zero are skipped to avoid dividing by zero; the check
    // after the loop shows the last one is not skipped.
    if (expected[i] != 0.0) {
      ASSERT_NEAR(louder[i] / expected[i], 10.0, 1e-4) << "sample " << i;
    }
  }
  EXPECT_NE(expected[2047], 0.0);
}

TEST_F(VST3PluginTest, TheHostHearsTheSetTwoCopiesOfLinkedThresholds) {
  ASSERT_TRUE(mPlugin->Activate(2, 0, 48000, 256).IsOk());
  const std::vector<double> silence(256, 0.0);
  // Mode entry 2 of 0 to 3 is Left/Right, at normalised 2/3.
  const double leftRight = 2.0 / 3.0;
  const double minus25 = Controller().plainParamToNormalized(kThresh1, -25.0);
  const double minus30 = Controller().plainParamToNormalized(kThresh1, -30.0);

  ProcessBlock(*mPlugin, silence, {{kMode, 0, leftRight}});
  // Clearing the recorded edits after the mode change leaves only what the threshold change itself
  // causes.
  mPlugin->Edits().Clear();
  ProcessBlock(*mPlugin, silence, {{kThresh1, 0, minus25}});
  EXPECT_TRUE(mPlugin->Edits().Edits().empty()) << "independent thresholds in Left/Right make no copy";
  // Thresh2 stays at its default -15 dB while the thresholds are independent.
  EXPECT_EQ(Plain(kThresh2), -15.0);

  // Thresh Link is a two-entry list, so 1.0 selects its second entry.
  ProcessBlock(*mPlugin, silence, {{kThreshLink, 0, 1.0}});
  mPlugin->Edits().Clear();
  ProcessBlock(*mPlugin, silence, {{kThresh1, 0, minus30}});
  // With the sets linked, a set-1 threshold change in the process call reaches the host as exactly
  // one edit of Thresh2, with the same normalised value.
  ASSERT_EQ(mPlugin->Edits().Edits().size(), 1u);
  EXPECT_EQ(mPlugin->Edits().Edits()[0].id, kThresh2);
  EXPECT_EQ(mPlugin->Edits().Edits()[0].value, minus30);
  EXPECT_EQ(Plain(kThresh2), -30.0);
}

TEST_F(VST3PluginTest, StateRoundTripsThroughItsHeader) {
  // 5/18 × 18 = 5, the index of the LRMaster preset.
  ASSERT_EQ(Controller().setParamNormalized(kProgramChange, 5.0 / 18.0), kResultOk); // LRMaster
  std::vector<uint8> state;
  ASSERT_TRUE(mPlugin->SaveState(state).IsOk());
  // A 20-byte header of five 32-bit fields, then 25 doubles: 20 + 200 = 220 bytes.
  ASSERT_EQ(state.size(), 20u + 25u * 8u);
  int32 header[4];
  // Only the first four header fields are read here; the fifth, at byte 16, holds the checksum
  // that the damaged-state cases rewrite.
  std::memcpy(header, state.data(), sizeof(header));
  EXPECT_EQ(header[0], 0x64657A69) << "tag: the product code 'dezi'";
  EXPECT_EQ(header[1], 1) << "version";
  EXPECT_EQ(header[2], 25) << "parameter count";
  EXPECT_EQ(header[3], 200) << "bytes of parameter values";
  double ocl = 0;
  // OCL Level has index 24, the last value, at byte 20 + 24 × 8 = 212.
  std::memcpy(&ocl, state.data() + 20 + 24 * 8, sizeof(ocl));
  EXPECT_EQ(ocl, static_cast<double>(-0.3f)) << "values are the plain values in index order";

  std::unique_ptr<PluginInstance> other = NewInstance();
  // Loading into a fresh instance must reproduce every normalised value.
  ASSERT_TRUE(other->LoadState(state).IsOk());
  EXPECT_EQ(Values(*other), Values(*mPlugin));
}

TEST_F(VST3PluginTest, ForeignTruncatedOrDamagedStatesAreRefusedAndTheCurrentStateKept) {
  std::vector<uint8> good;
  ASSERT_TRUE(mPlugin->SaveState(good).IsOk());
  std::unique_ptr<PluginInstance> other = NewInstance();
  // ExpGate makes the before snapshot differ from the saved values, so a load that applied
  // anything would show.
  ASSERT_EQ(other->Controller()->setParamNormalized(kProgramChange, 1.0), kResultOk); // ExpGate
  const std::vector<double> before = Values(*other);

  const auto patched = [&](size_t at, uint8 value) {
    std::vector<uint8> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // The first values only, with a byte count and an FNV-1a checksum that match them.
  const auto consistentPrefix = [&](size_t nValues) {
    // Keeps the header and the first nValues doubles, while the header's parameter count still
    // says 25.
    std::vector<uint8> bytes(good.begin(), good.begin() + 20 + 8 * static_cast<long>(nValues));
    const uint32_t nBytes = static_cast<uint32_t>(8 * nValues);
    // FNV-1a over the value bytes only: start at 2166136261, XOR in each byte, then multiply by
    // 16777619 modulo 2^32.
    uint32_t hash = 2166136261u;
    for (size_t i = 20; i < bytes.size(); ++i)
      hash = (hash ^ bytes[i]) * 16777619u;
    // Bytes 12 and 16 get the new byte count and checksum, so the only fault left is too few
    // values for the stated parameter count.
    std::memcpy(&bytes[12], &nBytes, 4);
    std::memcpy(&bytes[16], &hash, 4);
    return bytes;
  };
  // Each case breaks one rule. Flipping a bit at byte 159, inside Thresh1's value, is caught only
  // by the checksum.
  const struct {
    const char* what;
    std::vector<uint8> bytes;
  } cases[] = {
      {"empty", {}},
      {"half a header", std::vector<uint8>(good.begin(), good.begin() + 10)},
      {"one byte short", std::vector<uint8>(good.begin(), good.end() - 1)},
      {"another plug-in's tag", patched(0, good[0] ^ 0x01)},
      {"an unknown version", patched(4, 2)},
      {"another parameter count", patched(8, 24)},
      {"a changed value byte", patched(20 + 17 * 8 + 3, good[20 + 17 * 8 + 3] ^ 0x10)},
      {"a changed checksum", patched(16, good[16] ^ 0x80)},
      {"fewer values, consistently counted and summed", consistentPrefix(kNumParams - 1)},
  };
  // A refused load must leave every value as it was, with nothing applied in part.
  for (const auto& c : cases) {
    EXPECT_FALSE(other->LoadState(c.bytes).IsOk()) << c.what;
    EXPECT_EQ(Values(*other), before) << c.what;
  }
  // The good state still loads afterwards, so the refusals left the instance usable.
  ASSERT_TRUE(other->LoadState(good).IsOk());
  EXPECT_EQ(Values(*other), Values(*mPlugin));
}

TEST_F(VST3PluginTest, ASinglePrecisionEchoOfTheCurrentValueLeavesItExact) {
  // LeadVox puts SC HPF at 100 Hz and Ratio1 at 0.333, values no float holds exactly.
  ASSERT_EQ(Controller().setParamNormalized(kProgramChange, 10.0 / 18.0), kResultOk);
  ASSERT_TRUE(mPlugin->Activate(2, 0, 48000, 64).IsOk());
  // ID 0 is SC HPF.
  for (ParamID id : {ParamID(0), kRatio1}) {
    SCOPED_TRACE(id);
    const double exact = Controller().getParamNormalized(id);
    const double plain = Plain(id);
    // The value rounded to float and widened back must differ from the exact one, or the test
    // would not exercise rounding at all.
    const double echo = static_cast<float>(exact);
    ASSERT_NE(echo, exact);
    ASSERT_EQ(Controller().setParamNormalized(id, echo), kResultOk);
    // A value within float rounding of the current one counts as unchanged, both through
    // setParamNormalized and as a point in the process call.
    EXPECT_EQ(Controller().getParamNormalized(id), exact) << "from the controller";
    ProcessBlock(*mPlugin, std::vector<double>(64, 0.0), {{id, 0, echo}});
    EXPECT_EQ(Controller().getParamNormalized(id), exact) << "from the process call";
    EXPECT_EQ(Plain(id), plain);

    // One float step away is a change.
    const double moved = std::nextafter(static_cast<float>(exact), 2.0f);
    ProcessBlock(*mPlugin, std::vector<double>(64, 0.0), {{id, 0, moved}});
    EXPECT_NE(Plain(id), plain);
  }
}

// A host sends back the value it read, as Ardour does after every restart announcement and when
// it loads a session: that changes nothing, exactly or rounded to a float, through the controller
// or the process call, though normalised to plain is not exact (100 Hz would come back as
// 100.00000000000004).
TEST_F(VST3PluginTest, AHostSendingBackEveryValueItReadLeavesTheStateByteForByte) {
  // Saving right after the preset gives the byte image that every echo pass is compared with.
  ASSERT_EQ(Controller().setParamNormalized(kProgramChange, 10.0 / 18.0), kResultOk); // LeadVox
  ASSERT_TRUE(mPlugin->Activate(2, 0, 48000, 64).IsOk());
  std::vector<uint8> before;
  ASSERT_TRUE(mPlugin->SaveState(before).IsOk());
  // Two passes: first the exact doubles read back, then those values rounded to float. Each is
  // sent through the controller and again as block-start points.
  for (bool rounded : {false, true}) {
    SCOPED_TRACE(rounded ? "rounded to a float" : "exact");
    std::vector<std::tuple<ParamID, int, double>> echoes;
    for (ParamID id = 0; id < kNumParams; ++id) {
      const double read = Controller().getParamNormalized(id);
      const double sent = rounded ? static_cast<float>(read) : read;
      ASSERT_EQ(Controller().setParamNormalized(id, sent), kResultOk);
      echoes.emplace_back(id, 0, sent);
    }
    std::vector<uint8> after;
    ASSERT_TRUE(mPlugin->SaveState(after).IsOk());
    EXPECT_EQ(after, before) << "from the controller";
    // The same values then arrive as points at offset 0 in one block.
    ProcessBlock(*mPlugin, std::vector<double>(64, 0.0), echoes);
    ASSERT_TRUE(mPlugin->SaveState(after).IsOk());
    EXPECT_EQ(after, before) << "from the process call";
  }
}

// A state whose set 2 differs from set 1 in Peak Link: restored, set 2 follows set 1, and the host,
// inside its own call (which may hold its locks), hears nothing of it then; the plug-in's own
// thread tells it of the whole state afterwards.
TEST_F(VST3PluginTest, AStateThatCouplesTheSetsIsAnnouncedAfterTheHostsCallNotFromInsideIt) {
  std::vector<uint8> state;
  ASSERT_TRUE(mPlugin->SaveState(state).IsOk());
  // Only Thresh2's stored plain value is changed, to -33 dB, while Mode stays at its default, Peak
  // Link.
  const double thresh2 = -33.0;
  std::memcpy(&state[20 + 8 * kThresh2], &thresh2, sizeof(thresh2));
  // The checksum is worked out again over the value bytes, so the altered state passes the
  // integrity check and loads.
  uint32_t hash = 2166136261u;
  for (size_t i = 20; i < state.size(); ++i)
    hash = (hash ^ state[i]) * 16777619u;
  std::memcpy(&state[16], &hash, sizeof(hash));

  // Clearing first means that any edit recorded now came from inside LoadState.
  mPlugin->Edits().Clear();
  ASSERT_TRUE(mPlugin->LoadState(state).IsOk());
  EXPECT_EQ(Plain(kThresh2), -15.0) << "set 2 follows set 1 in Peak Link";
  EXPECT_TRUE(mPlugin->Edits().Edits().empty()) << "the host was called from inside its setState";
  // The announcement comes from the plug-in's own thread, so the flag check is repeated, with the
  // 1 ms sleep between tries.
  EXPECT_TRUE(waittest::RepeatUntil([&] { return (mPlugin->Edits().RestartFlags() & kParamValuesChanged) != 0; },
                                    [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }));
}

TEST_F(VST3PluginTest, AProgramChangeOnTheControllerWaitsForTheNextBlockWhileProcessing) {
  ASSERT_TRUE(mPlugin->Activate(2, 0, 48000, 64).IsOk());
  // Held reads the saved state, so it shows what the processing side holds, while Plain shows the
  // controller's view.
  ASSERT_EQ(Controller().setParamNormalized(kProgramChange, 1.0), kResultOk); // ExpGate
  EXPECT_EQ(Held(kThresh1), -15.0) << "no recall outside the audio thread while processing";
  EXPECT_EQ(Plain(kThresh1), -30.0) << "the host reads what the program brings";
  // A block, even an empty one, lets the audio thread apply the waiting recall.
  ProcessBlock(*mPlugin, std::vector<double>(64, 0.0), {});
  EXPECT_EQ(Held(kThresh1), -30.0);
  EXPECT_EQ(Plain(kThresh1), -30.0);
  // The program parameter keeps the preset's index: 18 over 18.
  EXPECT_DOUBLE_EQ(Controller().getParamNormalized(kProgramChange) * 18, 18.0);

  mPlugin->Deactivate();
  // Once the instance is inactive, the same kind of change is applied straight away.
  ASSERT_EQ(Controller().setParamNormalized(kProgramChange, 1.0 / 18.0), kResultOk); // UpComp
  EXPECT_EQ(Held(kThresh1), -12.0) << "recalled at once while not processing";
}

TEST_F(VST3PluginTest, SinglePrecisionBlocksSoundLikeDoublePrecisionOnes) {
  // One instance in 64-bit samples through the host, one in 32-bit samples as Ardour feeds it,
  // both stereo with LeadVox: the single-precision output is the double one rounded.
  constexpr int kBlock = 256;
  // This instance is driven by SinglePrecisionHost rather than PluginInstance::Process.
  std::unique_ptr<PluginInstance> single = NewInstance();
  for (PluginInstance* p : {mPlugin.get(), single.get()})
    ASSERT_EQ(p->Controller()->setParamNormalized(kProgramChange, 10.0 / 18.0), kResultOk);
  ASSERT_TRUE(mPlugin->Activate(2, 0, 48000, kBlock).IsOk());
  SinglePrecisionHost host(kBlock, false);
  ASSERT_TRUE(host.Start(*single, 48000));
  for (int block = 0; block < 40; ++block) {
    std::vector<double> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
    for (int i = 0; i < kBlock; ++i) {
      // Inputs are rounded to float first, and the double path gets those same values, so
      // precision is the only difference between the two runs.
      host.Line(0)[i] = static_cast<float>(0.7 * std::sin(0.013 * (block * kBlock + i)));
      host.Line(1)[i] = static_cast<float>(0.4 * std::sin(0.029 * (block * kBlock + i)));
      left[i] = host.Line(0)[i];
      right[i] = host.Line(1)[i];
    }
    double* inputs[2] = {left.data(), right.data()};
    double* outputs[2] = {outLeft.data(), outRight.data()};
    ASSERT_TRUE(mPlugin->Process(inputs, nullptr, outputs, kBlock, nullptr).IsOk());
    ASSERT_EQ(host.Process(*single, kBlock, nullptr, nullptr), kResultOk);
    for (int i = 0; i < kBlock; ++i) {
      ASSERT_EQ(host.Line(4)[i], static_cast<float>(outLeft[i])) << "block " << block << " sample " << i;
      ASSERT_EQ(host.Line(5)[i], static_cast<float>(outRight[i])) << "block " << block << " sample " << i;
    }
  }
  // A non-zero last sample shows the comparison was not between two silent outputs.
  EXPECT_NE(host.Line(4)[kBlock - 1], 0.0f);
  single->Component()->setActive(false);
}
