#include "public.sdk/source/vst/vstsinglecomponenteffect.h"

namespace Steinberg {
namespace Vst {

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID iid, void** obj) {
  if (!FUnknownPrivate::queryArgumentsValid(iid, obj))
    return kInvalidArgument;
  void* answer = nullptr;
  if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginBase::iid) ||
      FUnknownPrivate::iidEqual(iid, IComponent::iid))
    answer = static_cast<IComponent*>(this);
  else if (FUnknownPrivate::iidEqual(iid, IAudioProcessor::iid))
    answer = static_cast<IAudioProcessor*>(this);
  else if (FUnknownPrivate::iidEqual(iid, IEditController::iid))
    answer = static_cast<IEditController*>(this);
  else if (FUnknownPrivate::iidEqual(iid, IUnitInfo::iid))
    answer = static_cast<IUnitInfo*>(this);
  *obj = answer;
  if (!answer)
    return kNoInterface;
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API SingleComponentEffect::release() {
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
