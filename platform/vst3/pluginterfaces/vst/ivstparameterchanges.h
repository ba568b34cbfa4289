#pragma once
// The parameter changes a host hands over with one process call: a queue of points per parameter.

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {

class IParamValueQueue : public FUnknown {
public:
  virtual ParamID PLUGIN_API getParameterId() = 0;
  virtual int32 PLUGIN_API getPointCount() = 0;
  virtual tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
  static constexpr FUID iid{0x5D20B7E6, 0x8A1F4C93, 0xB47E29C1, 0x03F8D65A};
};

class IParameterChanges : public FUnknown {
public:
  virtual int32 PLUGIN_API getParameterCount() = 0;
  virtual IParamValueQueue* PLUGIN_API getParameterData(int32 index) = 0;
  virtual IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) = 0;
  static constexpr FUID iid{0xA8C4E5F1, 0x26B74D0A, 0x91D3F6B8, 0x4C2E7A05};
};

} // namespace Vst
} // namespace Steinberg
