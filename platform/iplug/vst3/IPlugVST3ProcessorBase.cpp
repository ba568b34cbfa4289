/*
 * Carries each block from the host's buses into ProcessBlock and back: the bus arrangement picks
 * an I/O configuration, UpdateConnections marks which channels are live, SetupProcessing sizes the
 * scratch lines that ProcessVST3 later routes channels through, converting 32-bit samples to
 * double and back. Program changes share mPendingPreset and the recall lock between threads. Other
 * threads go through Recalling and wait for the lock. The audio thread only tries the lock, and
 * when another thread holds it, leaves its program change to that thread.
 */
#include "IPlugVST3ProcessorBase.h"

#include <algorithm>
#include <cmath>

#include "IPlugVST3Common.h"

namespace iplug
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Side-chain channel k reaches ProcessBlock as input place 2 + k.
constexpr int kSidechainFirstChannel = 2;

// The host's buffer of one channel of one bus, in the block's sample size, or null when the host
// passed none.
void* HostChannel(const ProcessData& data, ERoute direction, int bus, int channel)
{
  const AudioBusBuffers* buses = direction == ERoute::kInput ? data.inputs : data.outputs;
  const int32 nBuses = direction == ERoute::kInput ? data.numInputs : data.numOutputs;
  // Null when the host passed no bus array, the bus is out of range, or the channel is past that
  // bus's count.
  if (!buses || bus < 0 || bus >= nBuses || channel >= buses[bus].numChannels)
    return nullptr;
  // The array is chosen by the block's sample size, and the host may leave it null, so it is
  // checked before indexing.
  void* const* lines = data.symbolicSampleSize == kSample32 ? reinterpret_cast<void* const*>(buses[bus].channelBuffers32)
                                                            : reinterpret_cast<void* const*>(buses[bus].channelBuffers64);
  return lines ? lines[channel] : nullptr;
}
} // namespace

IPlugVST3ProcessorBase::IPlugVST3ProcessorBase(const Config& config, IPlugAPIBase& plug)
: IPlugProcessor(config)
, mPlug(plug)
, mInputPtrs(static_cast<size_t>(MaxNChannels(ERoute::kInput)), nullptr)
, mOutputPtrs(static_cast<size_t>(MaxNChannels(ERoute::kOutput)), nullptr)
{
  // Before the host arranges the buses, each bus takes the largest count any configuration gives
  // it. For example, configurations 1 in and 2 in with a 2-channel side-chain give 2 main and 2
  // side-chain channels.
  for (int i = 0; i < NIOConfigs(); ++i)
  {
    mMainChannels = std::max(mMainChannels, GetIOConfig(i)->NChansOnBusSAFE(ERoute::kInput, 0));
    mSidechainChannels = std::max(mSidechainChannels, GetIOConfig(i)->NChansOnBusSAFE(ERoute::kInput, 1));
  }
  UpdateConnections();
}

const IOConfig* IPlugVST3ProcessorBase::FindIOConfig(int nMainIn, int nSidechainIn, int nOut) const
{
  for (int i = 0; i < NIOConfigs(); ++i)
  {
    const IOConfig* pConfig = GetIOConfig(i);
    // All three counts must match, and the configuration must have exactly one output bus.
    if (pConfig->NChansOnBusSAFE(ERoute::kInput, 0) == nMainIn && pConfig->NChansOnBusSAFE(ERoute::kInput, 1) == nSidechainIn &&
        pConfig->NChansOnBusSAFE(ERoute::kOutput, 0) == nOut && pConfig->NBuses(ERoute::kOutput) == 1)
      return pConfig;
  }
  return nullptr;
}

