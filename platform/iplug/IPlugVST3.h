#pragma once
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"

namespace iplug
{

// The VST3 format class: the processor's base in the VST3 build. Its
// host-facing half (component, controller, process call) extends this class.
class IPlugVST3 : public IPlugAPIBase, public IPlugProcessor
{
public:
  IPlugVST3(const InstanceInfo& info, const Config& config);
};

// Creates one plug-in instance under the process-wide creation lock.
IPlugVST3* MakePlug(const InstanceInfo& info);

} // namespace iplug
