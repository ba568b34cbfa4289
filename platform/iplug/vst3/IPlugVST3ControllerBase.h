#pragma once
#include "IPlugAPIBase.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

namespace iplug
{

// The controller half of the VST3 format: how the host sees the parameters
// (one per index, then the program-change parameter), their texts and value
// mappings, and the factory presets as one program list.
class IPlugVST3ControllerBase
{
public:
  explicit IPlugVST3ControllerBase(IPlugAPIBase& plug);
  IPlugVST3ControllerBase(const IPlugVST3ControllerBase&) = delete;
  IPlugVST3ControllerBase& operator=(const IPlugVST3ControllerBase&) = delete;

  int GetParameterCount() const;
  bool GetParameterInfo(int index, Steinberg::Vst::ParameterInfo& info) const;
  bool GetParamStringByValue(Steinberg::Vst::ParamID id, double normalized, Steinberg::Vst::String128 text) const;
  bool GetParamValueByString(Steinberg::Vst::ParamID id, const Steinberg::Vst::TChar* text, double& normalized) const;
  double NormalizedParamToPlain(Steinberg::Vst::ParamID id, double normalized) const;
  double PlainParamToNormalized(Steinberg::Vst::ParamID id, double plain) const;
  // What the host reads. While a program change is on its way (incomingPreset, or -1), the values
  // it brings and its index: what the host reads, and may send back, is then never what the
  // program is about to replace.
  double GetParamNormalized(Steinberg::Vst::ParamID id, int incomingPreset) const;
  // A parameter takes the value, then OnParamChangeUI runs for it alone, on the user-interface
  // thread; an echo of what the host reads changes nothing.
  bool SetParamNormalized(Steinberg::Vst::ParamID id, double normalized, int incomingPreset);

  bool GetUnitInfo(int index, Steinberg::Vst::UnitInfo& info) const;
  bool GetProgramListInfo(int index, Steinberg::Vst::ProgramListInfo& info) const;
  bool GetProgramName(Steinberg::Vst::ProgramListID listId, int index, Steinberg::Vst::String128 name) const;

private:
  const IParam* FindParam(Steinberg::Vst::ParamID id) const;

  IPlugAPIBase& mPlug;
};

} // namespace iplug
