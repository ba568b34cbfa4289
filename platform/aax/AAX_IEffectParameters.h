#pragma once
// The effect's parameters object as the host sees it: made by the effect's creation callback
// with ID kAAX_ProcPtrID_Create_EffectParameters, destroyed by the host through this interface.
#include "AAX.h"

class AAX_IController;

class AAX_IEffectParameters
{
public:
  virtual ~AAX_IEffectParameters() = default;
  // The controller stays valid until Uninitialize.
  virtual AAX_Result Initialize(AAX_IController* iController) = 0;
  virtual AAX_Result Uninitialize() = 0;
  // Fills the private-data block that the host made for the field of a component's render structure.
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex inFieldIndex, void* oData, uint32_t inDataSize) const = 0;
};

using AAX_CCreateEffectParametersProc = AAX_IEffectParameters* (*)();
