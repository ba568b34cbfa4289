#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "IPlugAPIBase.h"
#include "public.sdk/source/vst/vstsinglecomponenteffect.h"
#include "IPlugVST3ControllerBase.h"
#include "IPlugVST3MessageLink.h"
#include "IPlugVST3ProcessorBase.h"

namespace iplug
{
class IPlugVST3View;

// The VST3 format class: the processor's base in the VST3 build. One object is
// the host's component, audio processor, edit controller and unit info; the
// host releases it through any of these interfaces.
//
// Lifecycle as the host drives it: initialize (every parameter replayed, the plug-in served by
// the process's message thread), bus arrangement, setupProcessing (rate, block size, OnReset),
// setActive (OnActivate), process per block, terminate; state and presets at any time outside a
// process call. terminate, or the last release of a host that never calls it, ends the service
// without waiting for a host call the message thread makes.
class IPlugVST3 : public IPlugAPIBase
                , public IPlugVST3ProcessorBase
                , public IPlugVST3ControllerBase
                , public Steinberg::Vst::SingleComponentEffect
{
public:
  IPlugVST3(const InstanceInfo& info, const Config& config);
  ~IPlugVST3() override;

  // Component and controller lifetime.
  Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult PLUGIN_API terminate() override;
  // The last release leaves the message thread before anything of the plug-in goes.
  Steinberg::uint32 PLUGIN_API release() override;
  // The message thread's reference for one of its calls: none once the count has reached zero.
  bool TryAddRef();

  // IComponent
  Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                           Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
  Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                            Steinberg::int32 index, Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
  Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

  // IAudioProcessor
  Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                   Steinberg::Vst::SpeakerArrangement* outputs,
                                                   Steinberg::int32 numOuts) override;
  Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                  Steinberg::Vst::SpeakerArrangement& arr) override;
  Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  Steinberg::uint32 PLUGIN_API getLatencySamples() override;
  Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
  Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
  Steinberg::uint32 PLUGIN_API getTailSamples() override;

  // IEditController
  Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
  Steinberg::int32 PLUGIN_API getParameterCount() override;
  Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                 Steinberg::Vst::ParameterInfo& info) override;
  Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value,
                                                      Steinberg::Vst::String128 string) override;
  Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                                                      Steinberg::Vst::ParamValue& value) override;
  Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID id,
                                                               Steinberg::Vst::ParamValue value) override;
  Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                               Steinberg::Vst::ParamValue plain) override;
  Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                   Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
  // A new view of the editor ("editor"), which the host owns. A host may hold several (it may
  // make the next before it releases the last); one at a time shows the editor.
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

  // IUnitInfo
  Steinberg::int32 PLUGIN_API getUnitCount() override;
  Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
  Steinberg::int32 PLUGIN_API getProgramListCount() override;
  Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32 listIndex,
                                                   Steinberg::Vst::ProgramListInfo& info) override;
  Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                               Steinberg::Vst::String128 name) override;

  // The host hears of parameters the plug-in changes itself: through its component handler as
  // one gesture (begin, any number of changes, end), or from inside a process call through the
  // block's output parameter changes.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // restartComponent(kParamValuesChanged), when a value the host can read differs from what it
  // was last told: the host reads every value again. False when there is no host to tell yet, or
  // it is being told on another thread.
  bool InformHostOfParamValuesChanged() override;
  // The host is asked to read the new latency.
  void SetLatency(int samples) override;
  // The editor asks for a new size: the view that shows it passes it on.
  bool EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize) override;
  // A view asks to show the editor: false while another shows it.
  bool ViewAttached(IPlugVST3View* pView);
  // A view no longer shows the editor.
  void ViewRemoved(IPlugVST3View* pView);
  // A view is going; the plug-in forgets it.
  void ViewDestroyed(IPlugVST3View* pView);

private:
  // A reference of the call's own to the handler, or none: a call in progress keeps it while the
  // host replaces it or the plug-in ends.
  Steinberg::IPtr<Steinberg::Vst::IComponentHandler> ComponentHandler();
  // Every value the host can read, in the order of its parameters' IDs, the program's last, into
  // values sized for them.
  void ReadHostValues(std::vector<double>& values) const;
  void EndMessageLink();

  // Set on the host's user-interface thread, used on the message thread too.
  std::mutex mHandlerMutex;
  Steinberg::IPtr<Steinberg::Vst::IComponentHandler> mComponentHandler;
  // Between initialize and the end: tells the host of values a recall or a restore set.
  std::shared_ptr<IPlugVST3MessageLink> mMessageLink;
  // One announcement at a time: the message thread and the editor's idle timer both make them,
  // and a host may tick the editor from inside the call.
  std::atomic<bool> mAnnouncing{false};
  std::vector<double> mHostValues;      // what the host can read now, and
  std::vector<double> mAnnouncedValues; // what it could read when it was last told
  std::vector<IPlugVST3View*> mViews;      // the views the host holds, told when the plug-in goes
  IPlugVST3View* mAttachedView = nullptr; // the one that shows the editor, if any
};

// Creates one plug-in instance under the process-wide creation lock.
IPlugVST3* MakePlug(const InstanceInfo& info);

} // namespace iplug
