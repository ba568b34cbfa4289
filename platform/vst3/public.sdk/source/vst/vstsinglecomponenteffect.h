#pragma once
// One object that is at once component, audio processor, edit controller and unit info, as the
// simple I/O mode allows. It answers for all of these interfaces and counts references once;
// the last release through any of them deletes the whole object.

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

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
  uint32 PLUGIN_API addRef() override { return ++mRefCount; }
  uint32 PLUGIN_API release() override;

private:
  std::atomic<uint32> mRefCount{1};
};

} // namespace Vst
} // namespace Steinberg
