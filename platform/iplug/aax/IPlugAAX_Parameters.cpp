/*
 * Describes an AAX component to the host and routes render calls to the right instance.
 * StaticDescribe maps fields of AaxRenderInfo to host resources and sets the component's
 * properties from an AaxSetupInfo record, registering StaticRenderAudio as the native process
 * procedure. The host hands each instance's private data to ResetFieldData, which stores the
 * instance pointer there; StaticRenderAudio later reads it back from each render record to call
 * that instance's RenderAudio.
 */
#include "IPlugAAX_Parameters.h"

#include <algorithm>

#include "AAX_Exception.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"

namespace iplug
{
AAX_Result AAX_CIPlugParameters::StaticDescribe(AAX_IEffectDescriptor* ioDescriptor, const AaxSetupInfo& setupInfo)
{
  AAX_IComponentDescriptor* component = ioDescriptor->NewComponentDescriptor();
  if (!component)
    return AAX_ERROR_NULL_OBJECT;

  AAX_CheckedResult err;
  // Field indices tie each host resource to a member of AaxRenderInfo; RenderAudio reads the same
  // members, so both must stay in step.
  err = component->AddAudioIn(AAX_FIELD_INDEX(AaxRenderInfo, mAudioInputs));
  err = component->AddAudioOut(AAX_FIELD_INDEX(AaxRenderInfo, mAudioOutputs));
  err = component->AddAudioBufferLength(AAX_FIELD_INDEX(AaxRenderInfo, mNumSamples));
  err = component->AddClock(AAX_FIELD_INDEX(AaxRenderInfo, mClock));

  if (setupInfo.mNeedsGlobalMIDI)
    err = component->AddMIDINode(AAX_FIELD_INDEX(AaxRenderInfo, mGlobalNode), AAX_eMIDINodeType_Global,
                                 setupInfo.mGlobalMIDINodeName, setupInfo.mGlobalMIDIEventMask);
  if (setupInfo.mNeedsInputMIDI)
  {
    err = component->AddMIDINode(AAX_FIELD_INDEX(AaxRenderInfo, mInputNode), AAX_eMIDINodeType_LocalInput,
                                 setupInfo.mInputMIDINodeName, setupInfo.mInputMIDIChannelMask);
    // Clamped to kMaxAdditionalMIDINodes: e.g. 20 requested adds 15, each at the field index after
    // the previous one. The extra nodes share the first input node's name and channel mask.
    const int32_t additional = std::min(setupInfo.mNumAdditionalInputMIDINodes, int32_t(kMaxAdditionalMIDINodes));
    for (int32_t i = 0; i < additional; i++)
      err = component->AddMIDINode(AAX_FIELD_INDEX(AaxRenderInfo, mAdditionalInputMIDINodes) + i,
                                   AAX_eMIDINodeType_LocalInput, setupInfo.mInputMIDINodeName,
                                   setupInfo.mInputMIDIChannelMask);
  }
  if (setupInfo.mNeedsOutputMIDI)
    err = component->AddMIDINode(AAX_FIELD_INDEX(AaxRenderInfo, mOutputNode), AAX_eMIDINodeType_LocalOutput,
                                 setupInfo.mOutputMIDINodeName, setupInfo.mOutputMIDIChannelMask);
  // The record's transport name is not used: hosts look the node up as "Transport".
  if (setupInfo.mNeedsTransport)
    err = component->AddMIDINode(AAX_FIELD_INDEX(AaxRenderInfo, mTransportNode), AAX_eMIDINodeType_Transport,
                                 "Transport", 0xFFFF);
  // mMeterIDs must hold at least mNumMeters IDs.
  if (setupInfo.mNumMeters > 0)
    err = component->AddMeters(AAX_FIELD_INDEX(AaxRenderInfo, mMeters), setupInfo.mMeterIDs,
                               static_cast<uint32_t>(setupInfo.mNumMeters));
  if (setupInfo.mWantsSideChain)
    err = component->AddSideChainIn(AAX_FIELD_INDEX(AaxRenderInfo, mSideChainP));
  // Clamped to kMaxAuxOutputStems, the size of the record's name and format arrays, so the indices
  // below stay inside them.
  const int32_t auxOutputs = std::min(setupInfo.mNumAuxOutputStems, int32_t(kMaxAuxOutputStems));
  for (int32_t i = 0; i < auxOutputs; i++)
    err = component->AddAuxOutputStem(AAX_FIELD_INDEX(AaxRenderInfo, mAuxOutputs) + i,
                                      setupInfo.mAuxOutputStemFormats[i], setupInfo.mAuxOutputStemNames[i]);
  // The slot is sized as AaxPrivateData; ResetFieldData refuses any other size.
  err = component->AddPrivateData(AAX_FIELD_INDEX(AaxRenderInfo, mPrivateData), sizeof(AaxPrivateData));

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  if (!properties)
    return AAX_ERROR_NULL_OBJECT;
  err = properties->AddProperty(AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(setupInfo.mManufacturerID));
  err = properties->AddProperty(AAX_eProperty_ProductID, static_cast<AAX_CPropertyValue>(setupInfo.mProductID));
  err = properties->AddProperty(AAX_eProperty_PlugInID_Native, static_cast<AAX_CPropertyValue>(setupInfo.mPluginID));
  // The AudioSuite ID is left out when it equals kAAX_NoTypeID.
  if (setupInfo.mAudiosuiteID != kAAX_NoTypeID)
    err = properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite,
                                  static_cast<AAX_CPropertyValue>(setupInfo.mAudiosuiteID));
  if (setupInfo.mUseHostGeneratedGUI)
    err = properties->AddProperty(AAX_eProperty_UsesClientGUI, 1);
  err = properties->AddProperty(AAX_eProperty_InputStemFormat, static_cast<AAX_CPropertyValue>(setupInfo.mInputStemFormat));
  err = properties->AddProperty(AAX_eProperty_OutputStemFormat,
                                static_cast<AAX_CPropertyValue>(setupInfo.mOutputStemFormat));
  // Hybrid formats are declared only as a pair: if either is AAX_eStemFormat_None, neither is
  // added.
  if (setupInfo.mHybridInputStemFormat != AAX_eStemFormat_None &&
      setupInfo.mHybridOutputStemFormat != AAX_eStemFormat_None)
  {
    err = properties->AddProperty(AAX_eProperty_HybridOutputStemFormat,
                                  static_cast<AAX_CPropertyValue>(setupInfo.mHybridOutputStemFormat));
    err = properties->AddProperty(AAX_eProperty_HybridInputStemFormat,
                                  static_cast<AAX_CPropertyValue>(setupInfo.mHybridInputStemFormat));
  }
  err = properties->AddProperty(AAX_eProperty_CanBypass, setupInfo.mCanBypass);
  if (setupInfo.mWantsSideChain)
    err = properties->AddProperty(AAX_eProperty_SupportsSideChainInput, 1);
  if (!setupInfo.mMultiMonoSupport)
    err = properties->AddProperty(AAX_eProperty_Constraint_MultiMonoSupport, 0);
  if (setupInfo.mNeedsTransport)
    err = properties->AddProperty(AAX_eProperty_UsesTransport, 1);
  err = properties->AddProperty(AAX_eProperty_Constraint_Location, 1);
  err = properties->AddProperty(AAX_eProperty_LatencyContribution, setupInfo.mLatency);

