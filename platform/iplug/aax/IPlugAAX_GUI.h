#pragma once
// The framework's AAX GUI object: made by the effect's GUI creation callback, it opens and closes
// the plug-in's editor in the host's view container and runs the editor's timers when the host
// wakes it. Queried with kIGraphicsProbeACFID it hands a stand-in host the editor's probe.
#include <memory>

#include "AAX_CLiveObject.h"
#include "AAX_IEffectGUI.h"

namespace iplug
{
class IPlugAAX;
class IPlugEditorProbe;

class AAX_CEffectGUI_IPLUG : public AAX_IEffectGUI, private AAX_CLiveObject
{
public:
  // Creation callback for the effect's GUI object.
  static AAX_IEffectGUI* AAX_CALLBACK Create();
  ~AAX_CEffectGUI_IPLUG() override;

  AAX_Result Initialize(AAX_IEffectParameters* iParameters) override;
  AAX_Result SetViewContainer(AAX_IViewContainer* iViewContainer) override;
  AAX_Result GetViewSize(AAX_Point* oEffectViewSize) const override;
  AAX_Result TimerWakeup() override;
  ACFRESULT QueryInterface(acfIID inIID, void** outInterface) override;
  AAX_IEffectParameters* Parameters() const { return mParameters; }

private:
  AAX_IEffectParameters* mParameters = nullptr;
  IPlugAAX* mPlug = nullptr;
  std::unique_ptr<IPlugEditorProbe> mProbe;
};
} // namespace iplug
