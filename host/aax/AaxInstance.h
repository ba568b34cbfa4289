#pragma once
// One instance of a described effect, made and driven as an AAX host does: the parameters and
// GUI objects come from the effect's creation callbacks, audio goes through one component's
// render callback with a render structure laid out from the fields the component described.
#include <memory>
#include <string>
#include <vector>

#include "AAX_IController.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "RecordingDescriptors.h"

namespace aaxhost
{
// What the host tells the instance, and what it hears back.
class HostController : public AAX_IController
{
public:
  HostController(AAX_CSampleRate sampleRate, uint32_t inputStemFormat, uint32_t outputStemFormat);
  AAX_Result GetSampleRate(AAX_CSampleRate* oSampleRate) const override;
  AAX_Result GetInputStemFormat(uint32_t* oStemFormat) const override;
  AAX_Result GetOutputStemFormat(uint32_t* oStemFormat) const override;
  AAX_Result SetSignalLatency(int32_t inNumSamples) override;
  int32_t SignalLatency() const { return mLatency; }

private:
  AAX_CSampleRate mSampleRate;
  uint32_t mInputStemFormat;
  uint32_t mOutputStemFormat;
  int32_t mLatency = 0;
};

class AaxInstance
{
public:
  // Null with a one-line reason when the effect or component cannot be instantiated.
  static std::unique_ptr<AaxInstance> Create(const RecordingEffect& effect, const RecordingComponent& component,
                                             AAX_CSampleRate sampleRate, std::string& error);
  ~AaxInstance();
  AaxInstance(const AaxInstance&) = delete;
  AaxInstance& operator=(const AaxInstance&) = delete;

  int NumInputChannels() const { return mNumInputs; }
  int NumOutputChannels() const { return mNumOutputs; }
  bool HasSideChain() const { return mSideChainField >= 0; }
  // Renders one block. inputs: the main channels, then the side-chain channel when sideChain is given;
  // outputs: the output channels; each nFrames long.
  void Render(const std::vector<float*>& inputs, float* sideChain, const std::vector<float*>& outputs, int32_t nFrames);
  int32_t Latency() const { return mController.SignalLatency(); }
  AAX_IEffectParameters* Parameters() const { return mParameters.get(); }
  AAX_IEffectGUI* GUI() const { return mGUI.get(); }

private:
  AaxInstance(const RecordingComponent& component, AAX_CSampleRate sampleRate);
  void SetField(AAX_CFieldIndex index, void* value) { mContext[static_cast<size_t>(index)] = value; }

  const RecordingComponent& mComponent;
  HostController mController;
  int mNumInputs;
  int mNumOutputs;
  AAX_CFieldIndex mSideChainField = -1;
  std::unique_ptr<AAX_IEffectParameters> mParameters;
  ACFPtr<AAX_IEffectGUI> mGUI;
  std::vector<void*> mContext;      // the render structure: one pointer per field
  std::vector<float*> mInputs;      // main channels, then the side-chain channel
  std::vector<float*> mOutputs;
  int32_t mNumSamples = 0;
  int32_t mSideChainIndex = 0;
  AAX_CTimestamp mClock = 0;
  std::vector<std::max_align_t> mPrivateData;
};
} // namespace aaxhost
