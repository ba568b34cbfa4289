#pragma once
// Basic types of the audio interfaces.

#include "pluginterfaces/base/funknown.h"

namespace Steinberg {
namespace Vst {

using TChar = char16;
using String128 = TChar[128];
using ParamID = uint32;
using ParamValue = double; // normalised, 0 to 1
using Sample32 = float;
using Sample64 = double;
using SampleRate = double;
using SpeakerArrangement = uint64;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;

static constexpr ParamID kNoParamId = 0xFFFFFFFF;
static constexpr UnitID kRootUnitId = 0;
static constexpr UnitID kNoParentUnitId = -1;
static constexpr ProgramListID kNoProgramListId = -1;

// One bit per loudspeaker position.
static constexpr SpeakerArrangement kSpeakerL = uint64(1) << 0;
static constexpr SpeakerArrangement kSpeakerR = uint64(1) << 1;
static constexpr SpeakerArrangement kSpeakerM = uint64(1) << 19;

namespace SpeakerArr {
static constexpr SpeakerArrangement kEmpty = 0;
static constexpr SpeakerArrangement kMono = kSpeakerM;
static constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;

// The number of channels an arrangement carries: one per speaker bit.
inline int32 getChannelCount(SpeakerArrangement arr) {
  int32 count = 0;
  for (; arr; arr &= arr - 1)
    ++count;
  return count;
}
} // namespace SpeakerArr

} // namespace Vst
} // namespace Steinberg
