// The framework's setup record and the component it describes from it.
#include <gtest/gtest.h>

#include <string>

#include "AAX_Exception.h"
#include "AaxSetupInfo.h"
#include "IPlugAAX_Parameters.h"
#include "RecordingHost.h"
#include "aax_test_helpers.h"

using aaxhost::RecordingComponent;
using aaxhost::RecordingEffect;
using aaxhost::RecordingSession;
using iplug::AaxSetupInfo;
using iplug::AAX_CIPlugParameters;

namespace
{
// Runs StaticDescribe once, at construction, against a fresh recording session and effect. The
// session is declared first, so it is built before the effect that is constructed on it.
struct Described
{
  RecordingSession session;
  RecordingEffect effect{session};
  AAX_Result result = AAX_SUCCESS;

  // The result is stored rather than asserted, so each test decides whether a failure is expected.
  // An exception thrown by StaticDescribe leaves the constructor, and the test sees it directly.
  explicit Described(const AaxSetupInfo& setupInfo) { result = AAX_CIPlugParameters::StaticDescribe(&effect, setupInfo); }
  // at(0) throws std::out_of_range when describe registered no component. Tests therefore check
  // the result or the component count before calling this.
  const RecordingComponent& Component() const { return *effect.Components().at(0); }
};
} // namespace

// Pins every default of an untouched record. A changed default shows up here before it silently
// changes what each component built from a default record registers.
TEST(AaxSetupInfo, DefaultsAreTheFrameworkDefaults)
{
  const AaxSetupInfo info;
  EXPECT_FALSE(info.mNeedsGlobalMIDI);
  EXPECT_STREQ(info.mGlobalMIDINodeName, "GlobalMIDI");
  EXPECT_EQ(info.mGlobalMIDIEventMask, 0xFFFFu);
  EXPECT_FALSE(info.mNeedsInputMIDI);
  EXPECT_STREQ(info.mInputMIDINodeName, "InputMIDI");
  EXPECT_EQ(info.mInputMIDIChannelMask, 0xFFFFu);
  EXPECT_EQ(info.mNumAdditionalInputMIDINodes, 0);
  EXPECT_FALSE(info.mNeedsOutputMIDI);
  EXPECT_STREQ(info.mOutputMIDINodeName, "OutputMIDI");
  EXPECT_EQ(info.mOutputMIDIChannelMask, 0xFFFFu);
  EXPECT_FALSE(info.mNeedsTransport);
  EXPECT_STREQ(info.mTransportMIDINodeName, "Transport");
  EXPECT_EQ(info.mNumMeters, 0);
  EXPECT_EQ(info.mMeterIDs, nullptr);
  EXPECT_EQ(info.mNumAuxOutputStems, 0);
  // Every slot up to kMaxAuxOutputStems is checked, not only the first mNumAuxOutputStems (0).
  // Describe reads these arrays by index once the count is raised.
  for (int i = 0; i < iplug::kMaxAuxOutputStems; i++)
  {
    EXPECT_EQ(info.mAuxOutputStemNames[i], nullptr) << i;
    EXPECT_EQ(info.mAuxOutputStemFormats[i], 0x00000001u) << i;
  }
  EXPECT_EQ(info.mHybridInputStemFormat, 0xFF9C0000u);
  EXPECT_EQ(info.mHybridOutputStemFormat, 0xFF9C0000u);
  EXPECT_EQ(info.mInputStemFormat, 0x00000001u);
  EXPECT_EQ(info.mOutputStemFormat, 0x00000001u);
  EXPECT_FALSE(info.mUseHostGeneratedGUI);
  EXPECT_TRUE(info.mCanBypass);
  EXPECT_FALSE(info.mWantsSideChain);
  EXPECT_EQ(info.mManufacturerID, 0x6E6F6E65u);
  EXPECT_EQ(info.mProductID, 0x6E6F6E65u);
  EXPECT_EQ(info.mPluginID, 0x6E6F6E65u);
  EXPECT_EQ(info.mAudiosuiteID, 0x6E6F6E65u);
  EXPECT_TRUE(info.mMultiMonoSupport);
  EXPECT_EQ(info.mLatency, 0);
}

