#pragma once
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"

namespace iplug
{

// The AAX format class: the processor's base in the AAX build. Its
// host-facing half (parameters object, GUI object) extends this class.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor
{
public:
  IPlugAAX(const InstanceInfo& info, const Config& config);
};

// Creates one plug-in instance under the process-wide creation lock.
IPlugAAX* MakePlug(const InstanceInfo& info);

} // namespace iplug
