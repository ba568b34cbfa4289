/*
 * Fills fixed-capacity queues of parameter points for one process call without allocating. The
 * constructors size every buffer, addPoint and addParameterData only write into free slots, and
 * clearQueue resets the counts so the same storage serves the next block. A host adds a queue per
 * parameter, adds points to it, hands the set to the plug-in and then clears it.
 */
#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <algorithm>

namespace Steinberg {
namespace Vst {

ParameterValueQueue::ParameterValueQueue(int32 maxPoints) : mPoints(static_cast<size_t>(maxPoints)) {}

tresult PLUGIN_API ParameterValueQueue::queryInterface(const TUID interfaceId, void** obj) {
  return FUnknownPrivate::answerUncountedQuery<IParamValueQueue>(this, interfaceId, obj);
}

tresult PLUGIN_API ParameterValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= mCount)
    return kInvalidArgument;
  sampleOffset = mPoints[index].offset;
  value = mPoints[index].value;
  return kResultOk;
}

tresult PLUGIN_API ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
  int32 pos = mCount;
  // Walks back from the end to the insertion point, so points added in rising order cost one
  // comparison each. For example, with offsets 0, 64 and 128, a new 32 stops at pos 1.
  while (pos > 0 && mPoints[pos - 1].offset > sampleOffset)
    --pos;
  if (pos > 0 && mPoints[pos - 1].offset == sampleOffset) {
    mPoints[pos - 1].value = value;
    index = pos - 1;
    return kResultOk;
  }
  // Checked after the same-offset case, so a full queue still accepts a replacement.
  if (mCount == static_cast<int32>(mPoints.size()))
    return kResultFalse;
  for (int32 i = mCount; i > pos; --i)
    mPoints[i] = mPoints[i - 1];
  mPoints[pos] = Point{sampleOffset, value};
  ++mCount;
  index = pos;
  return kResultOk;
}

ParameterChanges::ParameterChanges(int32 maxParameters, int32 maxPointsPerParameter)
    : mQueues(static_cast<size_t>(maxParameters), ParameterValueQueue(maxPointsPerParameter)) {}

void ParameterChanges::clearQueue() {
  for (int32 i = 0; i < mUsed; ++i)
    mQueues[i].clear();
  mUsed = 0;
}

void ParameterChanges::moveToBack(int32 index) {
  if (index >= 0 && index < mUsed)
    std::rotate(mQueues.begin() + index, mQueues.begin() + index + 1, mQueues.begin() + mUsed);
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID interfaceId, void** obj) {
  return FUnknownPrivate::answerUncountedQuery<IParameterChanges>(this, interfaceId, obj);
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index) {
  return index >= 0 && index < mUsed ? &mQueues[index] : nullptr;
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index) {
  for (int32 i = 0; i < mUsed; ++i) {
    if (mQueues[i].getParameterId() == id) {
      index = i;
      return &mQueues[i];
    }
  }
  if (mUsed == static_cast<int32>(mQueues.size()))
    return nullptr;
  index = mUsed++;
  mQueues[index].setParamID(id);
  return &mQueues[index];
}

} // namespace Vst
} // namespace Steinberg
