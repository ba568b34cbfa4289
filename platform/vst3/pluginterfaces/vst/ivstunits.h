/*
 * A host reads units and program lists through IUnitInfo. It counts the units and fills a UnitInfo
 * for each index, counts the lists and fills a ProgramListInfo for each index, and names each
 * program by list id and index.
 */
#pragma once
// Units and their program lists: how a host finds and names the factory presets.

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg {
namespace Vst {

struct UnitInfo {
  UnitID id = kRootUnitId;
  UnitID parentUnitId = kNoParentUnitId;
  String128 name{};
  // Stays at kNoProgramListId, the -1 default, when the unit has no program list.
  ProgramListID programListId = kNoProgramListId;
};

struct ProgramListInfo {
  ProgramListID id = kNoProgramListId;
  String128 name{};
  int32 programCount = 0;
};

class IUnitInfo : public FUnknown {
public:
  virtual int32 PLUGIN_API getUnitCount() = 0;
  virtual tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
  virtual int32 PLUGIN_API getProgramListCount() = 0;
  virtual tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
  virtual tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
  static constexpr FUID iid{0x0D6E94B1, 0xC2574F08, 0x93A1E6D5, 0x5B28F47C};
};

} // namespace Vst
} // namespace Steinberg
