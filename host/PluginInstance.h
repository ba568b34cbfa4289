#pragma once
// One instance of the module's audio class, driven as a DAW drives it: created and initialised,
// its buses arranged, prepared for a sample rate and block size, activated, fed blocks with
// their parameter changes, its state saved and restored, and terminated when it goes.

#include "Parameters.h"
#include "PluginModule.h"
#include "Status.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace evenlane::host {

// The host's ear for edits the plug-in makes itself, from any thread (a copy the plug-in makes while
// it applies automation arrives on the audio thread). Owned by the host; no reference counting.
class EditRecorder : public Steinberg::Vst::IComponentHandler {
public:
  struct Edit {
    Steinberg::Vst::ParamID id;
    Steinberg::Vst::ParamValue value;
  };

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }
  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

  std::vector<Edit> Edits() const;
  Steinberg::int32 RestartFlags() const;
  void Clear();

private:
  mutable std::mutex mMutex;
  std::vector<Edit> mEdits;
  Steinberg::int32 mRestartFlags = 0;
};

struct ProgramList {
  Steinberg::Vst::ProgramListID id = Steinberg::Vst::kNoProgramListId;
  std::string name;
  std::vector<std::string> programs;
};

class PluginInstance {
public:
  // Creates and initialises an instance of the module's first audio class.
  static Status Create(const PluginModule& module, std::unique_ptr<PluginInstance>& instance);
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  const std::vector<ParameterDescription>& Parameters() const { return mParameters; }
  const ProgramList& Programs() const { return mPrograms; }
  EditRecorder& Edits() { return mEdits; }
  Steinberg::Vst::IComponent* Component() const { return mComponent.get(); }
  Steinberg::Vst::IAudioProcessor* Processor() const { return mProcessor.get(); }
  Steinberg::Vst::IEditController* Controller() const { return mController.get(); }

  // Arranges the buses (sidechainChannels 0 for none), prepares and activates processing.
  Status Activate(int mainChannels, int sidechainChannels, double sampleRate, int maxBlockSize);
  void Deactivate();
  Steinberg::uint32 Latency() const;

  // One block: main and side-chain inputs (side-chain may be null) into the main output. The
  // changes the plug-in reports from inside the call go to outputChanges when given (a real-time
  // host reads them itself); otherwise the instance hears each one as an edit.
  Status Process(double* const* main, double* const* sidechain, double* const* output, int numSamples,
                 Steinberg::Vst::IParameterChanges* changes, Steinberg::Vst::IParameterChanges* outputChanges = nullptr);

  Status SaveState(std::vector<Steinberg::uint8>& bytes) const;
  // A refused state leaves the plug-in's settings as they were.
  Status LoadState(const std::vector<Steinberg::uint8>& bytes);
  // Recalls program index of the program list through the program-change parameter.
  Status SelectProgram(int index);

  // The normalised value of a plain value, as the plug-in maps it.
  double ToNormalized(const ParameterDescription& parameter, double plain) const;

private:
  PluginInstance() = default;
  Status Initialize();
  void ReadParameters();
  void ReadPrograms();
  // Asks the plug-in for these channels in and out, with a side-chain of sidechainChannels (0: none).
  bool Arrange(int mainChannels, int sidechainChannels);
  // The side-chains the plug-in takes with mono and with stereo in and out, in words, as it
  // answers when asked, its buses left as they were: for a refusal to say what would be accepted.
  std::string AcceptedSidechains();

  Steinberg::IPtr<Steinberg::Vst::IComponent> mComponent;
  Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
  Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
  Steinberg::IPtr<Steinberg::Vst::IUnitInfo> mUnitInfo;
  EditRecorder mEdits;
  std::unique_ptr<Steinberg::Vst::ParameterChanges> mOutputChanges; // room for every parameter
  std::vector<ParameterDescription> mParameters;
  ProgramList mPrograms;
  bool mInitialized = false;
  bool mActive = false;
  int mMainChannels = 0;
  int mSidechainChannels = 0;
  int mInputBusCount = 0;
};

} // namespace evenlane::host