TEST(AaxComponentDescribe, DefaultRecordGivesTheFixedFieldsAndBaseProperties)
{
  const Described d{AaxSetupInfo()};
  ASSERT_EQ(d.result, AAX_SUCCESS);
  ASSERT_EQ(d.effect.Components().size(), 1u);
  const RecordingComponent& c = d.Component();
  for (const char* kind : {"AudioIn", "AudioOut", "AudioBufferLength", "Clock", "PrivateData"})
    EXPECT_NE(c.FindField(kind), nullptr) << kind;
  EXPECT_EQ(c.FindField("SideChainIn"), nullptr);
  // The private-data field is registered with exactly the size of iplug::AaxPrivateData.
  EXPECT_EQ(c.FindField("PrivateData")->mSize, int32_t(sizeof(iplug::AaxPrivateData)));
  EXPECT_TRUE(c.MIDINodes().empty());
  EXPECT_TRUE(c.MeterSets().empty());
  EXPECT_TRUE(c.AuxOutputStems().empty());
  ASSERT_EQ(c.ProcessProcs().size(), 1u);
  EXPECT_EQ(c.ProcessProcs()[0].mProc, &AAX_CIPlugParameters::StaticRenderAudio);
  // This is the base set that every describe adds. As RecordValuesReachTheirProperties traces, 11,
  // 12 and 13 carry the three ID fields, 51 and 52 the input and output stem formats, 60
  // mCanBypass as 1, and 56 the latency.
  const std::map<int32_t, int32_t> expected{{11, 0x6E6F6E65}, {12, 0x6E6F6E65}, {13, 0x6E6F6E65}, {51, 1},
                                            {52, 1},          {60, 1},          {300, 1},         {56, 0}};
  EXPECT_EQ(aaxtest::PropertiesOf(c), expected);
}

// Each optional property appears exactly when its field asks for it.
TEST(AaxComponentDescribe, OptionalPropertiesFollowTheirFields)
{
  // Each case names itself for failure messages, edits one or two fields of a default record, and
  // lists the properties expected on top of the base set.
  struct Case
  {
    const char* name;
    void (*change)(AaxSetupInfo&);
    std::map<int32_t, int32_t> added;
  };
  // A hybrid format alone adds nothing; only both together add 90 (output format) and 91 (input
  // format). Multi-mono appears as 304 only when it is turned off.
  const Case cases[] = {
    {"AudioSuite ID", [](AaxSetupInfo& i) { i.mAudiosuiteID = 0x49454131; }, {{14, 0x49454131}}},
    {"host GUI", [](AaxSetupInfo& i) { i.mUseHostGeneratedGUI = true; }, {{151, 1}}},
    {"no multi-mono", [](AaxSetupInfo& i) { i.mMultiMonoSupport = false; }, {{304, 0}}},
    {"side-chain", [](AaxSetupInfo& i) { i.mWantsSideChain = true; }, {{116, 1}}},
    {"transport", [](AaxSetupInfo& i) { i.mNeedsTransport = true; }, {{306, 1}}},
    {"hybrid input only", [](AaxSetupInfo& i) { i.mHybridInputStemFormat = 0x00010002; }, {}},
    {"hybrid output only", [](AaxSetupInfo& i) { i.mHybridOutputStemFormat = 0x00010002; }, {}},
    {"both hybrid", [](AaxSetupInfo& i) { i.mHybridInputStemFormat = 0x00020003; i.mHybridOutputStemFormat = 0x00010002; },
     {{90, 0x00010002}, {91, 0x00020003}}},
  };
  for (const Case& testCase : cases)
  {
    // A fresh record per case, so one case's change never leaks into the next.
    AaxSetupInfo info;
    testCase.change(info);
    const Described d{info};
    ASSERT_EQ(d.result, AAX_SUCCESS) << testCase.name;
    std::map<int32_t, int32_t> expected{{11, 0x6E6F6E65}, {12, 0x6E6F6E65}, {13, 0x6E6F6E65}, {51, 1},
                                        {52, 1},          {60, 1},          {300, 1},         {56, 0}};
    // insert never overwrites an existing key, so a case can only add IDs and cannot alter a base
    // value. Every added ID lies outside the base set.
    expected.insert(testCase.added.begin(), testCase.added.end());
    EXPECT_EQ(aaxtest::PropertiesOf(d.Component()), expected) << testCase.name;
  }
}

