/*
 * Implements the single VST3 object that serves as component, audio processor, edit controller and
 * unit info, mostly by forwarding host calls to the framework's processor and controller bases.
 * The component handler sits behind a mutex, and each caller gets its own reference, so the host
 * can replace it or terminate can drop it while another thread is still using it. initialize
 * starts the message link and the message-thread task that ticks it; terminate or the last release
 * ends the link. To announce value changes, the code takes a snapshot of every value the host can
 * read and compares it with the snapshot from the last announcement. The plug-in keeps a list of
 * the views the host holds and records which one currently shows the editor.
 */
#include "IPlugVST3.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "IPlugVST3MessageThread.h"
#include "IPlugVST3View.h"

#include "pluginterfaces/base/ustring.h"
#include "IPlugVST3Common.h"
#include "IPlugVST3State.h"

namespace iplug
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// The size of a String128 buffer, which caps every FromUtf8 copy in this file.
constexpr int32 kStringSize = 128;

tresult Result(bool ok) { return ok ? kResultOk : kResultFalse; }

// The channels of a bus's arrangement, one per speaker, or -1 beyond stereo. Hosts differ in the
// speaker they name for a mono bus, so only the count matters.
int ChannelsOf(SpeakerArrangement arr)
{
  // Example: a 5.1 arrangement gives 6 and so -1, which setBusArrangements rejects. An empty
  // arrangement gives 0.
  const int32 nChannels = SpeakerArr::getChannelCount(arr);
  return nChannels <= 2 ? nChannels : -1;
}

SpeakerArrangement ArrangementOf(int nChannels)
{
  // Any other count, including 0 for a side chain with no channels, reports an empty arrangement.
  return nChannels == 1 ? SpeakerArr::kMono : nChannels == 2 ? SpeakerArr::kStereo : SpeakerArr::kEmpty;
}
} // namespace

// mHostValues gets one slot per parameter plus a last slot for the program parameter, matching
// ReadHostValues.
IPlugVST3::IPlugVST3(const InstanceInfo&, const Config& config)
: IPlugAPIBase(config)
, IPlugVST3ProcessorBase(config, *this)
, IPlugVST3ControllerBase(static_cast<IPlugAPIBase&>(*this))
// Sized here: an announcement allocates nothing while the audio thread runs. Nothing told yet
// (NaN equals no value).
, mHostValues(static_cast<size_t>(config.nParams) + 1)
, mAnnouncedValues(mHostValues.size(), std::numeric_limits<double>::quiet_NaN())
{
}

