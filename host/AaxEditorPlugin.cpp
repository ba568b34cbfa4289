// The AAX module in the editor command: registered with a recording host as an AAX host would,
// one instance of the component for the play's channels, and its editor through the GUI object,
// which the host gives a view container and wakes on its own timer. The AAX stand-in host sets no
// parameters, so the parameter options are refused with --aax.

#include "AaxInstance.h"
#include "AaxModule.h"
#include "EditorPlugin.h"
#include "IPlugAAXProbeSource.h"
#include "RecordingHost.h"

#include <chrono>
#include <vector>

namespace evenlane::host {

namespace {

// How often the host wakes the GUI object.
constexpr std::chrono::milliseconds kWakeInterval(10);

// The host's window, as the GUI object receives it.
class X11ViewContainer : public AAX_IViewContainer {
public:
  explicit X11ViewContainer(void* window) : mWindow(window) {}
  int32_t GetType() override { return AAX_eViewContainer_Type_X11Window; }
  void* GetPtr() override { return mWindow; }

private:
  void* mWindow;
};

// Float lines for the render callback, made once.
struct FloatLines {
  std::vector<std::vector<float>> lines;
  std::vector<float*> ptrs;

  void Make(int channels, int frames) {
    lines.assign(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    ptrs.clear();
    for (std::vector<float>& line : lines)
      ptrs.push_back(line.data());
  }
};

class AaxEditorPlugin final : public EditorPlugin {
public:
  Status Load(const EditorOptions& options, double sampleRate, int mainChannels) {
    EVENLANE_RETURN_IF_ERROR(aaxhost::AaxModule::Load(
        options.module.empty() ? aaxhost::DefaultAaxModulePath() : options.module, &mHost, mModule));
    std::string error;
    IACFPluginDefinition* definition = nullptr;
    if (mModule->RegisterPlugin(&definition) != ACF_OK || mHost.Collection().Effects().empty())
      return Status::Error("the AAX module's registration failed");
    const aaxhost::RecordingEffect& effect = *mHost.Collection().Effects()[0].mDescriptor;
    for (const aaxhost::RecordingComponent* component : effect.Components()) {
      mInstance = aaxhost::AaxInstance::Create(effect, *component, static_cast<AAX_CSampleRate>(sampleRate), error);
      if (mInstance && mInstance->NumInputChannels() == mainChannels)
        break;
      mInstance.reset();
    }
    if (!mInstance)
      return Status::Error("the AAX module has no " + std::string(mainChannels == 1 ? "mono" : "stereo") +
                           " component" + (error.empty() ? "" : ": " + error));
    return Status::Ok();
  }

  ~AaxEditorPlugin() override {
    DetachEditor();
    mProbeSource.reset();
    mInstance.reset();
  }

  Status Activate(int mainChannels, int sidechainChannels, double, int blockSize) override {
    mIn.Make(mainChannels, blockSize);
    mOut.Make(mInstance->NumOutputChannels(), blockSize);
    mSidechain.Make(sidechainChannels > 0 ? 1 : 0, blockSize);
    return Status::Ok();
  }

  // The AAX side-chain is one channel: a stereo side-chain gives its first.
  Status Process(double* const* in, double* const* sidechain, double* const* out, int frames, int64_t) override {
    for (size_t c = 0; c < mIn.lines.size(); ++c)
      for (int i = 0; i < frames; ++i)
        mIn.lines[c][static_cast<size_t>(i)] = static_cast<float>(in[c][i]);
    float* sidechainLine = nullptr;
    if (sidechain && !mSidechain.lines.empty()) {
      for (int i = 0; i < frames; ++i)
        mSidechain.lines[0][static_cast<size_t>(i)] = static_cast<float>(sidechain[0][i]);
      sidechainLine = mSidechain.ptrs[0];
    }
    mInstance->Render(mIn.ptrs, sidechainLine, mOut.ptrs, frames);
    for (size_t c = 0; c < mOut.lines.size(); ++c)
      for (int i = 0; i < frames; ++i)
        out[c][i] = mOut.lines[c][static_cast<size_t>(i)];
    return Status::Ok();
  }

  void Rewind() override {}
  Status Flush() override { return Status::Ok(); }

  // The probe lives while the host holds its source, which it asks the GUI object for once.
  iplug::igraphics::IGraphicsProbe* Probe() override {
    void* source = nullptr;
    if (!mProbeSource && mInstance->GUI()->QueryInterface(iplug::igraphics::kIGraphicsProbeACFID, &source) == ACF_OK)
      mProbeSource.reset(static_cast<iplug::IPlugAAXProbeSource*>(source));
    return mProbeSource ? mProbeSource->GetProbe() : nullptr;
  }

  Status EditorSize(float screenScale, int& width, int& height) override {
    if (screenScale != 1.0f) {
      iplug::igraphics::IGraphicsProbe* probe = Probe();
      if (!probe)
        return Status::Error("the editor does not take a screen scale");
      probe->SetScreenScale(screenScale);
    }
    AAX_Point size;
    if (mInstance->GUI()->GetViewSize(&size) != AAX_SUCCESS || size.horz <= 0.0f || size.vert <= 0.0f)
      return Status::Error("the GUI object gives no view size");
    width = static_cast<int>(size.horz);
    height = static_cast<int>(size.vert);
    return Status::Ok();
  }

  Status AttachEditor(EditorFrame& frame) override {
    mContainer = std::make_unique<X11ViewContainer>(frame.Parent());
    if (mInstance->GUI()->SetViewContainer(mContainer.get()) != AAX_SUCCESS)
      return Status::Error("the GUI object did not open its editor in the window");
    AAX_IEffectGUI* gui = mInstance->GUI();
    frame.AddTimer(kWakeInterval, [gui] { gui->TimerWakeup(); });
    return Status::Ok();
  }

  void DetachEditor() override {
    if (!mContainer)
      return;
    mInstance->GUI()->SetViewContainer(nullptr);
    mContainer.reset();
  }

private:
  aaxhost::RecordingHost mHost;
  std::unique_ptr<aaxhost::AaxModule> mModule;
  std::unique_ptr<aaxhost::AaxInstance> mInstance;
  std::unique_ptr<X11ViewContainer> mContainer;
  ACFPtr<iplug::IPlugAAXProbeSource> mProbeSource;
  FloatLines mIn;
  FloatLines mOut;
  FloatLines mSidechain;
};

} // namespace

Status MakeAaxEditorPlugin(const EditorOptions& options, double sampleRate, int mainChannels,
                           std::unique_ptr<EditorPlugin>& plugin) {
  auto aax = std::make_unique<AaxEditorPlugin>();
  EVENLANE_RETURN_IF_ERROR(aax->Load(options, sampleRate, mainChannels));
  plugin = std::move(aax);
  return Status::Ok();
}

} // namespace evenlane::host
