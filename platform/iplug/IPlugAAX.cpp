/*
 * Constructs the AAX format class; the instance info goes unused.
 */
#include "IPlugAAX.h"

namespace iplug
{

IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config)
: IPlugAPIBase(config)
, IPlugProcessor(config)
{
}

} // namespace iplug