// Setting mCanBypass to false turns 60 into 0, and a latency of 590 reaches 56 unchanged.
TEST(AaxComponentDescribe, RecordValuesReachTheirProperties)
{
  AaxSetupInfo info;
  info.mManufacturerID = 0x5166726E;
  info.mProductID = 0x64657A69;
  info.mPluginID = 0x49454632;
  info.mInputStemFormat = 0x00010002;
  info.mOutputStemFormat = 0x000B0007;
  info.mCanBypass = false;
  info.mLatency = 590;
  const Described d{info};
  const std::map<int32_t, int32_t> expected{{11, 0x5166726E}, {12, 0x64657A69}, {13, 0x49454632}, {51, 0x00010002},
                                            {52, 0x000B0007}, {60, 0},          {300, 1},         {56, 590}};
  EXPECT_EQ(aaxtest::PropertiesOf(d.Component()), expected);
}

// Six nodes are expected, in registration order: global, input, two additional inputs, output,
// then transport. Global and output keep their default names, and the output takes its own mask of
// 1.
TEST(AaxComponentDescribe, MIDINodesWhenWantedWithTheirNamesAndMasks)
{
  AaxSetupInfo info;
  info.mNeedsGlobalMIDI = true;
  info.mNeedsInputMIDI = true;
  info.mInputMIDINodeName = "In";
  info.mInputMIDIChannelMask = 3;
  info.mNumAdditionalInputMIDINodes = 2;
  info.mNeedsOutputMIDI = true;
  info.mOutputMIDIChannelMask = 1;
  info.mNeedsTransport = true;
  info.mTransportMIDINodeName = "Clock and tempo";
  const Described d{info};
  const std::vector<RecordingComponent::MIDINode>& nodes = d.Component().MIDINodes();
  ASSERT_EQ(nodes.size(), 6u);
  // Additional input nodes take consecutive field indices starting at mAdditionalInputMIDINodes.
  // Each copies the input node's name and mask.
  const AAX_CFieldIndex additional = AAX_FIELD_INDEX(iplug::AaxRenderInfo, mAdditionalInputMIDINodes);
  const struct
  {
    AAX_CFieldIndex index;
    AAX_EMIDINodeType type;
    const char* name;
    uint32_t mask;
  } expected[] = {
    {AAX_FIELD_INDEX(iplug::AaxRenderInfo, mGlobalNode), AAX_eMIDINodeType_Global, "GlobalMIDI", 0xFFFF},
    {AAX_FIELD_INDEX(iplug::AaxRenderInfo, mInputNode), AAX_eMIDINodeType_LocalInput, "In", 3},
    {additional, AAX_eMIDINodeType_LocalInput, "In", 3},
    {additional + 1, AAX_eMIDINodeType_LocalInput, "In", 3},
    {AAX_FIELD_INDEX(iplug::AaxRenderInfo, mOutputNode), AAX_eMIDINodeType_LocalOutput, "OutputMIDI", 1},
    // The transport node is always named "Transport", whatever the record says.
    {AAX_FIELD_INDEX(iplug::AaxRenderInfo, mTransportNode), AAX_eMIDINodeType_Transport, "Transport", 0xFFFF},
  };
  // The comparison is order-sensitive. Indexing expected by nodes.size() relies on the ASSERT
  // above fixing that size at 6.
  for (size_t i = 0; i < nodes.size(); i++)
  {
    EXPECT_EQ(nodes[i].mIndex, expected[i].index) << i;
    EXPECT_EQ(nodes[i].mType, expected[i].type) << i;
    EXPECT_EQ(nodes[i].mName, expected[i].name) << i;
    EXPECT_EQ(nodes[i].mMask, expected[i].mask) << i;
  }
}

