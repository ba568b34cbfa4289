/*
 * This maps the framework's parameters and presets onto the VST3 controller calls. IDs below
 * NParams() are parameter indices, and one extra program-change parameter, kPresetParam, is listed
 * at index NParams(). There is one root unit with one factory program list. When incomingPreset is
 * 0 or more, reads take that preset's stored values, and writes that only echo such a value are
 * ignored.
 */
#include "IPlugVST3ControllerBase.h"

#include <cmath>

#include "IPlugVST3Common.h"
#include "pluginterfaces/base/ustring.h"
#include "wdlstring.h"

namespace iplug
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int kStringSize = 128;

// This is the closed range from 0 to 1; anything outside it, such as 1.5, fails the check.
bool IsNormalized(double x) { return x >= 0.0 && x <= 1.0; }
} // namespace

IPlugVST3ControllerBase::IPlugVST3ControllerBase(IPlugAPIBase& plug)
: mPlug(plug)
{
}

const IParam* IPlugVST3ControllerBase::FindParam(ParamID id) const
{
  // ParamID is unsigned, so kPresetParam and every other ID at or beyond NParams() gives nullptr.
  return id < static_cast<ParamID>(mPlug.NParams()) ? mPlug.GetParam(static_cast<int>(id)) : nullptr;
}

// The extra entry is the program-change parameter.
int IPlugVST3ControllerBase::GetParameterCount() const { return mPlug.NParams() + 1; }

bool IPlugVST3ControllerBase::GetParameterInfo(int index, ParameterInfo& info) const
{
  info = ParameterInfo();
  info.unitId = kRootUnitId;
  // The program parameter sits at index NParams(), but its ID is kPresetParam, not its index.
  if (index == mPlug.NParams())
  {
    info.id = kPresetParam;
    FromUtf8("Preset", info.title, kStringSize);
    FromUtf8("Preset", info.shortTitle, kStringSize);
    // Example: 5 presets give 4 steps.
    info.stepCount = mPlug.NPresets() - 1;
    info.defaultNormalizedValue = 0.0;
    info.flags = ParameterInfo::kIsProgramChange | ParameterInfo::kIsList;
    return true;
  }
  // A negative index is rejected before the cast turns it into a huge ID.
  const IParam* pParam = index >= 0 ? FindParam(static_cast<ParamID>(index)) : nullptr;
  if (!pParam)
    return false;
  info.id = static_cast<ParamID>(index);
  FromUtf8(pParam->GetName(), info.title, kStringSize);
  FromUtf8(pParam->GetName(), info.shortTitle, kStringSize);
  FromUtf8(pParam->GetLabel(), info.units, kStringSize);
  // Example: a range of 10 with a step of 0.5 gives 20 steps. A parameter that is not stepped
  // gives 0.
  info.stepCount = pParam->GetStepped() ? static_cast<int32>(std::lround(pParam->GetRange() / pParam->GetStep())) : 0;
  info.defaultNormalizedValue = pParam->GetDefault(true);
  // A parameter that can't be automated is marked read-only instead.
  info.flags = pParam->GetCanAutomate() ? ParameterInfo::kCanAutomate : ParameterInfo::kIsReadOnly;
  if (pParam->NDisplayTexts() > 0)
    info.flags |= ParameterInfo::kIsList;
  return true;
}

bool IPlugVST3ControllerBase::GetParamStringByValue(ParamID id, double normalized, String128 text) const
{
  // Values outside 0 to 1 get no text, for the program parameter too.
  if (!IsNormalized(normalized))
    return false;
  if (id == kPresetParam)
  {
    FromUtf8(mPlug.GetPresetName(PresetIndexFromNormalized(normalized, mPlug.NPresets())), text, kStringSize);
    return true;
  }
  const IParam* pParam = FindParam(id);
  if (!pParam)
    return false;
  WDL_String display;
  pParam->GetDisplay(normalized, true, display);
  FromUtf8(display.Get(), text, kStringSize);
  return true;
}