tresult PLUGIN_API IPlugVST3::initialize(FUnknown*)
{
  // Every parameter is reset inside Recalling, the same wrapper that setState and getState use.
  // The lambda's true becomes Recalling's result.
  Recalling([this] {
    OnParamReset(kReset);
    return true;
  });
  // Only the first initialize makes a link. A repeated initialize keeps the existing one and does
  // not add a second task.
  if (!mMessageLink)
  {
    mMessageLink = std::make_shared<IPlugVST3MessageLink>(*this);
    // The task holds its own shared_ptr, so the link object outlives EndMessageLink's reset of
    // mMessageLink for as long as the task keeps it.
    IPlugVST3MessageThread::Add([link = mMessageLink] { return link->Tick(); });
  }
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::terminate()
{
  // The link ends before the handler is dropped. A later release calls EndMessageLink again, which
  // finds no link and does nothing.
  EndMessageLink();
  // A call in progress holds a reference of its own.
  IPtr<IComponentHandler> released;
  {
    std::lock_guard<std::mutex> lock(mHandlerMutex);
    // After the swap the handler's reference lives in the local, which releases it when the
    // function returns, after the lock is gone.
    std::swap(released, mComponentHandler);
  }
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3::release()
{
  // The atomic decrement means only one caller sees zero, and only that caller deletes.
  const uint32 remaining = --mRefCount;
  if (remaining == 0)
  {
    EndMessageLink();
    delete this;
  }
  return remaining;
}

bool IPlugVST3::TryAddRef()
{
  // compare_exchange_weak reloads count when it fails, including spuriously, hence the loop. It
  // never raises a count from zero, so an object already being deleted is not revived. Example: 2
  // becomes 3 and the call returns true; 0 returns false.
  uint32 count = mRefCount.load();
  while (count > 0)
  {
    if (mRefCount.compare_exchange_weak(count, count + 1))
      return true;
  }
  return false;
}

void IPlugVST3::EndMessageLink()
{
  if (!mMessageLink)
    return;
  mMessageLink->Unlink();
  mMessageLink.reset();
}

int32 PLUGIN_API IPlugVST3::getBusCount(MediaType type, BusDirection dir)
{
  // Only audio buses exist; every other media type reports none.
  if (type != kAudio)
    return 0;
  return dir == Vst::kInput ? MaxNBuses(ERoute::kInput) : MaxNBuses(ERoute::kOutput);
}

tresult PLUGIN_API IPlugVST3::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
  if (type != kAudio || index < 0 || index >= getBusCount(type, dir))
    return kInvalidArgument;
  bus = BusInfo();
  bus.mediaType = kAudio;
  bus.direction = dir;
  // Only input bus 1 is a side chain. It is an aux bus with no default-active flag, so the host
  // has to switch it on through activateBus.
  const bool sidechain = dir == Vst::kInput && index == 1;
  bus.busType = sidechain ? kAux : kMain;
  bus.flags = sidechain ? 0u : static_cast<uint32>(BusInfo::kDefaultActive);
  bus.channelCount = sidechain ? NSidechainChannels() : NMainChannels();
  FromUtf8(sidechain ? "Sidechain" : dir == Vst::kInput ? "Input" : "Output", bus.name, kStringSize);
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
  if (type != kAudio || index < 0 || index >= getBusCount(type, dir))
    return kInvalidArgument;
  // Activation is tracked only for the side chain; activating or deactivating a main bus is
  // accepted and ignored.
  if (dir == Vst::kInput && index == 1)
    SetSidechainActive(state != 0);
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::setActive(TBool state)
{
  // The processing flag is set before the plug-in's OnActivate runs.
  SetProcessingActive(state != 0);
  OnActivate(state != 0);
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::setState(IBStream* state)
{
  IByteChunk chunk;
  // When the stream can't be read, the plug-in recalls nothing and reports kResultFalse.
  if (!ReadVST3State(*this, GetUniqueID(), state, chunk))
    return kResultFalse;
  return Result(Recalling([&] {
    // A program change the next block was to recall is older than the state: the state wins.
    CancelPendingPreset();
    // Success requires the unserialiser to end exactly at the chunk's size. Example: if a 100-byte
    // chunk unserialises to position 80, the call reports kResultFalse.
    return UnserializeState(chunk, 0) == chunk.Size();
  }));
}

tresult PLUGIN_API IPlugVST3::getState(IBStream* state)
{
  // One whole program or one whole restored state, never one half recalled.
  IByteChunk chunk;
  // The && short-circuits, so nothing is written to the stream when serialising fails.
  return Result(Recalling([&] { return SerializeState(chunk); }) &&
                WriteVST3State(chunk, GetUniqueID(), NParams(), state));
}

tresult PLUGIN_API IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts)
{
  // Accepted are one main input, an optional side chain as the second input, and exactly one
  // output. Null arrays are refused.
  if (!inputs || !outputs || numIns < 1 || numIns > 2 || numOuts != 1)
    return kResultFalse;
  const int nMain = ChannelsOf(inputs[0]);
  const int nSidechain = numIns > 1 ? ChannelsOf(inputs[1]) : 0;
  const int nOut = ChannelsOf(outputs[0]);
  // Main and output buses need 1 or 2 channels; the side chain may have 0 to 2. Example: stereo
  // main plus a 5.1 side chain gives -1 and is refused.
  if (nMain < 1 || nSidechain < 0 || nOut < 1)
    return kResultFalse;
  return Result(SetBusArrangements(nMain, nSidechain, nOut));
}

tresult PLUGIN_API IPlugVST3::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
  if (index < 0 || index >= getBusCount(kAudio, dir))
    return kInvalidArgument;
  // This reports the arrangement currently set, not the one the host proposed.
  arr = ArrangementOf(dir == Vst::kInput && index == 1 ? NSidechainChannels() : NMainChannels());
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
  return Result(symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64);
}

uint32 PLUGIN_API IPlugVST3::getLatencySamples() { return static_cast<uint32>(GetLatency()); }

tresult PLUGIN_API IPlugVST3::setupProcessing(ProcessSetup& setup)
{
  // Setup is refused while processing is active, and for any sample size other than 32 or 64 bit.
  if (IsProcessingActive() || canProcessSampleSize(setup.symbolicSampleSize) != kResultOk)
    return kResultFalse;
  return Result(SetupProcessing(setup.sampleRate, setup.maxSamplesPerBlock));
}

// Processing state comes only from setActive; this notification is ignored.
tresult PLUGIN_API IPlugVST3::setProcessing(TBool) { return kResultOk; }

tresult PLUGIN_API IPlugVST3::process(ProcessData& data) { return Result(ProcessVST3(data)); }

uint32 PLUGIN_API IPlugVST3::getTailSamples() { return 0; }

tresult PLUGIN_API IPlugVST3::setComponentState(IBStream*)
{
  // One object is component and controller: the component's state is already in place.
  return kResultOk;
}

// The count includes the program-change parameter, which the controller lists last.
int32 PLUGIN_API IPlugVST3::getParameterCount() { return GetParameterCount(); }

tresult PLUGIN_API IPlugVST3::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
  return Result(GetParameterInfo(paramIndex, info));
}