// 40 additional input nodes clamp to 15, plus the input node itself, giving 16. 50 aux stems clamp
// to 32. Every name slot is filled, so each clamped stem has a name. The distinct format in slot
// 31 shows that the last stem reads slot 31 and sits at mAuxOutputs + 31.
TEST(AaxComponentDescribe, CountsAreClampedToTheirMaxima)
{
  static const char* const kNames[] = {"aux"};
  AaxSetupInfo info;
  info.mNeedsInputMIDI = true;
  info.mNumAdditionalInputMIDINodes = 40;
  info.mNumAuxOutputStems = 50;
  for (const char*& name : info.mAuxOutputStemNames)
    name = kNames[0];
  info.mAuxOutputStemFormats[31] = 0x00010002;
  const Described d{info};
  EXPECT_EQ(d.Component().MIDINodes().size(), 1u + 15u);
  ASSERT_EQ(d.Component().AuxOutputStems().size(), 32u);
  EXPECT_EQ(d.Component().AuxOutputStems()[31].mStemFormat, 0x00010002u);
  EXPECT_EQ(d.Component().AuxOutputStems()[31].mIndex, AAX_FIELD_INDEX(iplug::AaxRenderInfo, mAuxOutputs) + 31);
}

// Meters are registered only for a positive count: -1 registers none even though IDs are supplied.
// A count of 2 registers one meter set holding both IDs in order.
TEST(AaxComponentDescribe, MetersWhenTheCountIsPositive)
{
  static const AAX_CTypeID kMeterIDs[] = {'mtr1', 'mtr2'};
  AaxSetupInfo info;
  info.mMeterIDs = kMeterIDs;
  info.mNumMeters = -1;
  // The temporary Described lives until the end of the full expression, so the reference Component
  // returns stays valid for the check.
  EXPECT_TRUE(Described{info}.Component().MeterSets().empty());
  info.mNumMeters = 2;
  const Described d{info};
  ASSERT_EQ(d.Component().MeterSets().size(), 1u);
  EXPECT_EQ(d.Component().MeterSets()[0].mIDs, (std::vector<AAX_CTypeID>{0x6D747231, 0x6D747232}));
}

// When the host cannot create a descriptor or a property map, describe returns
// AAX_ERROR_NULL_OBJECT rather than the host's own code, adds no component, and throws nothing.
TEST(AaxComponentDescribe, MissingHostObjectsYieldNullObject)
{
  for (const char* call : {"Effect::NewComponentDescriptor", "Component::NewPropertyMap"})
  {
    // A new session and effect per call, so one failure's recording cannot affect the next.
    RecordingSession session;
    session.FailOn(call, AAX_ERROR_INVALID_ARGUMENT);
    RecordingEffect effect(session);
    EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(&effect, AaxSetupInfo()), AAX_ERROR_NULL_OBJECT) << call;
    EXPECT_TRUE(effect.Components().empty()) << call;
  }
}

// A failing call on an object that exists raises ResultError carrying the host's code. No
// component is left on the effect, even when the failing call is AddComponent itself.
TEST(AaxComponentDescribe, AFailingHostCallRaisesResultErrorAndAddsNoComponent)
{
  for (const char* call : {"Component::AddAudioIn", "PropertyMap::AddProperty", "Component::AddProcessProc_Native",
                           "Effect::AddComponent"})
  {
    RecordingSession session;
    session.FailOn(call, AAX_ERROR_INVALID_ARGUMENT);
    RecordingEffect effect(session);
    try
    {
      AAX_CIPlugParameters::StaticDescribe(&effect, AaxSetupInfo());
      // Reached only when describe returned normally instead of throwing.
      ADD_FAILURE() << call << " did not raise";
    }
    catch (const AAX::Exception::ResultError& error)
    {
      EXPECT_EQ(error.Result(), AAX_ERROR_INVALID_ARGUMENT) << call;
    }
    EXPECT_TRUE(effect.Components().empty()) << call;
    // The failing call is the last one recorded, so describe makes no further recorded host calls
    // once one fails.
    EXPECT_EQ(session.Calls().back(), call);
  }
}
