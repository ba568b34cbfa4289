#pragma once
// The effect's GUI object as the host sees it: made by the effect's creation callback with ID
// kAAX_ProcPtrID_Create_EffectGUI, destroyed by the host through this interface.
#include "AAX.h"

class AAX_IEffectParameters;

class AAX_IEffectGUI
{
public:
  virtual ~AAX_IEffectGUI() = default;
  // The parameters object whose editor the GUI shows; it outlives the GUI object.
  virtual AAX_Result Initialize(AAX_IEffectParameters* iParameters) = 0;
};

using AAX_CCreateEffectGUIProc = AAX_IEffectGUI* (*)();
