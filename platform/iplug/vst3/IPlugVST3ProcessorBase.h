#pragma once
#include <atomic>
#include <thread>
#include <vector>

#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "IPlugVST3RecallLock.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace iplug
{

// The audio half of the VST3 format: which I/O configuration the host's bus
// arrangement picks, the processing set-up, and the process call with its
// parameter changes.
//
// Channels reach ProcessBlock in bus order at fixed places: inputs 0 and 1 the
// main bus, inputs 2 and 3 the side-chain bus, outputs 0 and 1. A channel the
// host does not connect reads silence, or writes into a scratch line. The
// side-chain is connected only while the host has activated its bus. Blocks of
// 32-bit samples pass through double lines sized at set-up.
//
// Until the host arranges the buses they have the most channels any
// configuration gives them.
class IPlugVST3ProcessorBase : public IPlugProcessor
{
public:
  IPlugVST3ProcessorBase(const Config& config, IPlugAPIBase& plug);

  // Picks the I/O configuration with these channel counts (no side-chain bus
  // when nSidechainIn is 0) and returns true. When none has them, it picks the
  // one with nOut outputs and the side-chain nearest to nSidechainIn, or keeps
  // the current one when no configuration has nOut outputs; either way false.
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

  // Any thread but the audio thread: runs recall, which recalls a program or restores a state, when
  // no other recall or restore runs, and returns what it returns. A program change that the audio
  // thread left meanwhile waits for the next block, or, with none to come, is recalled here.
  template <class Recall>
  bool Recalling(Recall recall)
  {
    mRecallLock.Lock();
    const bool result = recall();
    UnlockRecalls();
    return result;
  }
  // Any thread but the audio thread: a program change. While blocks come it waits for the next,
  // so that the audio thread alone recalls presets then and never meets a recall half done;
  // otherwise it is recalled at once. False for an index outside the presets.
  bool ChangeProgram(int presetIdx);
  // Any thread but the audio thread: whether blocks come. When they stop, a program change that
  // waits for one is recalled at once.
  void SetProcessingActive(bool active);
  bool IsProcessingActive() const { return mActive.load(std::memory_order_acquire); }
  // Any thread: the program the parameters are about to take, waiting for a block or being
  // recalled; -1 when there is none.
  int IncomingPreset() const { return mPendingPreset.load(std::memory_order_acquire); }
  // Under Recalling: takes back the program change that waits, for a newer state; -1 when none does.
  int CancelPendingPreset() { return mPendingPreset.exchange(-1, std::memory_order_acq_rel); }

  // A change the plug-in makes itself while ProcessVST3 runs goes to the host
  // in the block's output parameter changes, as the host's handler belongs to
  // its user-interface thread; with no output list, or a full one, the host is
  // told later to read every value again. True when called on the thread
  // inside ProcessVST3.
  bool ReportFromProcess(int paramIdx, double normalizedValue);

private:
  // The configuration with exactly these channel counts, or null.
  const IOConfig* FindIOConfig(int nMainIn, int nSidechainIn, int nOut) const;
  // Audio thread: the program change that waits, then the block's changes in order.
  void ApplyBlockChanges(Steinberg::Vst::IParameterChanges* changes);
  // Audio thread: applies the last value of each changed parameter; a program change is recalled
  // in its turn when recallPrograms, else the block's last one is returned (-1 for none).
  int ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes, bool recallPrograms);
  // Audio thread, another thread holding the recall lock: that thread or the next block recalls it.
  void LeaveProgram(int presetIdx);
  // Under the recall lock: recalls the program that waits, if any; or this program, which the host
  // reads as incoming while it is recalled.
  void RecallPendingPreset();
  void RecallProgram(int presetIdx);
  void UnlockRecalls();
  void UpdateConnections();
  // The line ProcessBlock reads for input channel c; 32-bit input is converted into it.
  sample* InputLine(const Steinberg::Vst::ProcessData& data, int c);

  IPlugAPIBase& mPlug;
  int mMainChannels = 0;
  int mSidechainChannels = 0;
  bool mSidechainActive = false;
  int mMaxBlockSize = 0;
  std::vector<sample> mSilence;
  std::vector<sample> mDiscard;
  std::vector<sample> mInputLines;  // one line of the largest block per input channel
  std::vector<sample> mOutputLines; // one line of the largest block per output channel
  std::vector<sample*> mInputPtrs;
  std::vector<sample*> mOutputPtrs;
  IPlugVST3RecallLock mRecallLock;
  std::atomic<int> mPendingPreset{-1}; // written under the recall lock, or by the audio thread leaving it
  std::atomic<bool> mActive{false};    // written under the recall lock
  std::atomic<std::thread::id> mProcessThread{};
  Steinberg::Vst::IParameterChanges* mOutputChanges = nullptr; // the running block's, on its thread
};

} // namespace iplug
