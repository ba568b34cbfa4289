/*
 * Makes and drives one AAX effect instance inside this process. Create checks that the recorded
 * component has exactly one native render callback and no aux outputs or meters. It then makes the
 * parameters and GUI objects through the effect's registered creation callbacks. Next it lays out
 * a render structure of one pointer per field index and points each recorded field at the
 * instance's own storage. Render refills the channel pointer arrays and the sample count, calls
 * the component's callback with that one structure, and then advances the clock. HostController
 * answers the plug-in's queries from values fixed at construction and keeps the latency the
 * plug-in reports.
 */
#include "AaxInstance.h"

#include <algorithm>

namespace aaxhost
{
namespace
{
// Reads a property from the first render callback's property map. When there is no callback, or
// the property was never set, the fallback is returned, so a component with no stem formats gets
// AAX_eStemFormat_None.
uint32_t PropertyOr(const RecordingComponent& component, AAX_EProperty id, uint32_t fallback)
{
  AAX_CPropertyValue value = 0;
  if (component.ProcessProcs().empty() || !component.ProcessProcs()[0].mProperties->GetProperty(id, &value))
    return fallback;
  return static_cast<uint32_t>(value);
}

// Returns the highest index among fields, MIDI nodes and meter sets, or -1 when there are none.
// The render structure is sized last + 1, so fields at 0 and 3 give four slots.
AAX_CFieldIndex LastField(const RecordingComponent& component)
{
  AAX_CFieldIndex last = -1;
  for (const RecordingComponent::Field& f : component.Fields())
    last = std::max(last, f.mIndex);
  for (const RecordingComponent::MIDINode& n : component.MIDINodes())
    last = std::max(last, n.mIndex);
  for (const RecordingComponent::Meters& m : component.MeterSets())
    last = std::max(last, m.mIndex);
  return last;
}
} // namespace

HostController::HostController(AAX_CSampleRate sampleRate, uint32_t inputStemFormat, uint32_t outputStemFormat)
  : mSampleRate(sampleRate)
  , mInputStemFormat(inputStemFormat)
  , mOutputStemFormat(outputStemFormat)
{
}

AAX_Result HostController::GetSampleRate(AAX_CSampleRate* oSampleRate) const
{
  if (!oSampleRate)
    return AAX_ERROR_NULL_ARGUMENT;
  *oSampleRate = mSampleRate;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetInputStemFormat(uint32_t* oStemFormat) const
{
  if (!oStemFormat)
    return AAX_ERROR_NULL_ARGUMENT;
  *oStemFormat = mInputStemFormat;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetOutputStemFormat(uint32_t* oStemFormat) const
{
  if (!oStemFormat)
    return AAX_ERROR_NULL_ARGUMENT;
  *oStemFormat = mOutputStemFormat;
  return AAX_SUCCESS;
}

// The value is only stored. Latency() reads it back, so a latency the plug-in sets during
// initialisation is seen by the host afterwards.
AAX_Result HostController::SetSignalLatency(int32_t inNumSamples)
{
  mLatency = inNumSamples;
  return AAX_SUCCESS;
}

// mComponent is kept as a reference, so the component must outlive the instance. Channel counts
// come from the same stem formats given to the controller.
AaxInstance::AaxInstance(const RecordingComponent& component, AAX_CSampleRate sampleRate)
  : mComponent(component)
  , mController(sampleRate, PropertyOr(component, AAX_eProperty_InputStemFormat, AAX_eStemFormat_None),
                PropertyOr(component, AAX_eProperty_OutputStemFormat, AAX_eStemFormat_None))
  , mNumInputs(AAX_STEM_FORMAT_CHANNEL_COUNT(PropertyOr(component, AAX_eProperty_InputStemFormat, AAX_eStemFormat_None)))
  , mNumOutputs(
      AAX_STEM_FORMAT_CHANNEL_COUNT(PropertyOr(component, AAX_eProperty_OutputStemFormat, AAX_eStemFormat_None)))
{
}

std::unique_ptr<AaxInstance> AaxInstance::Create(const RecordingEffect& effect, const RecordingComponent& component,
                                                 AAX_CSampleRate sampleRate, std::string& error)
{
  // Render always calls ProcessProcs()[0], so exactly one callback is required.
  if (component.ProcessProcs().size() != 1)
  {
    error = "the component has no single native render callback";
    return nullptr;
  }
  if (!component.AuxOutputStems().empty() || !component.MeterSets().empty())
  {
    error = "this host renders no auxiliary output stems and shows no meters";
    return nullptr;
  }
  const auto createParameters =
    reinterpret_cast<AAX_CCreateEffectParametersProc>(effect.FindProcPtr(kAAX_ProcPtrID_Create_EffectParameters));
  const auto createGUI = reinterpret_cast<AAX_CCreateEffectGUIProc>(effect.FindProcPtr(kAAX_ProcPtrID_Create_EffectGUI));
  if (!createParameters || !createGUI)
  {
    error = "the effect registered no creation callback for its parameters or GUI object";
    return nullptr;
  }

  // The constructor is private, so new is used here rather than make_unique.
  std::unique_ptr<AaxInstance> instance(new AaxInstance(component, sampleRate));
  instance->mParameters.reset(createParameters());
  if (!instance->mParameters)
  {
    error = "the parameters callback made no object";
    return nullptr;
  }
  // Initialize is given the instance's own controller, which lives exactly as long as the
  // instance.
  if (instance->mParameters->Initialize(&instance->mController) != AAX_SUCCESS)
  {
    error = "the parameters object refused to initialise";
    return nullptr;
  }
  instance->mGUI.reset(createGUI());
  if (!instance->mGUI || instance->mGUI->Initialize(instance->mParameters.get()) != AAX_SUCCESS)
  {
    error = "the GUI callback made no usable object";
    return nullptr;
  }

  // Every slot starts null, so an unrecognised field kind, and any MIDI or meter index, stays null
  // in the structure.
  instance->mContext.assign(static_cast<size_t>(LastField(component) + 1), nullptr);
  // One slot beyond the main channels, at index mNumInputs, holds the side-chain pointer.
  instance->mInputs.assign(static_cast<size_t>(instance->mNumInputs) + 1, nullptr);
  instance->mOutputs.assign(static_cast<size_t>(instance->mNumOutputs), nullptr);
  for (const RecordingComponent::Field& field : component.Fields())
  {
    if (field.mKind == "AudioIn")
      instance->SetField(field.mIndex, instance->mInputs.data());
    else if (field.mKind == "AudioOut")
      instance->SetField(field.mIndex, instance->mOutputs.data());
    else if (field.mKind == "AudioBufferLength")
      instance->SetField(field.mIndex, &instance->mNumSamples);
    else if (field.mKind == "Clock")
      instance->SetField(field.mIndex, &instance->mClock);
    else if (field.mKind == "SideChainIn")
    {
      instance->mSideChainField = field.mIndex;
      instance->SetField(field.mIndex, &instance->mSideChainIndex);
    }
    else if (field.mKind == "PrivateData")
    {
      // Rounds the size up to whole max_align_t blocks so the data is aligned for any type. With
      // 16-byte blocks, 20 bytes take 2 blocks and 32 bytes also take 2.
      const size_t blocks = (static_cast<size_t>(field.mSize) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
      instance->mPrivateData.assign(blocks, std::max_align_t());
      instance->SetField(field.mIndex, instance->mPrivateData.data());
      // The vector is never resized after this point, so the pointer stored in the slot and given
      // to ResetFieldData stays valid for every render.
      if (instance->mParameters->ResetFieldData(field.mIndex, instance->mPrivateData.data(),
                                                static_cast<uint32_t>(field.mSize)) != AAX_SUCCESS)
      {
        error = "the parameters object did not fill its private data";
        return nullptr;
      }
    }
  }
  return instance;
}

// The GUI is released first because it was initialised with a pointer to the parameters object,
// which is uninitialised next.
AaxInstance::~AaxInstance()
{
  mGUI.reset();
  if (mParameters)
    mParameters->Uninitialize();
}

void AaxInstance::Render(const std::vector<float*>& inputs, float* sideChain, const std::vector<float*>& outputs,
                         int32_t nFrames)
{
  // Clearing first leaves null any channel the caller did not supply. Caller channels beyond
  // mNumInputs are dropped.
  std::fill(mInputs.begin(), mInputs.end(), nullptr);
  std::copy_n(inputs.begin(), std::min(inputs.size(), static_cast<size_t>(mNumInputs)), mInputs.begin());
  // The side-chain channel follows the main channels; index 0 tells the plug-in none is connected.
  mSideChainIndex = (sideChain && HasSideChain()) ? mNumInputs : 0;
  // With two main channels, mInputs becomes [L, R, side], and mSideChainIndex 2 names that last
  // slot. Without a side-chain, the slot is null and the index is 0.
  mInputs[static_cast<size_t>(mNumInputs)] = mSideChainIndex ? sideChain : nullptr;
  std::copy_n(outputs.begin(), std::min(outputs.size(), mOutputs.size()), mOutputs.begin());
  mNumSamples = nFrames;
  // The callback takes a range of instance pointers. Here the range holds one render structure,
  // passed as [instances, instances + 1).
  void* const instances[1] = {mContext.data()};
  mComponent.ProcessProcs()[0].mProc(instances, instances + 1);
  // The clock counts samples rendered so far, and the callback reads it through the Clock field on
  // the next call.
  mClock += nFrames;
}
} // namespace aaxhost
