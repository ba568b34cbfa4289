#pragma once
// The host's side of the parameter changes of one process call. Sized once; filling and
// clearing between blocks never allocates, so the host can use them on its audio thread.
// Both objects belong to the host: their reference counting is a no-op.

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <vector>

namespace Steinberg {
namespace Vst {

class ParameterValueQueue : public IParamValueQueue {
public:
  explicit ParameterValueQueue(int32 maxPoints);

  void setParamID(ParamID id) { mParamId = id; }
  void clear() { mCount = 0; }

  tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) override;
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  ParamID PLUGIN_API getParameterId() override { return mParamId; }
  int32 PLUGIN_API getPointCount() override { return mCount; }
  tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
  // Keeps the points ordered by offset; a second point at the same offset replaces the first.
  tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

private:
  struct Point {
    int32 offset;
    ParamValue value;
  };
  ParamID mParamId = kNoParamId;
  std::vector<Point> mPoints;
  int32 mCount = 0;
};

class ParameterChanges : public IParameterChanges {
public:
  ParameterChanges(int32 maxParameters, int32 maxPointsPerParameter);

  void clearQueue();
  // Puts the queue at index after all the others, keeping their order: a plug-in takes the queues
  // in turn, so the one handed last has the last word.
  void moveToBack(int32 index);

  tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) override;
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  int32 PLUGIN_API getParameterCount() override { return mUsed; }
  IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
  // The queue of that parameter, made on first use; null when every queue is taken.
  IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;

private:
  std::vector<ParameterValueQueue> mQueues;
  int32 mUsed = 0;
};

} // namespace Vst
} // namespace Steinberg