  err = component->AddProcessProc_Native(StaticRenderAudio, properties);
  err = ioDescriptor->AddComponent(component);
  return err;
}

void AAX_CALLBACK AAX_CIPlugParameters::StaticRenderAudio(void* const inInstancesBegin[], const void* inInstancesEnd)
{
  // The host passes an array of render-record pointers ending at inInstancesEnd. Records with no
  // private data or no stored instance are skipped, so blocks that come before ResetFieldData
  // produce no call.
  for (void* const* instance = inInstancesBegin; instance != inInstancesEnd; ++instance)
  {
    AaxRenderInfo* renderInfo = static_cast<AaxRenderInfo*>(*instance);
    if (renderInfo && renderInfo->mPrivateData && renderInfo->mPrivateData->mParameters)
      renderInfo->mPrivateData->mParameters->RenderAudio(renderInfo);
  }
}

AAX_Result AAX_CIPlugParameters::ResetFieldData(AAX_CFieldIndex inFieldIndex, void* oData, uint32_t inDataSize) const
{
  // Only the private-data field is handled; any other field index is refused.
  if (inFieldIndex != AAX_FIELD_INDEX(AaxRenderInfo, mPrivateData))
    return AAX_ERROR_INVALID_ARGUMENT;
  if (!oData || inDataSize != sizeof(AaxPrivateData))
    return AAX_ERROR_INVALID_ARGUMENT;
  // const_cast because ResetFieldData is const while RenderAudio, reached later through this
  // pointer, is not.
  static_cast<AaxPrivateData*>(oData)->mParameters = const_cast<AAX_CIPlugParameters*>(this);
  return AAX_SUCCESS;
}
} // namespace iplug
