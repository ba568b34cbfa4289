/*
 * Bundles every choice StaticDescribe reads when declaring one component: MIDI nodes, transport,
 * meters, side-chain, aux output stems, stem formats, IDs, bypass, multi-mono and latency. A
 * default record declares a mono-in, mono-out component that can bypass, allows multi-mono and
 * uses no MIDI, meters, side-chain or aux outputs. The constructor sets every aux stem format to
 * mono.
 */
#pragma once
// The setup record from which the framework describes one AAX component (one channel configuration).
#include "AAX.h"

namespace iplug
{
// StaticDescribe clamps the requested extra MIDI node and aux stem counts to these bounds; the aux
// bound also sizes the two stem arrays.
constexpr int kMaxAdditionalMIDINodes = 15;
constexpr int kMaxAuxOutputStems = 32;

struct AaxSetupInfo
{
  bool mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIEventMask = 0xFFFF;
  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "InputMIDI";
  uint32_t mInputMIDIChannelMask = 0xFFFF;
  int32_t mNumAdditionalInputMIDINodes = 0;
  bool mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "OutputMIDI";
  uint32_t mOutputMIDIChannelMask = 0xFFFF;
  bool mNeedsTransport = false;
  const char* mTransportMIDINodeName = "Transport";
  int32_t mNumMeters = 0;
  const AAX_CTypeID* mMeterIDs = nullptr;
  int32_t mNumAuxOutputStems = 0;
  const char* mAuxOutputStemNames[kMaxAuxOutputStems] = {};
  uint32_t mAuxOutputStemFormats[kMaxAuxOutputStems];
  uint32_t mHybridInputStemFormat = AAX_eStemFormat_None;
  uint32_t mHybridOutputStemFormat = AAX_eStemFormat_None;
  uint32_t mInputStemFormat = AAX_eStemFormat_Mono;
  uint32_t mOutputStemFormat = AAX_eStemFormat_Mono;
  bool mUseHostGeneratedGUI = false;
  bool mCanBypass = true;
  bool mWantsSideChain = false;
  AAX_CTypeID mManufacturerID = kAAX_NoTypeID;
  AAX_CTypeID mProductID = kAAX_NoTypeID;
  AAX_CTypeID mPluginID = kAAX_NoTypeID;
  AAX_CTypeID mAudiosuiteID = kAAX_NoTypeID;
  bool mMultiMonoSupport = true;
  int32_t mLatency = 0;

  AaxSetupInfo()
  {
    for (uint32_t& format : mAuxOutputStemFormats)
      format = AAX_eStemFormat_Mono;
  }
};
} // namespace iplug
