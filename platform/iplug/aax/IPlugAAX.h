#pragma once
#include <vector>

#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "IPlugAAX_Parameters.h"

class AAX_IController;

namespace iplug
{

// The AAX format class: the processor's base in the AAX build. The host makes
// it through the effect's parameters callback (AAX_CIPlugParameters::Create)
// and destroys it through AAX_IEffectParameters.
//
// Lifecycle as the host drives it: Initialize (rate and channel layout from
// the controller, every parameter replayed, OnReset), ResetFieldData for the
// private data of the render structure, render calls per block, Uninitialize.
//
// Channels reach ProcessBlock in bus order at fixed places: inputs 0 and 1 the
// main bus, input 2 the host's mono side-chain, outputs 0 and 1. Channels the
// host does not connect read silence or write into a scratch line.
class AAX_CEffectGUI_IPLUG;

class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters
{
public:
  IPlugAAX(const InstanceInfo& info, const Config& config);
  // Tells every GUI object of the plug-in that it is gone.
  ~IPlugAAX() override;

  // Host's thread, before any render call. AAX_ERROR_INVALID_ARGUMENT for a
  // rate that is not a positive finite number or a layout no I/O configuration has.
  AAX_Result Initialize(AAX_IController* iController) override;
  AAX_Result Uninitialize() override;
  // Set-up thread: records the latency and tells the host.
  void SetLatency(int samples) override;

  // A GUI object initialised with the plug-in, and one going; the plug-in tells those it knows
  // when it goes.
  void GUIMade(AAX_CEffectGUI_IPLUG* pGUI);
  void GUIDestroyed(AAX_CEffectGUI_IPLUG* pGUI);

protected:
  // Audio thread: converts the host's single-precision block, in pieces of at
  // most kMaxBlockSize frames, through ProcessBlock.
  void RenderAudio(AaxRenderInfo* ioRenderInfo) override;

private:
  static constexpr int kMaxBlockSize = 1024;

  bool HasLayout(int nMainIn, int nOut) const;
  void SetSidechainConnected(bool connected);

  AAX_IController* mController = nullptr;
  int mMainChannels = 0;
  int mOutChannels = 0;
  bool mSidechainConnected = false;
  std::vector<std::vector<sample>> mInputLines;
  std::vector<std::vector<sample>> mOutputLines;
  std::vector<sample*> mInputPtrs;
  std::vector<sample*> mOutputPtrs;
  std::vector<AAX_CEffectGUI_IPLUG*> mGUIs;
};

// Creates one plug-in instance under the process-wide creation lock.
IPlugAAX* MakePlug(const InstanceInfo& info);

} // namespace iplug