bool IPlugVST3ProcessorBase::SetBusArrangements(int nMainIn, int nSidechainIn, int nOut)
{
  const IOConfig* pConfig = FindIOConfig(nMainIn, nSidechainIn, nOut);
  // Not one of ours: take the configuration that gives the host the output it asked for, with the
  // side-chain nearest to the one it asked for, as a host then reads back what was taken.
  for (int distance = 0; !pConfig && distance <= MaxNChannels(ERoute::kInput); ++distance)
  {
    // The fallback takes a main input as wide as nOut. For a request of 1 main, 3 side-chain and 2
    // out, with only 2/2/2 defined: distance 0 tries 2/3/2 and fails, distance 1 tries 2/2/2 and
    // takes it. The smaller side-chain is tried first at each distance, and a negative count
    // matches nothing.
    pConfig = FindIOConfig(nOut, nSidechainIn - distance, nOut);
    if (!pConfig)
      pConfig = FindIOConfig(nOut, nSidechainIn + distance, nOut);
  }
  if (!pConfig)
    return false;
  mMainChannels = pConfig->NChansOnBusSAFE(ERoute::kInput, 0);
  mSidechainChannels = pConfig->NChansOnBusSAFE(ERoute::kInput, 1);
  UpdateConnections();
  // The output count always matches here, so only the inputs can differ from the request.
  return mMainChannels == nMainIn && mSidechainChannels == nSidechainIn;
}

void IPlugVST3ProcessorBase::SetSidechainActive(bool active)
{
  mSidechainActive = active;
  UpdateConnections();
}

void IPlugVST3ProcessorBase::UpdateConnections()
{
  // Everything is disconnected first, so channels of a wider earlier arrangement do not stay live.
  SetChannelConnections(ERoute::kInput, 0, MaxNChannels(ERoute::kInput), false);
  SetChannelConnections(ERoute::kOutput, 0, MaxNChannels(ERoute::kOutput), false);
  SetChannelConnections(ERoute::kInput, 0, mMainChannels, true);
  if (mSidechainActive)
    SetChannelConnections(ERoute::kInput, kSidechainFirstChannel, mSidechainChannels, true);
  // As many outputs are connected as the main bus has channels.
  SetChannelConnections(ERoute::kOutput, 0, mMainChannels, true);
}

bool IPlugVST3ProcessorBase::SetupProcessing(double sampleRate, int maxBlockSize)
{
  // Written as !(x > 0) so that a NaN rate is refused too.
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate) || maxBlockSize < 1)
    return false;
  const size_t lineLength = static_cast<size_t>(maxBlockSize);
  mMaxBlockSize = maxBlockSize;
  // Silence and discard hold one largest block each. The input and output lines hold one per
  // channel, with channel c at offset c * maxBlockSize.
  mSilence.assign(lineLength, 0.0);
  mDiscard.assign(lineLength, 0.0);
  mInputLines.assign(lineLength * static_cast<size_t>(MaxNChannels(ERoute::kInput)), 0.0);
  mOutputLines.assign(lineLength * static_cast<size_t>(MaxNChannels(ERoute::kOutput)), 0.0);
  SetSampleRate(sampleRate);
  OnReset();
  return true;
}

bool IPlugVST3ProcessorBase::ChangeProgram(int presetIdx)
{
  if (presetIdx < 0 || presetIdx >= mPlug.NPresets())
    return false;
  // Under the lock: while blocks come, the change waits for the next block's ApplyBlockChanges to
  // recall it; otherwise it is recalled on this thread now.
  return Recalling([&] {
    if (mActive.load(std::memory_order_relaxed))
      mPendingPreset.store(presetIdx, std::memory_order_release);
    else
      RecallProgram(presetIdx);
    return true;
  });
}

void IPlugVST3ProcessorBase::SetProcessingActive(bool active)
{
  Recalling([&] {
    // Stored under the lock, so a ChangeProgram running at the same time never decides on a stale
    // activity flag.
    mActive.store(active, std::memory_order_release);
    // No block follows to recall a program change that waits for one. A host may ask for one just
    // before it deactivates the plug-in, as Ardour does.
    if (!active)
      RecallPendingPreset();
    return true;
  });
}

