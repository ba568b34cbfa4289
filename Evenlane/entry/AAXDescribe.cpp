// What an AAX host learns about Evenlane when it registers the plug-in.
#include "AAXDescribe.h"

#include <cstring>
#include <string>
#include <vector>

#include "AAX_CHostServices.h"
#include "AAX_ICollection.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_Init.h"
#include "IPlugAAX_GUI.h"
#include "IPlugAAX_Parameters.h"
#include "IPlugProcessor.h"
#include "config.h"

using iplug::AaxSetupInfo;
using iplug::IOConfig;

namespace
{
// The native and AudioSuite type IDs are paired by index: the n-th described configuration takes
// the n-th ID from each list. The static_assert keeps the two lists the same length so that the
// pairing holds.
constexpr AAX_CTypeID kNativeTypeIDs[] = {AAX_TYPE_IDS};
constexpr AAX_CTypeID kAudioSuiteTypeIDs[] = {AAX_TYPE_IDS_AUDIOSUITE};
static_assert(sizeof(kNativeTypeIDs) == sizeof(kAudioSuiteTypeIDs), "one AudioSuite ID per native ID");
// The number of ID pairs caps how many channel configurations become components. Any configuration
// beyond this count is left out by the loop in DescribeEffect.
constexpr size_t kNumTypeIDPairs = sizeof(kNativeTypeIDs) / sizeof(kNativeTypeIDs[0]);

// Built at compile time by joining the bundle macros with dots, through string-literal
// concatenation.
constexpr const char* kEffectID = BUNDLE_DOMAIN "." BUNDLE_MFR ".aax." BUNDLE_NAME;
} // namespace

// Maps the bus's channel count to a stem format. For example, 6 channels give 5.1 and 12 give
// 7.1.4. A count of 0, 9, 11 or above 12 gives AAX_eStemFormat_None. The int direction is cast to
// iplug::ERoute, so callers pass iplug::kInput or iplug::kOutput.
AAX_EStemFormat StemFormatForChannels(int direction, int busIdx, const IOConfig& config)
{
  switch (config.NChansOnBusSAFE(static_cast<iplug::ERoute>(direction), busIdx))
  {
    case 1: return AAX_eStemFormat_Mono;
    case 2: return AAX_eStemFormat_Stereo;
    case 3: return AAX_eStemFormat_LCR;
    case 4: return AAX_eStemFormat_Quad;
    case 5: return AAX_eStemFormat_5_0;
    case 6: return AAX_eStemFormat_5_1;
    case 7: return AAX_eStemFormat_7_0_DTS;
    case 8: return AAX_eStemFormat_7_1_DTS;
    case 10: return AAX_eStemFormat_7_1_2;
    case 12: return AAX_eStemFormat_7_1_4;
    default: return AAX_eStemFormat_None;
  }
}

void FillSetupInfo(const IOConfig& config, AAX_CTypeID nativeTypeID, AAX_CTypeID audioSuiteTypeID,
                   AaxSetupInfo& setupInfo)
{
  setupInfo.mInputStemFormat = StemFormatForChannels(iplug::kInput, 0, config);
  setupInfo.mOutputStemFormat = StemFormatForChannels(iplug::kOutput, 0, config);
  // Only bus 0 sets the main stem formats, and each further output bus counts as one aux output
  // stem. One output bus gives 0 aux stems, and three would give 2.
  setupInfo.mNumAuxOutputStems = config.NBuses(iplug::kOutput) - 1;
  setupInfo.mManufacturerID = PLUG_MFR_ID;
  setupInfo.mProductID = PLUG_UNIQUE_ID;
  setupInfo.mPluginID = nativeTypeID;
  setupInfo.mAudiosuiteID = audioSuiteTypeID;
  setupInfo.mCanBypass = true;
  setupInfo.mNeedsInputMIDI = PLUG_DOES_MIDI_IN != 0;
  setupInfo.mInputMIDINodeName = PLUG_NAME " Midi";
  setupInfo.mInputMIDIChannelMask = 1;
  setupInfo.mNeedsOutputMIDI = PLUG_DOES_MIDI_OUT != 0;
  setupInfo.mOutputMIDINodeName = PLUG_NAME " Midi";
  setupInfo.mOutputMIDIChannelMask = 1;
  setupInfo.mNeedsTransport = true;
  setupInfo.mLatency = PLUG_LATENCY;
}

