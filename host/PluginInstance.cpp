/*
 * Hosts one audio effect class of a loaded module as a DAW would. Create adopts the first class of
 * the audio-effect category, and Initialize queries the processor, controller and unit info from
 * that one object, initialises it and reads its parameters and first program list. Activate
 * arranges the buses, sets up 64-bit offline processing and activates. Process then wraps the
 * caller's channel pointers into one ProcessData per block. The EditRecorder gathers, under its
 * mutex, the edits and restart flags the plug-in reports, and the destructor deactivates before it
 * terminates.
 */
#include "PluginInstance.h"

#include "TextUtil.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>

namespace evenlane::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

// The query is answered without counting references, as addRef and release do nothing; the
// recorder lives as long as its PluginInstance.
tresult PLUGIN_API EditRecorder::queryInterface(const TUID interfaceId, void** obj) {
  return FUnknownPrivate::answerUncountedQuery<IComponentHandler>(this, interfaceId, obj);
}

// Edits may arrive from the audio thread inside process as well as from the caller's thread, so
// each access takes the mutex. Each call appends, so several edits of one parameter are all kept
// in the order made.
tresult PLUGIN_API EditRecorder::performEdit(ParamID id, ParamValue value) {
  const std::lock_guard<std::mutex> lock(mMutex);
  mEdits.push_back(Edit{id, value});
  return kResultOk;
}

// Flags are ORed together until Clear, so restart requests made between two reads are all seen.
tresult PLUGIN_API EditRecorder::restartComponent(int32 flags) {
  const std::lock_guard<std::mutex> lock(mMutex);
  mRestartFlags |= flags;
  return kResultOk;
}

// A copy is returned, so the caller can go through it while the plug-in keeps appending.
std::vector<EditRecorder::Edit> EditRecorder::Edits() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mEdits;
}

int32 EditRecorder::RestartFlags() const {
  const std::lock_guard<std::mutex> lock(mMutex);
  return mRestartFlags;
}

void EditRecorder::Clear() {
  const std::lock_guard<std::mutex> lock(mMutex);
  mEdits.clear();
  mRestartFlags = 0;
}

namespace {

// Points per parameter the plug-in may report in one block.
constexpr int32 kMaxOutputPoints = 16;

// Zero channels give an empty arrangement, one gives mono, and any other count gives stereo;
// ChannelsName likewise calls every count but 1 stereo.
SpeakerArrangement ArrangementFor(int channels) {
  return channels == 0 ? SpeakerArr::kEmpty : channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
}

const char* ChannelsName(int channels) { return channels == 1 ? "mono" : "stereo"; }

} // namespace

// Classes whose info cannot be read are skipped, but the first audio-effect class that fails to be
// created ends the search with an error. instance is set only on success; on a failed Initialize
// the new instance is destroyed again.
Status PluginInstance::Create(const PluginModule& module, std::unique_ptr<PluginInstance>& instance) {
  IPluginFactory* factory = module.Factory();
  const std::string what = "the module '" + module.Path() + "' ";
  for (int32 i = 0; i < factory->countClasses(); ++i) {
    PClassInfo info;
    if (factory->getClassInfo(i, &info) != kResultOk || std::string(info.category) != kVstAudioEffectClass)
      continue;
    void* obj = nullptr;
    if (factory->createInstance(info.cid, IComponent::iid, &obj) != kResultOk || !obj)
      return Status::Error(what + "could not create an instance of '" + info.name + "'");
    std::unique_ptr<PluginInstance> created(new PluginInstance);
    // adopt takes over the reference that createInstance returned, so it is released once, when
    // the instance goes.
    created->mComponent = IPtr<IComponent>::adopt(static_cast<IComponent*>(obj));
    EVENLANE_RETURN_IF_ERROR(created->Initialize());
    instance = std::move(created);
    return Status::Ok();
  }
  return Status::Error(what + "offers no audio effect class");
}

