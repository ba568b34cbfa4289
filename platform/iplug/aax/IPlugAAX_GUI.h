#pragma once
// The framework's AAX GUI object: made by the effect's GUI creation callback, it opens and closes
// the plug-in's editor in the host's view container and runs the editor's timers when the host
// wakes it. Queried with kIGraphicsProbeACFID it hands a stand-in host the editor's probe through
// IPlugAAXProbeSource, counted with the object. A host may release the plug-in first: the object
// and its probe then answer nothing more.
#include <atomic>
#include <memory>

#include "AAX_CLiveObject.h"
#include "AAX_IEffectGUI.h"
#include "IPlugAAXProbeSource.h"

namespace iplug
{
class IPlugAAX;
class IPlugEditorProbe;

class AAX_CEffectGUI_IPLUG final : public AAX_IEffectGUI, public IPlugAAXProbeSource, private AAX_CLiveObject
{
public:
  // Creation callback for the effect's GUI object.
  static AAX_IEffectGUI* AAX_CALLBACK Create();

  AAX_Result Initialize(AAX_IEffectParameters* iParameters) override;
  AAX_Result SetViewContainer(AAX_IViewContainer* iViewContainer) override;
  AAX_Result GetViewSize(AAX_Point* oEffectViewSize) const override;
  AAX_Result TimerWakeup() override;
  ACFRESULT QueryInterface(acfIID inIID, void** outInterface) override;
  acfUInt32 AddRef() override { return ++mRefCount; }
  acfUInt32 Release() override;
  igraphics::IGraphicsProbe* GetProbe() override;
  AAX_IEffectParameters* Parameters() const { return mParameters; }

  // The plug-in is going before the GUI object: it closes its editor and answers nothing more.
  void PlugGone();

private:
  AAX_CEffectGUI_IPLUG() = default;
  ~AAX_CEffectGUI_IPLUG() override;

  AAX_IEffectParameters* mParameters = nullptr;
  IPlugAAX* mPlug = nullptr;
  std::unique_ptr<IPlugEditorProbe> mProbe;
  std::atomic<acfUInt32> mRefCount{1};
};
} // namespace iplug
