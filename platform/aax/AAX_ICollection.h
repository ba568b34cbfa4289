#pragma once
// The package a plug-in describes at registration: its effects, names, maker and version.
#include "AAX.h"

class AAX_IEffectDescriptor;

class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;
  // The descriptor belongs to this collection; null when none can be made.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* inEffectID, AAX_IEffectDescriptor* inEffectDescriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* inPackageManufacturer) = 0;
  virtual AAX_Result AddPackageName(const char* inPackageName) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t inVersion) = 0;
};