void IPlugVST3ProcessorBase::RecallPendingPreset()
{
  // The program stays incoming while it is recalled: what the host reads is then never the values
  // it replaces. A program the audio thread left meanwhile stays for the next turn.
  int presetIdx = mPendingPreset.load(std::memory_order_acquire);
  if (presetIdx < 0)
    return;
  mPlug.RestorePreset(presetIdx);
  // Cleared only if it still holds this index. If the audio thread left, say, preset 5 while 3 was
  // being restored, 5 stays pending.
  mPendingPreset.compare_exchange_strong(presetIdx, -1, std::memory_order_acq_rel);
}

void IPlugVST3ProcessorBase::RecallProgram(int presetIdx)
{
  mPendingPreset.store(presetIdx, std::memory_order_release);
  RecallPendingPreset();
}

void IPlugVST3ProcessorBase::UnlockRecalls()
{
  // Unlock reports a program the audio thread left. With no block to come it is recalled here,
  // again under the lock, and this loops, since another may be left meanwhile. While active, the
  // next block recalls it.
  while (mRecallLock.Unlock() && !mActive.load(std::memory_order_acquire))
  {
    mRecallLock.Lock();
    RecallPendingPreset();
  }
}

void IPlugVST3ProcessorBase::ApplyBlockChanges(IParameterChanges* changes)
{
  // The audio thread never waits: it recalls only if the lock is free at this moment.
  if (mRecallLock.TryLock())
  {
    RecallPendingPreset();
    ApplyParameterChanges(changes, true);
    mRecallLock.Unlock();
    return;
  }
  // A restore or a recall runs on another thread: the block's values are applied, and its program
  // change goes after them.
  const int presetIdx = ApplyParameterChanges(changes, false);
  if (presetIdx >= 0)
    LeaveProgram(presetIdx);
}

void IPlugVST3ProcessorBase::LeaveProgram(int presetIdx)
{
  mPendingPreset.store(presetIdx, std::memory_order_release);
  // Marks the holder, whose Unlock then sees the left program. If the lock came free, it is tried
  // again, and if another thread took it first, the loop leaves the program to that thread.
  while (!mRecallLock.LeaveToHolder())
  {
    if (mRecallLock.TryLock())
    {
      RecallPendingPreset();
      mRecallLock.Unlock();
      return;
    }
  }
}

int IPlugVST3ProcessorBase::ApplyParameterChanges(IParameterChanges* changes, bool recallPrograms)
{
  int program = -1;
  if (!changes)
    return program;
  for (int32 i = 0; i < changes->getParameterCount(); ++i)
  {
    IParamValueQueue* queue = changes->getParameterData(i);
    int32 offset = 0;
    ParamValue value = 0.0;
    // Only each queue's last point is applied, and its sample offset goes to OnParamChange.
    if (!queue || queue->getPointCount() <= 0 || queue->getPoint(queue->getPointCount() - 1, offset, value) != kResultOk)
      continue;
    // Values outside 0 to 1, and NaN, are skipped.
    if (!(value >= 0.0 && value <= 1.0))
      continue;
    const ParamID id = queue->getParameterId();
    // Ids below NParams are parameter indices; kPresetParam is the host's program change.
    if (id < static_cast<ParamID>(mPlug.NParams()))
    {
      const int paramIdx = static_cast<int>(id);
      // An echo leaves the value as it is, but OnParamChange still runs.
      if (!IsHostEcho(value, mPlug.GetParam(paramIdx)->GetNormalized()))
        mPlug.GetParam(paramIdx)->SetNormalized(value);
      mPlug.OnParamChange(paramIdx, kHost, offset);
    }
    else if (id == kPresetParam)
    {
      const int presetIdx = PresetIndexFromNormalized(value, mPlug.NPresets());
      if (recallPrograms)
        RecallProgram(presetIdx);
      else
        program = presetIdx;
    }
  }
  return program;
}

