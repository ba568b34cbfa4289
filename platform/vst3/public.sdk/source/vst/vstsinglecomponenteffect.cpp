/*
 * Gives the combined effect one identity and one reference count. Every interface it answers is a
 * cast of the same object, each successful query adds a reference, and the final release deletes
 * the object.
 */
#include "public.sdk/source/vst/vstsinglecomponenteffect.h"

namespace Steinberg {
namespace Vst {

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID interfaceId, void** obj) {
  if (!FUnknownPrivate::queryArgumentsValid(interfaceId, obj))
    return kInvalidArgument;
  void* answer = nullptr;
  // FUnknown and IPluginBase both resolve through IComponent, so all three queries return the same
  // pointer.
  if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) || FUnknownPrivate::iidEqual(interfaceId, IPluginBase::iid) ||
      FUnknownPrivate::iidEqual(interfaceId, IComponent::iid))
    answer = static_cast<IComponent*>(this);
  else if (FUnknownPrivate::iidEqual(interfaceId, IAudioProcessor::iid))
    answer = static_cast<IAudioProcessor*>(this);
  else if (FUnknownPrivate::iidEqual(interfaceId, IEditController::iid))
    answer = static_cast<IEditController*>(this);
  else if (FUnknownPrivate::iidEqual(interfaceId, IUnitInfo::iid))
    answer = static_cast<IUnitInfo*>(this);
  *obj = answer;
  if (!answer)
    return kNoInterface;
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API SingleComponentEffect::release() {
  // Decrements once and tests the value that decrement produced, so when two releases race only
  // one of them sees zero.
  const uint32 remaining = --mRefCount;
  if (remaining == 0)
    delete this;
  return remaining;
}

tresult PLUGIN_API SingleComponentEffect::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID& unitId) {
  // Every bus belongs to the one unit.
  unitId = kRootUnitId;
  return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