tresult PLUGIN_API IPlugVST3::getParamStringByValue(ParamID id, ParamValue value, String128 string)
{
  // A null buffer is refused before the controller writes to it.
  return Result(string && GetParamStringByValue(id, value, string));
}

tresult PLUGIN_API IPlugVST3::getParamValueByString(ParamID id, TChar* string, ParamValue& value)
{
  return Result(string && GetParamValueByString(id, string, value));
}

ParamValue PLUGIN_API IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue value)
{
  return NormalizedParamToPlain(id, value);
}

ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plain)
{
  return PlainParamToNormalized(id, plain);
}

// While a program change is pending, the host reads the values of that incoming program.
ParamValue PLUGIN_API IPlugVST3::getParamNormalized(ParamID id) { return GetParamNormalized(id, IncomingPreset()); }

tresult PLUGIN_API IPlugVST3::setParamNormalized(ParamID id, ParamValue value)
{
  // The value is range-checked before PresetIndexFromNormalized clips it. Example: with 4 presets,
  // 0.5 becomes lround(1.5) = 2.
  if (id == kPresetParam)
    return Result(value >= 0.0 && value <= 1.0 && ChangeProgram(PresetIndexFromNormalized(value, NPresets())));
  return Result(SetParamNormalized(id, value, IncomingPreset()));
}

tresult PLUGIN_API IPlugVST3::setComponentHandler(IComponentHandler* handler)
{
  // Kept with a reference of the plug-in's own; the one it replaces is released outside the lock.
  IPtr<IComponentHandler> kept(handler);
  {
    std::lock_guard<std::mutex> lock(mHandlerMutex);
    // The displaced handler is released when kept leaves scope, after the lock, so the host's
    // release never runs under mHandlerMutex.
    std::swap(kept, mComponentHandler);
  }
  return kResultOk;
}

IPtr<IComponentHandler> IPlugVST3::ComponentHandler()
{
  std::lock_guard<std::mutex> lock(mHandlerMutex);
  // The return copies the IPtr while the lock is held, adding a reference that the caller owns.
  return mComponentHandler;
}

// There is one unit and one program list, matching the controller's root unit and factory list.
int32 PLUGIN_API IPlugVST3::getUnitCount() { return 1; }

tresult PLUGIN_API IPlugVST3::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
  return Result(GetUnitInfo(unitIndex, info));
}

int32 PLUGIN_API IPlugVST3::getProgramListCount() { return 1; }

tresult PLUGIN_API IPlugVST3::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
  return Result(GetProgramListInfo(listIndex, info));
}

tresult PLUGIN_API IPlugVST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
  return Result(name && GetProgramName(listId, programIndex, name));
}

void IPlugVST3::BeginInformHostOfParamChange(int paramIdx)
{
  if (IPtr<IComponentHandler> handler = ComponentHandler())
    handler->beginEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  // When ReportFromProcess takes the value, the handler is not called for it.
  if (ReportFromProcess(paramIdx, normalizedValue))
    return;
  if (IPtr<IComponentHandler> handler = ComponentHandler())
    handler->performEdit(static_cast<ParamID>(paramIdx), normalizedValue);
}

