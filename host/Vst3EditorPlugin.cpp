// The VST3 module in the editor command: its instance set up as a render sets it up, and its
// editor through the view object a host asks its edit controller for.

#include "EditorPlugin.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "Session.h"

#include "IPlugVST3ProbeSource.h"
#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/vst/hosting/parameterchanges.h"

namespace evenlane::host {

namespace {

using namespace Steinberg;

// Owns the module, the instance made from it, the automation cursor, the change queue and the
// editor view. The module is declared first, so it is destroyed last and outlives everything made
// from it.
class Vst3EditorPlugin final : public EditorPlugin {
public:
  // Both files are read before any module code loads, so a bad automation or state file fails
  // early. The later steps follow their needs: the instance needs the module, the cursor needs the
  // points that setup yields, and the view needs the instance's controller.
  Status Load(const EditorOptions& options, double sampleRate) {
    AutomationFile automation;
    EVENLANE_RETURN_IF_ERROR(ReadAutomationFile(options.automation, automation));
    std::vector<uint8> state;
    EVENLANE_RETURN_IF_ERROR(ReadStateFile(options.stateIn, state));
    EVENLANE_RETURN_IF_ERROR(
        PluginModule::Load(options.module.empty() ? DefaultModulePath() : options.module, mModule));
    EVENLANE_RETURN_IF_ERROR(PluginInstance::Create(*mModule, mInstance));
    std::vector<AutomationPoint> points;
    EVENLANE_RETURN_IF_ERROR(SetUpInstance(*mInstance,
                                           InstanceSetup{options.stateIn, state, options.preset, options.settings,
                                                         automation, sampleRate},
                                           points));
    mCursor = std::make_unique<AutomationCursor>(std::move(points));
    // createView hands the caller a reference to the view, which the destructor releases.
    mView = mInstance->Controller()->createView(Vst::ViewType::kEditor);
    if (!mView)
      return Status::Error("the plug-in offers no editor view");
    return Status::Ok();
  }

  // The view is detached and released before the instance is reset, since the view came from the
  // instance's controller.
  ~Vst3EditorPlugin() override {
    DetachEditor();
    if (mView)
      mView->release();
    mInstance.reset();
  }

  Status Activate(int mainChannels, int sidechainChannels, double sampleRate, int blockSize) override {
    // Activate must run before Process or Flush, because both use mChanges. The queue is sized
    // from the parameter count and the block size.
    mChanges = std::make_unique<Vst::ParameterChanges>(static_cast<int32>(mInstance->Parameters().size()), blockSize);
    return mInstance->Activate(mainChannels, sidechainChannels, sampleRate, blockSize);
  }

  Status Process(double* const* in, double* const* sidechain, double* const* out, int frames, int64_t pos) override {
    // Each block starts from an empty queue before the cursor adds the changes for this block's
    // position and length.
    mChanges->clearQueue();
    mCursor->Collect(pos, frames, *mChanges);
    return mInstance->Process(in, sidechain, out, frames, mChanges.get());
  }

  // On the audio thread, at each round of a loop: nothing is allocated or copied.
  void Rewind() override { mCursor->Rewind(); }

  Status Flush() override {
    mChanges->clearQueue();
    // Sends the cursor's changes for position 0 through a process call with no buffers and zero
    // frames. This lets parameter values reach the plug-in without rendering audio.
    mCursor->Collect(0, 1, *mChanges);
    return mInstance->Process(nullptr, nullptr, nullptr, 0, mChanges.get());
  }

  // The probe lives as long as the view, which the host holds.
  iplug::igraphics::IGraphicsProbe* Probe() override {
    // FUnknownPtr queries the view for the interface and is null when the view does not implement
    // it; Probe then returns null.
    FUnknownPtr<iplug::IPlugVST3ProbeSource> source(mView);
    return source ? source->getProbe() : nullptr;
  }

  Status EditorSize(float screenScale, int& width, int& height) override {
    FUnknownPtr<IPlugViewContentScaleSupport> scaleSupport(mView);
    // A scale of exactly 1 needs no support. Any other scale fails unless the view implements
    // scaling and accepts it. The size is read afterwards, so it reflects the scale just set.
    if (screenScale != 1.0f && (!scaleSupport || scaleSupport->setContentScaleFactor(screenScale) != kResultOk))
      return Status::Error("the editor does not take a screen scale");
    ViewRect size;
    if (mView->getSize(&size) != kResultOk || size.getWidth() <= 0 || size.getHeight() <= 0)
      return Status::Error("the editor's view gives no size");
    width = size.getWidth();
    height = size.getHeight();
    return Status::Ok();
  }

  Status AttachEditor(EditorFrame& frame) override {
    // Only X11 embedding is offered. The frame is set before attached() so the view can resize
    // through it at once, and it is cleared again when attaching fails.
    if (mView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
      return Status::Error("the editor's view cannot open in an X11 window");
    mView->setFrame(&frame);
    if (mView->attached(frame.Parent(), kPlatformTypeX11EmbedWindowID) != kResultOk) {
      mView->setFrame(nullptr);
      return Status::Error("the editor's view did not open in the window");
    }
    // mAttached lets DetachEditor run more than once, and from the destructor, without calling
    // removed() on a view that was never attached.
    mAttached = true;
    return Status::Ok();
  }

  void DetachEditor() override {
    if (!mAttached)
      return;
    mView->removed();
    mView->setFrame(nullptr);
    mAttached = false;
  }

private:
  std::unique_ptr<PluginModule> mModule;
  std::unique_ptr<PluginInstance> mInstance;
  std::unique_ptr<AutomationCursor> mCursor;
  std::unique_ptr<Vst::ParameterChanges> mChanges;
  IPlugView* mView = nullptr;
  bool mAttached = false;
};

} // namespace

Status MakeVst3EditorPlugin(const EditorOptions& options, double sampleRate, std::unique_ptr<EditorPlugin>& plugin) {
  auto vst3 = std::make_unique<Vst3EditorPlugin>();
  EVENLANE_RETURN_IF_ERROR(vst3->Load(options, sampleRate));
  plugin = std::move(vst3);
  return Status::Ok();
}

} // namespace evenlane::host
