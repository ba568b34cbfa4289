#pragma once
// One effect of a package: its names, category, components and creation callbacks.
#include "AAX.h"

class AAX_IComponentDescriptor;

// Numeric IDs under which an effect registers its creation callbacks.
enum AAX_EProcPtrID : int32_t
{
  kAAX_ProcPtrID_Create_EffectParameters = 0,
  kAAX_ProcPtrID_Create_EffectGUI = 1,
};

class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;
  // The component belongs to this descriptor.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* inComponentDescriptor) = 0;
  virtual AAX_Result AddName(const char* inPlugInName) = 0;
  virtual AAX_Result AddCategory(uint32_t inCategory) = 0;
  // The callback is a plain function whose signature the ID tells.
  virtual AAX_Result AddProcPtr(void* inProcPtr, AAX_EProcPtrID inProcID) = 0;
};