// All three interfaces come from the component itself, so a plug-in whose controller is a separate
// class fails here; unit info may be absent.
Status PluginInstance::Initialize() {
  mProcessor = FUnknownPtr<IAudioProcessor>(mComponent.get());
  mController = FUnknownPtr<IEditController>(mComponent.get());
  mUnitInfo = FUnknownPtr<IUnitInfo>(mComponent.get());
  if (!mProcessor || !mController)
    return Status::Error("the plug-in is not a single component with processor and controller");
  if (mComponent->initialize(nullptr) != kResultOk)
    return Status::Error("the plug-in failed to initialise");
  // Set only once initialize has succeeded, so the destructor calls terminate only on an
  // initialised component.
  mInitialized = true;
  // The handler is set after initialize and cleared again in the destructor before terminate.
  mController->setComponentHandler(&mEdits);
  // Read once; Arrange, AcceptedSidechains and Process all rely on this count.
  mInputBusCount = mComponent->getBusCount(kAudio, kInput);
  ReadParameters();
  ReadPrograms();
  // One queue per parameter, each holding kMaxOutputPoints points: 40 parameters give 40 queues of
  // 16.
  mOutputChanges = std::make_unique<ParameterChanges>(static_cast<int32>(mParameters.size()), kMaxOutputPoints);
  return Status::Ok();
}

void PluginInstance::ReadParameters() {
  const int32 count = mController->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    ParameterInfo info;
    if (mController->getParameterInfo(i, info) != kResultOk)
      continue;
    ParameterDescription p;
    p.id = info.id;
    p.title = ToUtf8(info.title);
    p.units = ToUtf8(info.units);
    p.stepCount = info.stepCount;
    p.flags = info.flags;
    // The plain range is read at normalised 0 and 1, and the default value's text is kept only
    // when the plug-in gives one.
    p.minPlain = mController->normalizedParamToPlain(info.id, 0.0);
    p.maxPlain = mController->normalizedParamToPlain(info.id, 1.0);
    p.defaultNormalized = info.defaultNormalizedValue;
    p.defaultPlain = mController->normalizedParamToPlain(info.id, info.defaultNormalizedValue);
    String128 text{};
    if (mController->getParamStringByValue(info.id, info.defaultNormalizedValue, text) == kResultOk)
      p.defaultText = ToUtf8(text);
    // A list parameter with stepCount 0 gets no texts, which also keeps the division below from
    // dividing by zero.
    if ((info.flags & ParameterInfo::kIsList) && info.stepCount > 0) {
      for (int32 k = 0; k <= info.stepCount; ++k) {
        String128 item{};
        // Texts are read at k / stepCount: stepCount 3 gives 0, 1/3, 2/3 and 1, four entries. The
        // refusal of a text leaves item empty, so valueTexts keeps stepCount + 1 entries in step
        // order.
        mController->getParamStringByValue(info.id, static_cast<double>(k) / info.stepCount, item);
        p.valueTexts.push_back(ToUtf8(item));
      }
    }
    mParameters.push_back(std::move(p));
  }
}

// When there is no IUnitInfo or no program list, mPrograms keeps its default id and no programs,
// and SelectProgram then has no preset to recall.
void PluginInstance::ReadPrograms() {
  ProgramListInfo list;
  if (!mUnitInfo || mUnitInfo->getProgramListCount() < 1 || mUnitInfo->getProgramListInfo(0, list) != kResultOk)
    return;
  mPrograms.id = list.id;
  mPrograms.name = ToUtf8(list.name);
  for (int32 i = 0; i < list.programCount; ++i) {
    String128 name{};
    // A name that cannot be read stays empty, so each program keeps its index.
    mUnitInfo->getProgramName(list.id, i, name);
    mPrograms.programs.push_back(ToUtf8(name));
  }
}

// Processing is stopped before the handler is cleared and the component terminated.
PluginInstance::~PluginInstance() {
  Deactivate();
  if (mInitialized) {
    mController->setComponentHandler(nullptr);
    mComponent->terminate();
  }
}

