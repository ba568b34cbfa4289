/*
 * Adapts the host's AAX render calls to the framework's ProcessBlock. Initialize checks the
 * controller's rate and stem formats against the I/O configurations, sizes one scratch line per
 * channel and marks only the host's channels connected. RenderAudio then copies input floats into
 * those lines, calls ProcessBlock in pieces and copies the outputs back. The instance also tracks
 * the GUI objects attached to it, so that it can detach them when it is destroyed.
 */
#include "IPlugAAX.h"

#include <algorithm>
#include <cmath>

#include "AAX_IController.h"
#include "IPlugAAX_GUI.h"

namespace iplug
{
namespace
{
constexpr int kSidechainChannel = 2;
}

IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config)
: IPlugAPIBase(config)
, IPlugProcessor(config)
, mInputLines(static_cast<size_t>(MaxNChannels(kInput)))
, mOutputLines(static_cast<size_t>(MaxNChannels(kOutput)))
, mInputPtrs(mInputLines.size(), nullptr)
, mOutputPtrs(mOutputLines.size(), nullptr)
{
}

IPlugAAX::~IPlugAAX()
{
  // A GUI object going meanwhile would change the list.
  const std::vector<AAX_CEffectGUI_IPLUG*> guis = mGUIs;
  for (AAX_CEffectGUI_IPLUG* pGUI : guis)
    pGUI->PlugGone();
}

void IPlugAAX::GUIMade(AAX_CEffectGUI_IPLUG* pGUI) { mGUIs.push_back(pGUI); }

void IPlugAAX::GUIDestroyed(AAX_CEffectGUI_IPLUG* pGUI)
{
  mGUIs.erase(std::remove(mGUIs.begin(), mGUIs.end(), pGUI), mGUIs.end());
}

bool IPlugAAX::HasLayout(int nMainIn, int nOut) const
{
  for (int i = 0; i < NIOConfigs(); ++i)
  {
    const IOConfig* pConfig = GetIOConfig(i);
    // A layout matches a configuration whose first input bus has nMainIn channels and which has a
    // single output bus of nOut channels; further input buses, such as a side-chain, are allowed.
    if (pConfig->NChansOnBusSAFE(kInput, 0) == nMainIn && pConfig->NBuses(kOutput) == 1 &&
        pConfig->NChansOnBusSAFE(kOutput, 0) == nOut)
      return true;
  }
  return false;
}

AAX_Result IPlugAAX::Initialize(AAX_IController* iController)
{
  if (!iController)
    return AAX_ERROR_NULL_ARGUMENT;
  AAX_CSampleRate sampleRate = 0.f;
  uint32_t inputStem = AAX_eStemFormat_None;
  uint32_t outputStem = AAX_eStemFormat_None;
  if (iController->GetSampleRate(&sampleRate) != AAX_SUCCESS || iController->GetInputStemFormat(&inputStem) != AAX_SUCCESS ||
      iController->GetOutputStemFormat(&outputStem) != AAX_SUCCESS)
    return AAX_ERROR_INVALID_ARGUMENT;
  const int nMainIn = AAX_STEM_FORMAT_CHANNEL_COUNT(inputStem);
  const int nOut = AAX_STEM_FORMAT_CHANNEL_COUNT(outputStem);
  if (!(sampleRate > 0.f) || !std::isfinite(sampleRate) || !HasLayout(nMainIn, nOut))
    return AAX_ERROR_INVALID_ARGUMENT;

  mController = iController;
  mMainChannels = nMainIn;
  mOutChannels = nOut;
  // Zero-filled lines make input channels the host never feeds read silence; the pointers are
  // taken only after sizing, since assign may move a line's storage.
  for (std::vector<sample>& line : mInputLines)
    line.assign(kMaxBlockSize, 0.0);
  for (std::vector<sample>& line : mOutputLines)
    line.assign(kMaxBlockSize, 0.0);
  for (size_t c = 0; c < mInputLines.size(); ++c)
    mInputPtrs[c] = mInputLines[c].data();
  for (size_t c = 0; c < mOutputLines.size(); ++c)
    mOutputPtrs[c] = mOutputLines[c].data();
  // Every flag is cleared first, so a re-initialise with fewer channels leaves no stale
  // connections.
  SetChannelConnections(kInput, 0, MaxNChannels(kInput), false);
  SetChannelConnections(kOutput, 0, MaxNChannels(kOutput), false);
  SetChannelConnections(kInput, 0, mMainChannels, true);
  SetChannelConnections(kOutput, 0, mOutChannels, true);
  // Starts disconnected; the first render call connects the side-chain if the host supplies one.
  mSidechainConnected = false;

  SetSampleRate(sampleRate);
  OnParamReset(kReset);
  OnReset();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::Uninitialize()
{
  mController = nullptr;
  return AAX_SUCCESS;
}

void IPlugAAX::SetLatency(int samples)
{
  IPlugProcessor::SetLatency(samples);
  if (mController)
    mController->SetSignalLatency(samples);
}

void IPlugAAX::SetSidechainConnected(bool connected)
{
  // Returning early keeps the side-chain line from being cleared on every block.
  if (connected == mSidechainConnected)
    return;
  mSidechainConnected = connected;
  SetChannelConnections(kInput, kSidechainChannel, 1, connected);
  // A side-chain that goes away leaves silence behind, not its last block.
  std::fill(mInputLines[kSidechainChannel].begin(), mInputLines[kSidechainChannel].end(), 0.0);
}

void IPlugAAX::RenderAudio(AaxRenderInfo* ioRenderInfo)
{
  if (!mController || !ioRenderInfo->mNumSamples || !ioRenderInfo->mAudioInputs || !ioRenderInfo->mAudioOutputs)
    return;
  const int nFrames = *ioRenderInfo->mNumSamples;
  // The host gives the side-chain as an index into mAudioInputs; 0 or a missing pointer means
  // none.
  const int32_t sidechainIndex = ioRenderInfo->mSideChainP ? *ioRenderInfo->mSideChainP : 0;
  const float* sidechain = sidechainIndex > 0 ? ioRenderInfo->mAudioInputs[sidechainIndex] : nullptr;
  SetSidechainConnected(sidechain != nullptr);

  for (int offset = 0; offset < nFrames; offset += kMaxBlockSize)
  {
    // E.g. 2500 frames run as pieces of 1024, 1024 and 452.
    const int n = std::min(kMaxBlockSize, nFrames - offset);
    for (int c = 0; c < mMainChannels; ++c)
    {
      const float* in = ioRenderInfo->mAudioInputs[c];
      std::copy(in + offset, in + offset + n, mInputLines[c].begin());
    }
    if (sidechain)
      std::copy(sidechain + offset, sidechain + offset + n, mInputLines[kSidechainChannel].begin());
    ProcessBlock(mInputPtrs.data(), mOutputPtrs.data(), n);
    for (int c = 0; c < mOutChannels; ++c)
    {
      float* out = ioRenderInfo->mAudioOutputs[c] + offset;
      for (int i = 0; i < n; ++i)
        out[i] = static_cast<float>(mOutputLines[c][i]);
    }
  }
}

} // namespace iplug
