#pragma once
// The framework's AAX parameters object: the base through which an AAX host reaches the plug-in,
// the render structure of its components and the routine that describes one component.
#include "AAX_IEffectParameters.h"
#include "AAX_CLiveObject.h"
#include "AaxSetupInfo.h"

class AAX_IEffectDescriptor;
class AAX_IMIDINode;

namespace iplug
{
class AAX_CIPlugParameters;

// The block the host makes for the private-data field; ResetFieldData points it at the instance.
struct AaxPrivateData
{
  AAX_CIPlugParameters* mParameters;
};

// The render structure of every component: one pointer-sized field per context field.
struct AaxRenderInfo
{
  float** mAudioInputs;   // main input channels, then the side-chain channel
  float** mAudioOutputs;
  int32_t* mNumSamples;
  AAX_CTimestamp* mClock;
  AAX_IMIDINode* mInputNode;
  AAX_IMIDINode* mOutputNode;
  AAX_IMIDINode* mGlobalNode;
  AAX_IMIDINode* mTransportNode;
  AAX_IMIDINode* mAdditionalInputMIDINodes[kMaxAdditionalMIDINodes];
  float** mMeters;
  int32_t* mSideChainP;   // index of the side-chain channel in mAudioInputs; 0 while none is connected
  float** mAuxOutputs[kMaxAuxOutputStems];
  AaxPrivateData* mPrivateData;
};

class AAX_CIPlugParameters : public AAX_IEffectParameters, private AAX_CLiveObject
{
public:
  // Describes one component from a filled setup record and adds it to the effect. Returns
  // AAX_ERROR_NULL_OBJECT when the host makes no component or property map; a failing host
  // call raises AAX::Exception::ResultError instead of returning.
  static AAX_Result StaticDescribe(AAX_IEffectDescriptor* ioDescriptor, const AaxSetupInfo& setupInfo);
  // The components' native render callback: renders each instance of the run.
  static void AAX_CALLBACK StaticRenderAudio(void* const inInstancesBegin[], const void* inInstancesEnd);
  // Creation callback for the effect's parameters object.
  static AAX_IEffectParameters* AAX_CALLBACK Create();

  AAX_Result ResetFieldData(AAX_CFieldIndex inFieldIndex, void* oData, uint32_t inDataSize) const override;

protected:
  // Audio thread: one block of the component's render structure.
  virtual void RenderAudio(AaxRenderInfo* ioRenderInfo) = 0;
};
} // namespace iplug