// Every descriptor call ORs its result into err, so one failure leaves err non-zero while later
// steps still run. The effect is added only when all of them succeeded. The manufacturer name and
// package version are set in every case.
AAX_Result DescribeEffect(AAX_ICollection* pC)
{
  AAX_IEffectDescriptor* pDesc = pC->NewDescriptor();
  if (!pDesc)
    return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AAX_SUCCESS;

  // Each line of the names text is one effect name and one package name; the walk splits the copy in place.
  std::string names(AAX_PLUG_NAME_STR);
  // Takes a writable pointer into the copy so that each '\n' can be overwritten with '\0', ending
  // the current entry. An empty names text never enters the loop and adds no name.
  char* entry = &names[0];
  while (*entry)
  {
    char* lineFeed = std::strchr(entry, '\n');
    if (lineFeed)
      *lineFeed = '\0';
    err |= pDesc->AddName(entry);
    pC->AddPackageName(entry);
    if (!lineFeed)
      break;
    entry = lineFeed + 1;
  }

  err |= pDesc->AddCategory(AAX_PLUG_CATEGORY);

  std::vector<IOConfig> ioConfigs;
  int totalNInChans = 0, totalNOutChans = 0, totalNInBuses = 0, totalNOutBuses = 0;
  // Parses the channel I/O text into one IOConfig per configuration, plus totals. Only
  // totalNInBuses is used afterwards, to detect the side-chain.
  iplug::IPlugProcessor::ParseChannelIOStr(PLUG_CHANNEL_IO, ioConfigs, totalNInChans, totalNOutChans, totalNInBuses,
                                           totalNOutBuses);

  // A second input bus is a side-chain: describe the configurations with one input bus, each with the
  // side-chain input, and leave those that name the side-chain bus to the host's side-chain routing.
  const bool sideChain = totalNInBuses > 1;
  // Counts the components described so far and indexes both ID lists.
  size_t described = 0;
  for (const IOConfig& config : ioConfigs)
  {
    // With a side-chain, configurations whose input bus count is not exactly one are skipped.
    // Without one, every configuration is described, up to the ID limit.
    if (sideChain && config.NBuses(iplug::kInput) != 1)
      continue;
    if (described == kNumTypeIDPairs)
      break;
    AaxSetupInfo setupInfo;
    FillSetupInfo(config, kNativeTypeIDs[described], kAudioSuiteTypeIDs[described], setupInfo);
    setupInfo.mWantsSideChain = sideChain;
    // Each call adds one component for this setupInfo. The assert catches a failure at once in
    // debug builds, while err still carries it otherwise.
    err |= iplug::AAX_CIPlugParameters::StaticDescribe(pDesc, setupInfo);
    AAX_ASSERT(err == AAX_SUCCESS);
    described++;
  }

  // The creation callbacks are registered once for the whole effect, after the components. The
  // host calls them to make the parameter and GUI objects.
  err |= pDesc->AddProcPtr(reinterpret_cast<void*>(iplug::AAX_CIPlugParameters::Create),
                           kAAX_ProcPtrID_Create_EffectParameters);
  err |= pDesc->AddProcPtr(reinterpret_cast<void*>(iplug::AAX_CEffectGUI_IPLUG::Create),
                           kAAX_ProcPtrID_Create_EffectGUI);

  // When an earlier step failed, err keeps that failure and the descriptor is never added to the
  // collection.
  if (err == AAX_SUCCESS)
    err = pC->AddEffect(kEffectID, pDesc);
  AAX_ASSERT(err == AAX_SUCCESS);

  pC->SetManufacturerName(AAX_PLUG_MFR_STR);
  pC->SetPackageVersion(PLUG_VERSION_HEX);
  return err;
}