Status PluginInstance::Activate(int mainChannels, int sidechainChannels, double sampleRate, int maxBlockSize) {
  // Any earlier activation is undone first, so Activate may be called again with another layout or
  // sample rate.
  Deactivate();
  // For example, 2 main and 1 side-chain channels read "stereo in and out with a mono side-chain".
  const std::string layout = std::string(ChannelsName(mainChannels)) + " in and out" +
                             (sidechainChannels > 0 ? std::string(" with a ") + ChannelsName(sidechainChannels) +
                                                          " side-chain"
                                                    : "");
  // The accepted side-chains are worked out only for a refusal with a side-chain, since asking
  // rearranges the buses.
  if (!Arrange(mainChannels, sidechainChannels))
    return Status::Error("the plug-in does not accept " + layout +
                         (sidechainChannels > 0 ? " (" + AcceptedSidechains() + ")" : ""));
  // When there is a second input bus, it is switched on only if a side-chain is wanted, and off
  // otherwise.
  if (mInputBusCount > 1)
    mComponent->activateBus(kAudio, kInput, 1, sidechainChannels > 0);
  if (mProcessor->canProcessSampleSize(kSample64) != kResultOk)
    return Status::Error("the plug-in cannot process 64-bit samples");
  ProcessSetup setup;
  setup.processMode = kOffline;
  setup.symbolicSampleSize = kSample64;
  setup.maxSamplesPerBlock = maxBlockSize;
  setup.sampleRate = sampleRate;
  if (mProcessor->setupProcessing(setup) != kResultOk)
    return Status::Error("the plug-in refused the sample rate " + FormatNumber(sampleRate) + " Hz");
  if (mComponent->setActive(true) != kResultOk)
    return Status::Error("the plug-in could not be activated");
  // The channel counts are stored only once activation succeeds; Process builds its buses from
  // them.
  mActive = true;
  mProcessor->setProcessing(true);
  mMainChannels = mainChannels;
  mSidechainChannels = sidechainChannels;
  return Status::Ok();
}

bool PluginInstance::Arrange(int mainChannels, int sidechainChannels) {
  SpeakerArrangement inputs[2] = {ArrangementFor(mainChannels), ArrangementFor(sidechainChannels)};
  SpeakerArrangement outputs[1] = {ArrangementFor(mainChannels)};
  // A side-chain needs two input buses; without one, every bus up to two is arranged, the second
  // empty. With one input bus and sidechainChannels 1, numInputs is 2, which exceeds the count, so
  // the layout is refused without asking the plug-in.
  const int32 numInputs = sidechainChannels > 0 ? 2 : std::min<int32>(mInputBusCount, 2);
  return numInputs <= mInputBusCount && mProcessor->setBusArrangements(inputs, numInputs, outputs, 1) == kResultOk;
}

std::string PluginInstance::AcceptedSidechains() {
  // The plug-in is asked by arranging its buses: they are put back as they were afterwards.
  const int32 numInputs = std::min<int32>(mInputBusCount, 2);
  // Buses the plug-in does not report keep kEmpty.
  SpeakerArrangement inputs[2] = {SpeakerArr::kEmpty, SpeakerArr::kEmpty};
  SpeakerArrangement outputs[1] = {SpeakerArr::kEmpty};
  for (int32 i = 0; i < numInputs; ++i)
    mProcessor->getBusArrangement(kInput, i, inputs[i]);
  mProcessor->getBusArrangement(kOutput, 0, outputs[0]);
  std::string text;
  // With only stereo taking mono and stereo side-chains, the text is "it takes a mono or stereo
  // side-chain with stereo in and out".
  for (int mainChannels : {1, 2}) {
    std::string kinds;
    for (int sidechainChannels : {1, 2})
      if (Arrange(mainChannels, sidechainChannels))
        kinds += (kinds.empty() ? "" : " or ") + std::string(ChannelsName(sidechainChannels));
    if (!kinds.empty())
      text += (text.empty() ? "a " : ", a ") + kinds + " side-chain with " + ChannelsName(mainChannels) + " in and out";
  }
  mProcessor->setBusArrangements(inputs, numInputs, outputs, 1);
  return text.empty() ? "it takes no side-chain" : "it takes " + text;
}

// Does nothing unless active, so the destructor and Activate may call it at any time; processing
// stops before the component is deactivated.
void PluginInstance::Deactivate() {
  if (!mActive)
    return;
  mProcessor->setProcessing(false);
  mComponent->setActive(false);
  mActive = false;
}