bool IPlugVST3ControllerBase::GetParamValueByString(ParamID id, const TChar* text, double& normalized) const
{
  // The host's text is converted once, and each comparison below uses the converted copy.
  const std::string utf8 = ToUtf8(text);
  if (id == kPresetParam)
  {
    for (int i = 0; i < mPlug.NPresets(); ++i)
    {
      // Names must match exactly, and the first match wins when names repeat. Example: the third
      // of 5 presets gives 2 / 4 = 0.5.
      if (utf8 == mPlug.GetPresetName(i))
      {
        // A single preset maps to 0, which avoids dividing by zero.
        normalized = mPlug.NPresets() > 1 ? static_cast<double>(i) / (mPlug.NPresets() - 1) : 0.0;
        return true;
      }
    }
    return false;
  }
  const IParam* pParam = FindParam(id);
  if (!pParam)
    return false;
  // Parsing reports no failure here, so any known parameter returns true.
  normalized = pParam->ToNormalized(pParam->StringToValue(utf8.c_str()));
  return true;
}

double IPlugVST3ControllerBase::NormalizedParamToPlain(ParamID id, double normalized) const
{
  if (id == kPresetParam)
    return normalized * (mPlug.NPresets() - 1);
  const IParam* pParam = FindParam(id);
  // IDs that are not parameters pass through unchanged.
  return pParam ? pParam->FromNormalized(normalized) : normalized;
}

double IPlugVST3ControllerBase::PlainParamToNormalized(ParamID id, double plain) const
{
  if (id == kPresetParam)
    return mPlug.NPresets() > 1 ? plain / (mPlug.NPresets() - 1) : 0.0;
  const IParam* pParam = FindParam(id);
  return pParam ? pParam->ToNormalized(plain) : plain;
}

double IPlugVST3ControllerBase::GetParamNormalized(ParamID id, int incomingPreset) const
{
  if (id == kPresetParam)
    return PlainParamToNormalized(id, incomingPreset >= 0 ? incomingPreset : mPlug.GetCurrentPresetIdx());
  const IParam* pParam = FindParam(id);
  if (!pParam)
    return 0.0;
  double value = 0.0;
  // The preset's stored value is used only when the preset has one for this parameter; otherwise
  // the live value is returned.
  if (incomingPreset >= 0 && mPlug.GetPresetParamValue(incomingPreset, static_cast<int>(id), value))
    return pParam->ToNormalized(value);
  return pParam->GetNormalized();
}

bool IPlugVST3ControllerBase::SetParamNormalized(ParamID id, double normalized, int incomingPreset)
{
  if (!IsNormalized(normalized) || !FindParam(id))
    return false;
  const int paramIdx = static_cast<int>(id);
  // An echo changes nothing, not even the editor: a host echoes from whichever thread reads the
  // values, its own or the plug-in's message thread.
  if (IsHostEcho(normalized, GetParamNormalized(id, incomingPreset)))
    return true;
  // The new value is stored first, so the UI notification that follows sees it.
  mPlug.GetParam(paramIdx)->SetNormalized(normalized);
  mPlug.OnHostParamChangeUI(paramIdx);
  return true;
}

bool IPlugVST3ControllerBase::GetUnitInfo(int index, UnitInfo& info) const
{
  // Only the root unit exists, at index 0.
  if (index != 0)
    return false;
  info = UnitInfo();
  info.id = kRootUnitId;
  info.parentUnitId = kNoParentUnitId;
  FromUtf8("Root", info.name, kStringSize);
  // Linking the unit to the factory list is what gives the host its program list.
  info.programListId = kFactoryPresetsListID;
  return true;
}

bool IPlugVST3ControllerBase::GetProgramListInfo(int index, ProgramListInfo& info) const
{
  if (index != 0)
    return false;
  info = ProgramListInfo();
  info.id = kFactoryPresetsListID;
  FromUtf8("Factory Presets", info.name, kStringSize);
  info.programCount = mPlug.NPresets();
  return true;
}

bool IPlugVST3ControllerBase::GetProgramName(ProgramListID listId, int index, String128 name) const
{
  // Any other list ID, or an index outside 0 to NPresets() - 1, fails.
  if (listId != kFactoryPresetsListID || index < 0 || index >= mPlug.NPresets())
    return false;
  FromUtf8(mPlug.GetPresetName(index), name, kStringSize);
  return true;
}

} // namespace iplug