void IPlugVST3::EndInformHostOfParamChange(int paramIdx)
{
  if (IPtr<IComponentHandler> handler = ComponentHandler())
    handler->endEdit(static_cast<ParamID>(paramIdx));
}

bool IPlugVST3::InformHostOfParamValuesChanged()
{
  // exchange returns the previous flag, so a concurrent or re-entrant call returns false at once
  // instead of waiting.
  if (mAnnouncing.exchange(true, std::memory_order_acquire))
    return false;
  IPtr<IComponentHandler> handler = ComponentHandler();
  if (handler)
  {
    // Because the initial values were NaN and NaN compares unequal to everything, the first
    // announcement with a handler always differs and restarts.
    ReadHostValues(mHostValues);
    // A recall of what is in place (a host that writes back what it read asks for one) leaves the
    // host nothing to read again.
    if (mHostValues != mAnnouncedValues)
    {
      // Both vectors have held NParams() + 1 entries since construction, so the copy fits exactly.
      std::copy(mHostValues.begin(), mHostValues.end(), mAnnouncedValues.begin());
      handler->restartComponent(kParamValuesChanged);
    }
  }
  // The flag is cleared whether or not a handler existed.
  mAnnouncing.store(false, std::memory_order_release);
  // The result is true whenever a handler existed, even if nothing had changed and no restart was
  // sent.
  return static_cast<bool>(handler);
}

void IPlugVST3::ReadHostValues(std::vector<double>& values) const
{
  // The incoming preset is read once, so every slot reflects the same choice even if a program
  // change arrives midway.
  const int incomingPreset = IncomingPreset();
  for (int i = 0; i < NParams(); ++i)
    values[static_cast<size_t>(i)] = GetParamNormalized(static_cast<ParamID>(i), incomingPreset);
  values.back() = GetParamNormalized(kPresetParam, incomingPreset);
}

void IPlugVST3::SetLatency(int samples)
{
  // Compared before the base call, since GetLatency returns the new value afterwards. The host is
  // asked to restart only when the latency actually changes.
  const bool changed = samples != GetLatency();
  IPlugProcessor::SetLatency(samples);
  if (!changed)
    return;
  if (IPtr<IComponentHandler> handler = ComponentHandler())
    handler->restartComponent(kLatencyChanged);
}

IPlugVST3::~IPlugVST3()
{
  // A view going meanwhile would change the list.
  const std::vector<IPlugVST3View*> views = mViews;
  // Views are told the plug-in is gone but not deleted, because the host owns them.
  for (IPlugVST3View* pView : views)
    pView->PlugGone();
}

IPlugView* PLUGIN_API IPlugVST3::createView(FIDString name)
{
  // Only the "editor" type is offered, and only when the plug-in has a UI. A null name yields no
  // view.
  if (!name || std::strcmp(name, ViewType::kEditor) != 0 || !HasUI())
    return nullptr;
  // The raw pointer stays in mViews until that view calls ViewDestroyed.
  mViews.push_back(new IPlugVST3View(*this));
  return mViews.back();
}

bool IPlugVST3::EditorResizeFromUI(int viewWidth, int viewHeight, bool)
{
  // The view that shows the editor; with none (an editor opened without a host window, through a
  // view's probe), the host's newest view.
  IPlugVST3View* pView = mAttachedView ? mAttachedView : mViews.empty() ? nullptr : mViews.back();
  // Without any view the resize fails.
  return pView && pView->ResizeFromEditor(viewWidth, viewHeight);
}

bool IPlugVST3::ViewAttached(IPlugVST3View* pView)
{
  // The plug-in has one editor: a second view would take it from the first behind its back.
  if (mAttachedView && mAttachedView != pView)
    return false;
  // Attaching the view that is already attached succeeds again.
  mAttachedView = pView;
  return true;
}

void IPlugVST3::ViewRemoved(IPlugVST3View* pView)
{
  // Removing a view that is not the attached one leaves the attachment unchanged.
  if (mAttachedView == pView)
    mAttachedView = nullptr;
}

void IPlugVST3::ViewDestroyed(IPlugVST3View* pView)
{
  ViewRemoved(pView);
  // Erase-remove drops every entry for the view, so a duplicate entry cannot be left behind.
  mViews.erase(std::remove(mViews.begin(), mViews.end(), pView), mViews.end());
}

} // namespace iplug
