#include "IPlugAAX_GUI.h"

namespace iplug
{
AAX_IEffectGUI* AAX_CALLBACK AAX_CEffectGUI_IPLUG::Create()
{
  return new AAX_CEffectGUI_IPLUG;
}

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_IEffectParameters* iParameters)
{
  if (!iParameters)
    return AAX_ERROR_NULL_ARGUMENT;
  mParameters = iParameters;
  return AAX_SUCCESS;
}
} // namespace iplug