uint32 PluginInstance::Latency() const { return mProcessor->getLatencySamples(); }

Status PluginInstance::Process(double* const* main, double* const* sidechain, double* const* output,
                               int numSamples, IParameterChanges* changes, IParameterChanges* outputChanges) {
  AudioBusBuffers inputs[2];
  inputs[0].numChannels = mMainChannels;
  inputs[0].channelBuffers64 = const_cast<double**>(main);
  // The side-chain bus is always filled in, with no channels when none is given, but it is handed
  // to the plug-in only when it has a second bus and a side-chain was activated.
  inputs[1].numChannels = sidechain ? mSidechainChannels : 0;
  inputs[1].channelBuffers64 = const_cast<double**>(sidechain);
  AudioBusBuffers outputs[1];
  outputs[0].numChannels = mMainChannels;
  outputs[0].channelBuffers64 = const_cast<double**>(output);
  ProcessData data;
  data.processMode = kOffline;
  data.symbolicSampleSize = kSample64;
  data.numSamples = numSamples;
  data.numInputs = mInputBusCount > 1 && mSidechainChannels > 0 ? 2 : 1;
  data.numOutputs = 1;
  data.inputs = inputs;
  data.outputs = outputs;
  data.inputParameterChanges = changes;
  // The queues are cleared before every block, even when the caller takes the changes itself, so
  // no points from an earlier block remain.
  mOutputChanges->clearQueue();
  data.outputParameterChanges = outputChanges ? outputChanges : mOutputChanges.get();
  if (mProcessor->process(data) != kResultOk)
    return Status::Error("the plug-in failed to process a block");
  // Without outputChanges, only the last point of each queue is recorded as an edit: points 0.2 at
  // offset 0 and 0.7 at offset 100 record 0.7. A queue whose last point cannot be read is skipped.
  for (int32 i = 0; !outputChanges && i < mOutputChanges->getParameterCount(); ++i) {
    IParamValueQueue* queue = mOutputChanges->getParameterData(i);
    int32 offset = 0;
    ParamValue value = 0.0;
    if (queue->getPoint(queue->getPointCount() - 1, offset, value) == kResultOk)
      mEdits.performEdit(queue->getParameterId(), value);
  }
  return Status::Ok();
}

// bytes are replaced only when getState succeeds.
Status PluginInstance::SaveState(std::vector<uint8>& bytes) const {
  auto stream = IPtr<MemoryStream>::adopt(new MemoryStream);
  if (mComponent->getState(stream.get()) != kResultOk)
    return Status::Error("the plug-in could not save its state");
  bytes = stream->getData();
  return Status::Ok();
}

Status PluginInstance::LoadState(const std::vector<uint8>& bytes) {
  auto stream = IPtr<MemoryStream>::adopt(new MemoryStream(bytes));
  if (mComponent->setState(stream.get()) != kResultOk)
    return Status::Error("the plug-in refused the state: it is not an Evenlane state, or it is truncated or "
                         "damaged (its settings are unchanged)");
  return Status::Ok();
}

// The index is spread over the normalised range of the first program-change parameter: with 5
// programs, index 3 gives 3 / 4 = 0.75, and a single program gives 0. Only that first such
// parameter is set.
Status PluginInstance::SelectProgram(int index) {
  const int count = static_cast<int>(mPrograms.programs.size());
  if (index < 0 || index >= count)
    return Status::Error("there is no preset " + std::to_string(index) + " (presets are 0 to " +
                         std::to_string(count - 1) + ")");
  for (const ParameterDescription& p : mParameters) {
    if (p.IsProgramChange()) {
      const double normalized = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
      if (mController->setParamNormalized(p.id, normalized) != kResultOk)
        return Status::Error("the plug-in refused to recall preset " + std::to_string(index));
      return Status::Ok();
    }
  }
  return Status::Error("the plug-in has no program-change parameter");
}

double PluginInstance::ToNormalized(const ParameterDescription& parameter, double plain) const {
  return mController->plainParamToNormalized(parameter.id, plain);
}

} // namespace evenlane::host