sample* IPlugVST3ProcessorBase::InputLine(const ProcessData& data, int c)
{
  void* pHost = nullptr;
  // Main channels come from bus 0. Side-chain places come from bus 1, and only while that bus is
  // active.
  if (c < mMainChannels)
    pHost = HostChannel(data, ERoute::kInput, 0, c);
  else if (mSidechainActive && c >= kSidechainFirstChannel && c < kSidechainFirstChannel + mSidechainChannels)
    pHost = HostChannel(data, ERoute::kInput, 1, c - kSidechainFirstChannel);
  if (!pHost)
    return mSilence.data();
  // 64-bit host buffers are handed over as they are, with no copy.
  if (data.symbolicSampleSize == kSample64)
    return static_cast<sample*>(pHost);
  sample* pLine = mInputLines.data() + static_cast<size_t>(c) * static_cast<size_t>(mMaxBlockSize);
  const float* pFloat = static_cast<const float*>(pHost);
  std::transform(pFloat, pFloat + data.numSamples, pLine, [](float x) { return static_cast<sample>(x); });
  return pLine;
}

bool IPlugVST3ProcessorBase::ProcessVST3(ProcessData& data)
{
  const bool single = data.symbolicSampleSize == kSample32;
  // Capping at the set-up size keeps every line in range. Before SetupProcessing the cap is 0, so
  // only empty blocks pass.
  if ((!single && data.symbolicSampleSize != kSample64) || data.numSamples < 0 || data.numSamples > mMaxBlockSize)
    return false;
  mOutputChanges = data.outputParameterChanges;
  // Lets ReportFromProcess, called from inside ProcessBlock, know which thread is running the
  // block; it is cleared before returning.
  mProcessThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  ApplyBlockChanges(data.inputParameterChanges);

  for (int c = 0; c < MaxNChannels(ERoute::kInput); ++c)
    mInputPtrs[c] = InputLine(data, c);
  for (int c = 0; c < MaxNChannels(ERoute::kOutput); ++c)
  {
    // Channels the host did not pass write into the discard line. 32-bit outputs use their own
    // line, and 64-bit outputs write straight into the host's buffer.
    void* pHost = c < mMainChannels ? HostChannel(data, ERoute::kOutput, 0, c) : nullptr;
    if (!pHost)
      mOutputPtrs[c] = mDiscard.data();
    else if (single)
      mOutputPtrs[c] = mOutputLines.data() + static_cast<size_t>(c) * static_cast<size_t>(mMaxBlockSize);
    else
      mOutputPtrs[c] = static_cast<sample*>(pHost);
  }
  ProcessBlock(mInputPtrs.data(), mOutputPtrs.data(), data.numSamples);

  // 32-bit output goes back to the host; channels it passed beyond the arrangement get silence.
  const int nHostOutputs = data.numOutputs > 0 && data.outputs ? data.outputs[0].numChannels : 0;
  for (int c = 0; c < nHostOutputs; ++c)
  {
    void* pHost = HostChannel(data, ERoute::kOutput, 0, c);
    // 64-bit main channels were already written in place.
    if (!pHost || (!single && c < mMainChannels))
      continue;
    if (!single)
      std::fill_n(static_cast<sample*>(pHost), data.numSamples, 0.0);
    else if (c >= mMainChannels)
      std::fill_n(static_cast<float*>(pHost), data.numSamples, 0.0f);
    else
      std::transform(mOutputPtrs[c], mOutputPtrs[c] + data.numSamples, static_cast<float*>(pHost),
                     [](sample x) { return static_cast<float>(x); });
  }
  // The output is never flagged silent to the host.
  if (data.numOutputs > 0 && data.outputs)
    data.outputs[0].silenceFlags = 0;
  mProcessThread.store(std::thread::id(), std::memory_order_relaxed);
  return true;
}

bool IPlugVST3ProcessorBase::ReportFromProcess(int paramIdx, double normalizedValue)
{
  // Any other thread gets false and has to tell the host its own way.
  if (mProcessThread.load(std::memory_order_relaxed) != std::this_thread::get_id())
    return false;
  int32 index = 0;
  IParamValueQueue* queue =
    mOutputChanges ? mOutputChanges->addParameterData(static_cast<ParamID>(paramIdx), index) : nullptr;
  // With no output list, no queue, or no room for the point, the host is told later to read every
  // value again.
  if (!queue || queue->addPoint(0, normalizedValue, index) != kResultOk)
    mPlug.MarkParamValuesChanged();
  return true;
}

} // namespace iplug
