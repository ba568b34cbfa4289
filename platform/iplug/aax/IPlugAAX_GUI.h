#pragma once
// The framework's AAX GUI object: made by the effect's GUI creation callback, it will host the editor.
#include "AAX_IEffectGUI.h"
#include "AAX_CLiveObject.h"

namespace iplug
{
class AAX_CEffectGUI_IPLUG : public AAX_IEffectGUI, private AAX_CLiveObject
{
public:
  // Creation callback for the effect's GUI object.
  static AAX_IEffectGUI* AAX_CALLBACK Create();

  AAX_Result Initialize(AAX_IEffectParameters* iParameters) override;
  AAX_IEffectParameters* Parameters() const { return mParameters; }

private:
  AAX_IEffectParameters* mParameters = nullptr;
};
} // namespace iplug
