// Evenlane's AAX description, registered with the recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "AAXDescribe.h"
#include "AAX_CHostServices.h"
#include "AAX_Exception.h"
#include "AAX_Init.h"
#include "IPlugAAX_GUI.h"
#include "IPlugAAX_Parameters.h"
#include "RecordingHost.h"
#include "RegistrationReport.h"
#include "aax_test_helpers.h"

using aaxhost::RecordingComponent;
using aaxhost::RecordingEffect;
using aaxhost::RecordingHost;
using iplug::AaxSetupInfo;
using iplug::IBusInfo;
using iplug::IOConfig;

namespace
{
// Builds an I/O configuration with one bus per listed count, in order, inputs then outputs. For
// example, MakeConfig({2, 5}, {1, 5}) gives input buses of 2 and 5 channels and output buses of 1
// and 5 channels.
IOConfig MakeConfig(std::vector<int> inputs, std::vector<int> outputs)
{
  IOConfig config;
  for (int n : inputs)
    config.mBusInfo[iplug::kInput].push_back(IBusInfo{iplug::kInput, n});
  for (int n : outputs)
    config.mBusInfo[iplug::kOutput].push_back(IBusInfo{iplug::kOutput, n});
  return config;
}

// Runs the registration entry point with the recording host; the definition pointer it may fill is
// never examined.
ACFRESULT Register(RecordingHost& host)
{
  IACFPluginDefinition* definition = nullptr;
  return AAXRegisterPlugin(&host, &definition);
}

// True when text ends with tail; the size check keeps compare from starting before the beginning
// of text.
bool EndsWith(const std::string& text, const std::string& tail)
{
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Requires exactly count reports, each pointing into the description source, with a positive line,
// the note err == AAX_SUCCESS and flag 1.
void ExpectAssertReports(const RecordingHost& host, size_t count)
{
  ASSERT_EQ(host.Services().AssertReports().size(), count);
  for (const auto& report : host.Services().AssertReports())
  {
    EXPECT_TRUE(EndsWith(report.mFile, "AAXDescribe.cpp")) << report.mFile;
    EXPECT_GT(report.mLine, 0);
    EXPECT_EQ(report.mNote, "err == AAX_SUCCESS");
    EXPECT_EQ(report.mFlags, 1);
  }
}
} // namespace

// Each channel count must give the same stem format on the input and the output side. Counts with
// no format of their own, such as zero, nine, eleven, 64 and -1, all map to one shared value.
TEST(AaxStemFormat, ChannelCountsMapToTheirStemFormats)
{
  const struct
  {
    int channels;
    uint32_t format;
  } table[] = {{1, 0x00000001}, {2, 0x00010002}, {3, 0x00020003}, {4, 0x00040004}, {5, 0x00050005},
               {6, 0x00060006}, {7, 0x000B0007}, {8, 0x000C0008}, {10, 0x000D000A}, {12, 0x001A000C},
               {0, 0xFF9C0000}, {9, 0xFF9C0000}, {11, 0xFF9C0000}, {13, 0xFF9C0000}, {64, 0xFF9C0000},
               {-1, 0xFF9C0000}};
  for (const auto& row : table)
  {
    // The bus is looked up by direction and index: put the count on the second bus of each direction.
    const IOConfig config = MakeConfig({2, row.channels}, {1, row.channels});
    // Bus index 1 is the second bus, so the first bus, with 2 or 1 channels, must not affect the
    // answer.
    EXPECT_EQ(uint32_t(StemFormatForChannels(0, 1, config)), row.format) << row.channels << " input channels";
    EXPECT_EQ(uint32_t(StemFormatForChannels(1, 1, config)), row.format) << row.channels << " output channels";
  }
}

TEST(AaxFillSetupInfo, FillsOneConfigurationsRecord)
{
  AaxSetupInfo info;
  // The two ids passed in come back in mPluginID and mAudiosuiteID. The manufacturer and product
  // ids are not arguments, yet they are still filled.
  FillSetupInfo(MakeConfig({2}, {2}), 0x49454632, 0x49454132, info);
  EXPECT_EQ(info.mInputStemFormat, 0x00010002u);
  EXPECT_EQ(info.mOutputStemFormat, 0x00010002u);
  EXPECT_EQ(info.mNumAuxOutputStems, 0);
  EXPECT_EQ(info.mManufacturerID, 0x5166726Eu);
  EXPECT_EQ(info.mProductID, 0x64657A69u);
  EXPECT_EQ(info.mPluginID, 0x49454632u);
  EXPECT_EQ(info.mAudiosuiteID, 0x49454132u);
  EXPECT_TRUE(info.mCanBypass);
  EXPECT_FALSE(info.mNeedsInputMIDI);
  EXPECT_STREQ(info.mInputMIDINodeName, "Evenlane Midi");
  EXPECT_EQ(info.mInputMIDIChannelMask, 1u);
  EXPECT_FALSE(info.mNeedsOutputMIDI);
  EXPECT_STREQ(info.mOutputMIDINodeName, "Evenlane Midi");
  EXPECT_EQ(info.mOutputMIDIChannelMask, 1u);
  EXPECT_TRUE(info.mNeedsTransport);
  EXPECT_EQ(info.mLatency, 0);
  // What it does not fill keeps its default.
  EXPECT_FALSE(info.mWantsSideChain);
  EXPECT_FALSE(info.mNeedsGlobalMIDI);
  EXPECT_TRUE(info.mMultiMonoSupport);
  EXPECT_EQ(info.mHybridInputStemFormat, 0xFF9C0000u);

  // With several buses, the main stems come from the first bus on each side, and the output buses
  // after the first count as aux stems: three output buses give two.
  AaxSetupInfo mixed;
  FillSetupInfo(MakeConfig({1, 1}, {6, 2, 2}), 0x49454631, 0x49454131, mixed);
  EXPECT_EQ(mixed.mInputStemFormat, 0x00000001u);
  EXPECT_EQ(mixed.mOutputStemFormat, 0x00060006u);
  EXPECT_EQ(mixed.mNumAuxOutputStems, 2);
}

// Every component of the registered effect must render through the same static callback, and the
// effect must carry the callbacks that create its parameters and GUI objects.
TEST(AaxDescribeEffect, OneEffectWithTwoSideChainedComponents)
{
  RecordingHost host;
  ASSERT_EQ(Register(host), ACF_OK);
  aaxtest::ExpectEvenlaneDescription(host);
  const RecordingEffect& effect = *host.Collection().Effects().at(0).mDescriptor;
  for (const RecordingComponent* component : effect.Components())
    EXPECT_EQ(component->ProcessProcs().at(0).mProc, &iplug::AAX_CIPlugParameters::StaticRenderAudio);
  EXPECT_EQ(effect.FindProcPtr(kAAX_ProcPtrID_Create_EffectParameters),
            reinterpret_cast<void*>(&iplug::AAX_CIPlugParameters::Create));
  EXPECT_EQ(effect.FindProcPtr(kAAX_ProcPtrID_Create_EffectGUI),
            reinterpret_cast<void*>(&iplug::AAX_CEffectGUI_IPLUG::Create));
}

TEST(AaxDescribeEffect, CallsReachTheCollectionInOrder)
{
  RecordingHost host;
  ASSERT_EQ(DescribeEffect(&host.Collection()), AAX_SUCCESS);
  std::vector<std::string> collectionCalls;
  // Keeps only the collection calls and the effect's Add calls; rfind at position 0 works as a
  // starts-with test.
  for (const std::string& call : host.Session().Calls())
    if (call.rfind("Collection::", 0) == 0 || call.rfind("Effect::Add", 0) == 0)
      collectionCalls.push_back(call);
  // The effect name and package name alternate, twice each, before the category, both components
  // and both callbacks. The effect is added before the maker and version are set.
  const std::vector<std::string> expected{
    "Collection::NewDescriptor", "Effect::AddName",      "Collection::AddPackageName", "Effect::AddName",
    "Collection::AddPackageName", "Effect::AddCategory", "Effect::AddComponent",      "Effect::AddComponent",
    "Effect::AddProcPtr",        "Effect::AddProcPtr",   "Collection::AddEffect",      "Collection::SetManufacturerName",
    "Collection::SetPackageVersion"};
  EXPECT_EQ(collectionCalls, expected);
}

TEST(AaxDescribeEffect, NoDescriptorYieldsNullObjectAndNoOtherCall)
{
  RecordingHost host;
  // With no descriptor to fill, the description stops after its first call.
  host.Session().FailOn("Collection::NewDescriptor", AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(DescribeEffect(&host.Collection()), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(host.Session().Calls(), std::vector<std::string>{"Collection::NewDescriptor"});
}

TEST(AaxDescribeEffect, FailingCategoryLeavesNoEffectButSetsMakerAndVersion)
{
  RecordingHost host;
  host.Session().FailOn("Effect::AddCategory", AAX_ERROR_INVALID_ARGUMENT);
  // The category failure comes back as the registration result, and the effect is never added to
  // the collection.
  EXPECT_EQ(Register(host), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_TRUE(host.Collection().Effects().empty());
  EXPECT_EQ(host.Collection().ManufacturerName(), "Qfrn");
  EXPECT_EQ(host.Collection().PackageVersion(), 0x00010003u);
  // The description goes on: both components and both callbacks are still offered.
  const auto& calls = host.Session().Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Effect::AddComponent"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Effect::AddProcPtr"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Collection::AddEffect"), 0);
  // One report after each component and one for the effect.
  ExpectAssertReports(host, 3);
  // The registration entry turns the failure into a single trace message that names the code.
  ASSERT_EQ(host.Services().TraceMessages().size(), 1u);
  EXPECT_EQ(host.Services().TraceMessages()[0].mMessage,
            "AAXRegisterPlugin exception caught: AAX_ERROR_INVALID_ARGUMENT (-20008)");
}

TEST(AaxDescribeEffect, ResultsCombineByOrAndPackageCallsDoNotTakePart)
{
  const struct
  {
    const char* call;
    AAX_Result code;
    AAX_Result expected;
    size_t reports;
  } cases[] = {
    {"Effect::AddName", -1, -1, 3},
    {"Effect::AddProcPtr", 0x10, 0x10, 1},
    {"Collection::AddEffect", AAX_ERROR_DUPLICATE_EFFECT_ID, AAX_ERROR_DUPLICATE_EFFECT_ID, 1},
    {"Collection::AddPackageName", -5, AAX_SUCCESS, 0},
    {"Collection::SetManufacturerName", -5, AAX_SUCCESS, 0},
    {"Collection::SetPackageVersion", -5, AAX_SUCCESS, 0},
  };
  // Each case fails one call. A failure in an effect call comes back as the result and keeps the
  // effect out, while a failing package-name, maker or version call still ends in success.
  for (const auto& c : cases)
  {
    RecordingHost host;
    host.Session().FailOn(c.call, c.code);
    // Host services are installed for the direct call so that assertion reports reach the
    // recording services, and they are removed before the next case.
    AAX_CHostServices::Set(&host);
    EXPECT_EQ(DescribeEffect(&host.Collection()), c.expected) << c.call;
    AAX_CHostServices::Set(nullptr);
    EXPECT_EQ(host.Collection().Effects().size(), c.expected == AAX_SUCCESS ? 1u : 0u) << c.call;
    ExpectAssertReports(host, c.reports);
  }

  // Two failures of different codes are OR-ed together.
  RecordingHost host;
  // The two failure codes share no bits, so the combined result 0x101 keeps both of them.
  host.Session().FailOn("Effect::AddCategory", 0x100);
  host.Session().FailOn("Effect::AddProcPtr", 0x001);
  EXPECT_EQ(DescribeEffect(&host.Collection()), 0x101);
}

TEST(AaxDescribeEffect, ResultErrorInAComponentPassesThroughAndIsLogged)
{
  RecordingHost host;
  host.Session().FailOn("Component::AddSideChainIn", AAX_ERROR_INVALID_ARGUMENT);
  // The ResultError raised in a component leaves DescribeEffect uncaught, so the callbacks, maker
  // and version are never reached.
  EXPECT_THROW(DescribeEffect(&host.Collection()), AAX::Exception::ResultError);
  // The later steps do not happen.
  const std::vector<std::string>& calls = host.Session().Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Component::AddSideChainIn"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Effect::AddProcPtr"), 0);
  EXPECT_TRUE(host.Collection().ManufacturerName().empty());
  EXPECT_FALSE(host.Collection().HasPackageVersion());

  RecordingHost registering;
  registering.Session().FailOn("Component::AddSideChainIn", AAX_ERROR_INVALID_ARGUMENT);
  // Through the registration entry, the same error is caught, returned as its code and traced
  // once.
  EXPECT_EQ(Register(registering), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_TRUE(registering.Collection().Effects().empty());
  ASSERT_EQ(registering.Services().TraceMessages().size(), 1u);
  EXPECT_EQ(registering.Services().TraceMessages()[0].mMessage,
            "AAXRegisterPlugin exception caught: AAX_ERROR_INVALID_ARGUMENT (-20008)");
}

// Two registrations must make identical call sequences, and the second collection must hold
// exactly one effect.
TEST(AaxDescribeEffect, EveryRegistrationDescribesAfresh)
{
  RecordingHost first, second;
  ASSERT_EQ(Register(first), ACF_OK);
  ASSERT_EQ(Register(second), ACF_OK);
  EXPECT_EQ(first.Session().Calls(), second.Session().Calls());
  EXPECT_EQ(second.Collection().Effects().size(), 1u);
}

TEST(AaxDescribeEffect, ReportsAreDroppedWhenTheHostOffersNoServices)
{
  // Built with false, the host offers no services. The failure still comes back and the maker is
  // still set, but no report or trace is kept.
  RecordingHost host(false);
  host.Session().FailOn("Effect::AddCategory", AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(Register(host), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_TRUE(host.Services().AssertReports().empty());
  EXPECT_TRUE(host.Services().TraceMessages().empty());
  EXPECT_EQ(host.Collection().ManufacturerName(), "Qfrn");
}

TEST(AaxRegistrationReport, ShowsWhatTheEffectDescribed)
{
  RecordingHost host;
  ASSERT_EQ(Register(host), ACF_OK);
  std::ostringstream out;
  aaxhost::PrintRegistration(out, host);
  const std::string text = out.str();
  // Each fragment must appear somewhere in the printed report; the order between fragments is not
  // checked.
  for (const char* line :
       {"effect \"com.Quillfern.aax.Evenlane\"\n  names: \"Evenlane\", \"Evenlane\"\n  categories: 2 (dynamics)\n",
        "  component 1\n", "  component 2\n", "MIDI node \"Transport\" (transport, mask 0x0000FFFF)",
        "       11 manufacturer ID            'Qfrn' (0x5166726E)\n",
        "       14 AudioSuite plug-in ID      'IEA2' (0x49454132)\n",
        "       52 output stem format         0x00010002 (2 channels)\n",
        "      116 side-chain input           1\n",
        "  callback 0: creates the parameters object\n  callback 1: creates the GUI object\n",
        "package names: \"Evenlane\", \"Evenlane\"\nmanufacturer name: \"Qfrn\"\npackage version: 0x00010003\n"
        "assertion reports: none\ntrace messages: none\n"})
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << text;
}
