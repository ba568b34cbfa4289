/*
 * Forwards each collection call to the AAX_ICollection that the host's unknown answers for
 * IID_IAAXCollectionV1. That collection is looked up once, at construction. When there is no host
 * or no answer, NewDescriptor returns null and the other calls return AAX_ERROR_NULL_OBJECT
 * without reaching the host.
 */
#include "AAX_VCollection.h"

#include "ACFBase.h"

AAX_VCollection::AAX_VCollection(IACFUnknown* pUnkHost)
  : mHost(pUnkHost)
{
  void* collection = nullptr;
  // Any result other than ACF_OK leaves mHostCollection null, and every later call is refused.
  if (mHost && mHost->QueryInterface(IID_IAAXCollectionV1, &collection) == ACF_OK)
    mHostCollection = static_cast<AAX_ICollection*>(collection);
}

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
  return mHostCollection ? mHostCollection->NewDescriptor() : nullptr;
}

AAX_Result AAX_VCollection::AddEffect(const char* inEffectID, AAX_IEffectDescriptor* inEffectDescriptor)
{
  return mHostCollection ? mHostCollection->AddEffect(inEffectID, inEffectDescriptor) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::SetManufacturerName(const char* inPackageManufacturer)
{
  return mHostCollection ? mHostCollection->SetManufacturerName(inPackageManufacturer) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::AddPackageName(const char* inPackageName)
{
  return mHostCollection ? mHostCollection->AddPackageName(inPackageName) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::SetPackageVersion(uint32_t inVersion)
{
  return mHostCollection ? mHostCollection->SetPackageVersion(inVersion) : AAX_ERROR_NULL_OBJECT;
}

IACFPluginDefinition* AAX_VCollection::GetIUnknown() const
{
  void* definition = nullptr;
  // The definition is asked for anew on each call. The reference in the answer goes to the caller,
  // which AAXRegisterPlugin hands to the host.
  if (!mHost || mHost->QueryInterface(IID_IACFPluginDefinition, &definition) != ACF_OK)
    return nullptr;
  return static_cast<IACFPluginDefinition*>(definition);
}
