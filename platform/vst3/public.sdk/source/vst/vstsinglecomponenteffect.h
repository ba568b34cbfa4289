#pragma once
// One object that is at once component, audio processor, edit controller and unit info, as the
// simple I/O mode allows. It answers for all of these interfaces and counts references once;
// the last release through any of them deletes the whole object. The calls that such an effect
// does not need are answered here: no separate controller, no I/O modes, no routing, no view,
// one unit with no pitch names and no program data of its own.

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

namespace Steinberg {
namespace Vst {

class SingleComponentEffect : public IComponent, public IAudioProcessor, public IEditController, public IUnitInfo {
public:
  SingleComponentEffect() = default;
  virtual ~SingleComponentEffect() = default;
  SingleComponentEffect(const SingleComponentEffect&) = delete;
  SingleComponentEffect& operator=(const SingleComponentEffect&) = delete;

  tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) override;
  uint32 PLUGIN_API addRef() override { return ++mRefCount; }
  uint32 PLUGIN_API release() override;

  // IComponent
  tresult PLUGIN_API getControllerClassId(TUID) override { return kResultFalse; }
  tresult PLUGIN_API setIoMode(IoMode) override { return kNotImplemented; }
  tresult PLUGIN_API getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }

  // IEditController
  IPlugView* PLUGIN_API createView(FIDString) override { return nullptr; }

  // IUnitInfo
  tresult PLUGIN_API getProgramInfo(ProgramListID, int32, CString, String128) override { return kNotImplemented; }
  tresult PLUGIN_API hasProgramPitchNames(ProgramListID, int32) override { return kResultFalse; }
  tresult PLUGIN_API getProgramPitchName(ProgramListID, int32, int16, String128) override { return kResultFalse; }
  UnitID PLUGIN_API getSelectedUnit() override { return kRootUnitId; }
  tresult PLUGIN_API selectUnit(UnitID unitId) override { return unitId == kRootUnitId ? kResultOk : kResultFalse; }
  tresult PLUGIN_API getUnitByBus(MediaType, BusDirection, int32, int32, UnitID& unitId) override;
  tresult PLUGIN_API setUnitProgramData(int32, int32, IBStream*) override { return kNotImplemented; }

protected:
  // As the SDK's objects keep their count for subclasses that take part in their lifetime.
  std::atomic<uint32> mRefCount{1};
};

} // namespace Vst
} // namespace Steinberg
