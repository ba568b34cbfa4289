#pragma once
#include <vector>

#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace iplug
{

// The audio half of the VST3 format: which I/O configuration the host's bus
// arrangement picks, the processing set-up, and the process call with its
// parameter changes.
//
// Channels reach ProcessBlock in bus order at fixed places: inputs 0 and 1 the
// main bus, inputs 2 and 3 the side-chain bus, outputs 0 and 1. A channel the
// host does not connect reads silence, or writes into a scratch line.
class IPlugVST3ProcessorBase : public IPlugProcessor
{
public:
  IPlugVST3ProcessorBase(const Config& config, IPlugAPIBase& plug);

  // Picks the I/O configuration with these channel counts (no side-chain bus
  // when nSidechainIn is 0); false, changing nothing, when none has them.
  bool SetBusArrangements(int nMainIn, int nSidechainIn, int nOut);
  int NMainChannels() const { return mMainChannels; }
  int NSidechainChannels() const { return mSidechainChannels; }
  void SetSidechainActive(bool active);

  // Set-up thread: stores the rate and sizes the scratch lines, then OnReset.
  // False for a rate that is not a positive finite number or a block size below 1.
  bool SetupProcessing(double sampleRate, int maxBlockSize);

  // Audio thread: applies the last value of each changed parameter, then runs
  // ProcessBlock on the block. False for a block it cannot take.
  bool ProcessVST3(Steinberg::Vst::ProcessData& data);

private:
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
  void UpdateConnections();

  IPlugAPIBase& mPlug;
  int mMainChannels = 2;
  int mSidechainChannels = 0;
  bool mSidechainActive = false;
  int mMaxBlockSize = 0;
  std::vector<sample> mSilence;
  std::vector<sample> mDiscard;
  std::vector<sample*> mInputPtrs;
  std::vector<sample*> mOutputPtrs;
};

} // namespace iplug
