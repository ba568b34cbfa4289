#pragma once
// The edit controller: parameter descriptions, value conversions and the host's edit handler.

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {

struct ParameterInfo {
  enum ParameterFlags : int32 {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16
  };
  ParamID id = 0;
  String128 title{};
  String128 shortTitle{};
  String128 units{};
  int32 stepCount = 0; // 0 continuous, otherwise the number of steps of a discrete parameter
  ParamValue defaultNormalizedValue = 0.0;
  UnitID unitId = kRootUnitId;
  int32 flags = kNoFlags;
};

// Through this the host hears of edits the plug-in makes itself.
class IComponentHandler : public FUnknown {
public:
  enum RestartFlags : int32 { kReloadComponent = 1 << 0, kParamValuesChanged = 1 << 2, kLatencyChanged = 1 << 3 };
  virtual tresult PLUGIN_API beginEdit(ParamID id) = 0;
  virtual tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult PLUGIN_API endEdit(ParamID id) = 0;
  virtual tresult PLUGIN_API restartComponent(int32 flags) = 0;
  static constexpr FUID iid{0xE2F09B46, 0x71A84C3D, 0xB06D58E2, 0x9C14A7F0};
};

class IEditController : public IPluginBase {
public:
  virtual tresult PLUGIN_API setComponentState(IBStream* state) = 0;
  virtual tresult PLUGIN_API setState(IBStream* state) = 0;
  virtual tresult PLUGIN_API getState(IBStream* state) = 0;
  virtual int32 PLUGIN_API getParameterCount() = 0;
  virtual tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
  virtual tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
  virtual ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue PLUGIN_API getParamNormalized(ParamID id) = 0;
  virtual tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) = 0;
  static constexpr FUID iid{0x8B3F61C2, 0x4DE04A97, 0xA52C7E18, 0x36F9B0D4};
};

} // namespace Vst
} // namespace Steinberg
