/*
 * Implements the AAX description interfaces as recorders. A module's describe code calls them;
 * each call passes through a shared session and then stores its arguments in plain vectors that
 * the host later reads to build instances. Each parent makes and owns its children: the collection
 * makes effects, an effect makes components, and a component makes property maps. An Add call
 * accepts only an object that same parent made, and it stores a non-owning pointer to it. When the
 * session's Enter returns anything but success, that result is passed back and nothing is stored.
 */
#include "RecordingDescriptors.h"

#include <algorithm>

namespace aaxhost
{
namespace
{
// Journals the call; a call that is to fail, or that lacks an argument, records nothing.
template <typename Record>
AAX_Result Recorded(RecordingSession& session, const char* call, bool argumentsPresent, Record record)
{
  // The session is entered before the null check, so a call missing an argument still goes through
  // Enter. Only after that is AAX_ERROR_NULL_ARGUMENT returned.
  const AAX_Result result = session.Enter(call);
  if (result != AAX_SUCCESS)
    return result;
  if (!argumentsPresent)
    return AAX_ERROR_NULL_ARGUMENT;
  return record();
}

template <typename Owned, typename Pointer>
bool IsOneOf(const std::vector<std::unique_ptr<Owned>>& owned, const Pointer* candidate)
{
  // Compares addresses only, so an object made by another parent is refused even though it has the
  // right type.
  return std::any_of(owned.begin(), owned.end(), [candidate](const std::unique_ptr<Owned>& o) { return o.get() == candidate; });
}
} // namespace

AAX_Result RecordingPropertyMap::AddProperty(AAX_EProperty inProperty, AAX_CPropertyValue inValue)
{
  return Recorded(mSession, "PropertyMap::AddProperty", true, [&]() -> AAX_Result {
    // Setting a property twice keeps one entry with the last value. For example, adding X=1 and
    // then X=2 leaves X=2.
    auto existing = std::find_if(mProperties.begin(), mProperties.end(),
                                 [inProperty](const Property& p) { return p.mID == inProperty; });
    if (existing != mProperties.end())
      existing->mValue = inValue;
    else
      mProperties.push_back({inProperty, inValue});
    return AAX_SUCCESS;
  });
}

// Reading does not go through the session. A null outValue still reports whether the property is
// present.
bool RecordingPropertyMap::GetProperty(AAX_EProperty inProperty, AAX_CPropertyValue* outValue) const
{
  for (const Property& p : mProperties)
  {
    if (p.mID == inProperty)
    {
      if (outValue)
        *outValue = p.mValue;
      return true;
    }
  }
  return false;
}

// A negative index is refused because the instance uses indices as vector positions. A repeated
// index is kept as a separate field.
AAX_Result RecordingComponent::AddField(const char* inCall, const char* inKind, AAX_CFieldIndex inFieldIndex,
                                        int32_t inSize)
{
  const AAX_Result result = mSession.Enter(inCall);
  if (result != AAX_SUCCESS)
    return result;
  if (inFieldIndex < 0)
    return AAX_ERROR_INVALID_ARGUMENT;
  mFields.push_back({inKind, inFieldIndex, inSize});
  return AAX_SUCCESS;
}

AAX_Result RecordingComponent::AddAudioIn(AAX_CFieldIndex inFieldIndex)
{
  return AddField("Component::AddAudioIn", "AudioIn", inFieldIndex, 0);
}

AAX_Result RecordingComponent::AddAudioOut(AAX_CFieldIndex inFieldIndex)
{
  return AddField("Component::AddAudioOut", "AudioOut", inFieldIndex, 0);
}

AAX_Result RecordingComponent::AddAudioBufferLength(AAX_CFieldIndex inFieldIndex)
{
  return AddField("Component::AddAudioBufferLength", "AudioBufferLength", inFieldIndex, 0);
}

AAX_Result RecordingComponent::AddClock(AAX_CFieldIndex inFieldIndex)
{
  return AddField("Component::AddClock", "Clock", inFieldIndex, 0);
}

AAX_Result RecordingComponent::AddSideChainIn(AAX_CFieldIndex inFieldIndex)
{
  return AddField("Component::AddSideChainIn", "SideChainIn", inFieldIndex, 0);
}

AAX_Result RecordingComponent::AddPrivateData(AAX_CFieldIndex inFieldIndex, int32_t inDataSize)
{
  // A size that is not positive is refused before Enter, so that call never reaches the session.
  if (inDataSize <= 0)
    return AAX_ERROR_INVALID_ARGUMENT;
  return AddField("Component::AddPrivateData", "PrivateData", inFieldIndex, inDataSize);
}

AAX_Result RecordingComponent::AddAuxOutputStem(AAX_CFieldIndex inFieldIndex, uint32_t inStemFormat,
                                                const char* inName)
{
  return Recorded(mSession, "Component::AddAuxOutputStem", inName, [&]() -> AAX_Result {
    mAuxOutputStems.push_back({inFieldIndex, inStemFormat, inName});
    return AAX_SUCCESS;
  });
}

AAX_Result RecordingComponent::AddMeters(AAX_CFieldIndex inFieldIndex, const AAX_CTypeID* inMeterIDs,
                                         uint32_t inMeterCount)
{
  return Recorded(mSession, "Component::AddMeters", inMeterIDs, [&]() -> AAX_Result {
    // Copies inMeterCount IDs, so the caller's array need not outlive the call.
    mMeters.push_back({inFieldIndex, std::vector<AAX_CTypeID>(inMeterIDs, inMeterIDs + inMeterCount)});
    return AAX_SUCCESS;
  });
}

AAX_Result RecordingComponent::AddMIDINode(AAX_CFieldIndex inFieldIndex, AAX_EMIDINodeType inNodeType,
                                           const char* inNodeName, uint32_t inChannelMask)
{
  return Recorded(mSession, "Component::AddMIDINode", inNodeName, [&]() -> AAX_Result {
    mMIDINodes.push_back({inFieldIndex, inNodeType, inNodeName, inChannelMask});
    return AAX_SUCCESS;
  });
}

AAX_IPropertyMap* RecordingComponent::NewPropertyMap()
{
  if (mSession.Enter("Component::NewPropertyMap") != AAX_SUCCESS)
    return nullptr;
  // The unique_ptr vector moves only pointers when it grows, so each map keeps its address and the
  // returned pointer stays valid while the component lives.
  mPropertyMaps.push_back(std::make_unique<RecordingPropertyMap>(mSession));
  return mPropertyMaps.back().get();
}

AAX_Result RecordingComponent::AddProcessProc_Native(AAX_CProcessProc inProcessProc, AAX_IPropertyMap* inProperties)
{
  return Recorded(mSession, "Component::AddProcessProc_Native", inProcessProc && inProperties, [&]() -> AAX_Result {
    // Only a map this component made is accepted. The instance later reads stem formats through
    // this stored pointer.
    if (!IsOneOf(mPropertyMaps, inProperties))
      return AAX_ERROR_INVALID_ARGUMENT;
    mProcessProcs.push_back({inProcessProc, static_cast<const RecordingPropertyMap*>(inProperties)});
    return AAX_SUCCESS;
  });
}

const RecordingComponent::Field* RecordingComponent::FindField(const std::string& inKind) const
{
  // Returns the first field of that kind, in the order the fields were recorded.
  auto found = std::find_if(mFields.begin(), mFields.end(), [&inKind](const Field& f) { return f.mKind == inKind; });
  return found == mFields.end() ? nullptr : &*found;
}

AAX_IComponentDescriptor* RecordingEffect::NewComponentDescriptor()
{
  if (mSession.Enter("Effect::NewComponentDescriptor") != AAX_SUCCESS)
    return nullptr;
  mMadeComponents.push_back(std::make_unique<RecordingComponent>(mSession));
  return mMadeComponents.back().get();
}

AAX_Result RecordingEffect::AddComponent(AAX_IComponentDescriptor* inComponentDescriptor)
{
  return Recorded(mSession, "Effect::AddComponent", inComponentDescriptor, [&]() -> AAX_Result {
    if (!IsOneOf(mMadeComponents, inComponentDescriptor))
      return AAX_ERROR_INVALID_ARGUMENT;
    // Only components that were added are listed, in the order added. A component that was made
    // but never added stays owned but is not listed; one added twice is listed twice.
    mComponents.push_back(static_cast<const RecordingComponent*>(inComponentDescriptor));
    return AAX_SUCCESS;
  });
}

AAX_Result RecordingEffect::AddName(const char* inPlugInName)
{
  return Recorded(mSession, "Effect::AddName", inPlugInName, [&]() -> AAX_Result {
    mNames.emplace_back(inPlugInName);
    return AAX_SUCCESS;
  });
}

AAX_Result RecordingEffect::AddCategory(uint32_t inCategory)
{
  return Recorded(mSession, "Effect::AddCategory", true, [&]() -> AAX_Result {
    mCategories.push_back(inCategory);
    return AAX_SUCCESS;
  });
}

AAX_Result RecordingEffect::AddProcPtr(void* inProcPtr, AAX_EProcPtrID inProcID)
{
  return Recorded(mSession, "Effect::AddProcPtr", inProcPtr, [&]() -> AAX_Result {
    mProcPtrs.push_back({inProcID, inProcPtr});
    return AAX_SUCCESS;
  });
}

void* RecordingEffect::FindProcPtr(AAX_EProcPtrID inProcID) const
{
  for (const ProcPtr& p : mProcPtrs)
    if (p.mID == inProcID)
      return p.mProc;
  return nullptr;
}

AAX_IEffectDescriptor* RecordingCollection::NewDescriptor()
{
  if (mSession.Enter("Collection::NewDescriptor") != AAX_SUCCESS)
    return nullptr;
  mMadeEffects.push_back(std::make_unique<RecordingEffect>(mSession));
  return mMadeEffects.back().get();
}

AAX_Result RecordingCollection::AddEffect(const char* inEffectID, AAX_IEffectDescriptor* inEffectDescriptor)
{
  // inEffectID is checked for null here, before a string is built from it.
  return Recorded(mSession, "Collection::AddEffect", inEffectID && inEffectDescriptor, [&]() -> AAX_Result {
    if (!IsOneOf(mMadeEffects, inEffectDescriptor))
      return AAX_ERROR_INVALID_ARGUMENT;
    const std::string id(inEffectID);
    // An ID that was already added gives AAX_ERROR_DUPLICATE_EFFECT_ID, and the effect added first
    // stays.
    if (std::any_of(mEffects.begin(), mEffects.end(), [&id](const Effect& e) { return e.mID == id; }))
      return AAX_ERROR_DUPLICATE_EFFECT_ID;
    mEffects.push_back({id, static_cast<const RecordingEffect*>(inEffectDescriptor)});
    return AAX_SUCCESS;
  });
}

AAX_Result RecordingCollection::SetManufacturerName(const char* inPackageManufacturer)
{
  return Recorded(mSession, "Collection::SetManufacturerName", inPackageManufacturer, [&]() -> AAX_Result {
    mManufacturerName = inPackageManufacturer;
    return AAX_SUCCESS;
  });
}

AAX_Result RecordingCollection::AddPackageName(const char* inPackageName)
{
  return Recorded(mSession, "Collection::AddPackageName", inPackageName, [&]() -> AAX_Result {
    mPackageNames.emplace_back(inPackageName);
    return AAX_SUCCESS;
  });
}

AAX_Result RecordingCollection::SetPackageVersion(uint32_t inVersion)
{
  return Recorded(mSession, "Collection::SetPackageVersion", true, [&]() -> AAX_Result {
    // mHasPackageVersion tells a version set to 0 apart from no version set at all.
    mPackageVersion = inVersion;
    mHasPackageVersion = true;
    return AAX_SUCCESS;
  });
}
} // namespace aaxhost
