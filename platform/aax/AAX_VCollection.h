#pragma once
// The library's view of the host's collection: the plug-in describes itself through this wrapper,
// which reaches the host's collection through the host's unknown and refuses calls when there is none.
#include "AAX_ICollection.h"

class IACFUnknown;
class IACFPluginDefinition;

class AAX_VCollection : public AAX_ICollection
{
public:
  explicit AAX_VCollection(IACFUnknown* pUnkHost);

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* inEffectID, AAX_IEffectDescriptor* inEffectDescriptor) override;
  AAX_Result SetManufacturerName(const char* inPackageManufacturer) override;
  AAX_Result AddPackageName(const char* inPackageName) override;
  AAX_Result SetPackageVersion(uint32_t inVersion) override;

  // The host's definition that this collection fills; null when the host has none.
  IACFPluginDefinition* GetIUnknown() const;

private:
  IACFUnknown* mHost;
  AAX_ICollection* mHostCollection = nullptr;
};
