#include "IPlugVST3ProcessorBase.h"

#include <cmath>

#include "IPlugVST3Common.h"

namespace iplug
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int kSidechainFirstChannel = 2;

// The channel pointer of a bus, or null when the host passed none.
sample* BusChannel(const ProcessData& data, int bus, int channel)
{
  if (bus >= data.numInputs || !data.inputs)
    return nullptr;
  const AudioBusBuffers& buffers = data.inputs[bus];
  return channel < buffers.numChannels && buffers.channelBuffers64 ? buffers.channelBuffers64[channel] : nullptr;
}
} // namespace

IPlugVST3ProcessorBase::IPlugVST3ProcessorBase(const Config& config, IPlugAPIBase& plug)
: IPlugProcessor(config)
, mPlug(plug)
, mInputPtrs(static_cast<size_t>(MaxNChannels(ERoute::kInput)), nullptr)
, mOutputPtrs(static_cast<size_t>(MaxNChannels(ERoute::kOutput)), nullptr)
{
  UpdateConnections();
}

bool IPlugVST3ProcessorBase::SetBusArrangements(int nMainIn, int nSidechainIn, int nOut)
{
  for (int i = 0; i < NIOConfigs(); ++i)
  {
    const IOConfig* pConfig = GetIOConfig(i);
    const int nInBuses = nSidechainIn > 0 ? 2 : 1;
    if (pConfig->NBuses(ERoute::kInput) == nInBuses && pConfig->NBuses(ERoute::kOutput) == 1 &&
        pConfig->NChansOnBusSAFE(ERoute::kInput, 0) == nMainIn && pConfig->NChansOnBusSAFE(ERoute::kInput, 1) == nSidechainIn &&
        pConfig->NChansOnBusSAFE(ERoute::kOutput, 0) == nOut)
    {
      mMainChannels = nMainIn;
      mSidechainChannels = nSidechainIn;
      mSidechainActive = nSidechainIn > 0;
      UpdateConnections();
      return true;
    }
  }
  return false;
}

void IPlugVST3ProcessorBase::SetSidechainActive(bool active)
{
  mSidechainActive = active;
  UpdateConnections();
}

void IPlugVST3ProcessorBase::UpdateConnections()
{
  SetChannelConnections(ERoute::kInput, 0, MaxNChannels(ERoute::kInput), false);
  SetChannelConnections(ERoute::kOutput, 0, MaxNChannels(ERoute::kOutput), false);
  SetChannelConnections(ERoute::kInput, 0, mMainChannels, true);
  if (mSidechainActive)
    SetChannelConnections(ERoute::kInput, kSidechainFirstChannel, mSidechainChannels, true);
  SetChannelConnections(ERoute::kOutput, 0, mMainChannels, true);
}

bool IPlugVST3ProcessorBase::SetupProcessing(double sampleRate, int maxBlockSize)
{
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate) || maxBlockSize < 1)
    return false;
  mMaxBlockSize = maxBlockSize;
  mSilence.assign(static_cast<size_t>(maxBlockSize), 0.0);
  mDiscard.assign(static_cast<size_t>(maxBlockSize), 0.0);
  SetSampleRate(sampleRate);
  OnReset();
  return true;
}

void IPlugVST3ProcessorBase::ApplyParameterChanges(IParameterChanges* changes)
{
  if (!changes)
    return;
  for (int32 i = 0; i < changes->getParameterCount(); ++i)
  {
    IParamValueQueue* queue = changes->getParameterData(i);
    int32 offset = 0;
    ParamValue value = 0.0;
    if (!queue || queue->getPointCount() <= 0 || queue->getPoint(queue->getPointCount() - 1, offset, value) != kResultOk)
      continue;
    if (!(value >= 0.0 && value <= 1.0))
      continue;
    const ParamID id = queue->getParameterId();
    if (id < static_cast<ParamID>(mPlug.NParams()))
    {
      const int paramIdx = static_cast<int>(id);
      mPlug.GetParam(paramIdx)->SetNormalized(value);
      mPlug.OnParamChange(paramIdx, kHost, offset);
    }
    else if (id == kPresetParam)
    {
      mPlug.RestorePreset(PresetIndexFromNormalized(value, mPlug.NPresets()));
    }
  }
}

bool IPlugVST3ProcessorBase::ProcessVST3(ProcessData& data)
{
  if (data.symbolicSampleSize != kSample64 || data.numSamples < 0 || data.numSamples > mMaxBlockSize)
    return false;
  ApplyParameterChanges(data.inputParameterChanges);

  for (int c = 0; c < MaxNChannels(ERoute::kInput); ++c)
  {
    sample* pChannel = nullptr;
    if (c < mMainChannels)
      pChannel = BusChannel(data, 0, c);
    else if (mSidechainActive && c >= kSidechainFirstChannel && c < kSidechainFirstChannel + mSidechainChannels)
      pChannel = BusChannel(data, 1, c - kSidechainFirstChannel);
    mInputPtrs[c] = pChannel ? pChannel : mSilence.data();
  }
  for (int c = 0; c < MaxNChannels(ERoute::kOutput); ++c)
  {
    sample* pChannel = nullptr;
    if (c < mMainChannels && data.numOutputs > 0 && data.outputs && c < data.outputs[0].numChannels)
      pChannel = data.outputs[0].channelBuffers64[c];
    mOutputPtrs[c] = pChannel ? pChannel : mDiscard.data();
  }
  ProcessBlock(mInputPtrs.data(), mOutputPtrs.data(), data.numSamples);
  return true;
}

} // namespace iplug
