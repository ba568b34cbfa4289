#pragma once
// Reading what a plug-in told the recording AAX host.
#include <map>

#include "RecordingDescriptors.h"

namespace aaxtest
{
// The properties handed with the component's one render callback, by ID.
inline std::map<int32_t, int32_t> PropertiesOf(const aaxhost::RecordingComponent& component)
{
  std::map<int32_t, int32_t> properties;
  if (component.ProcessProcs().size() == 1)
    for (const aaxhost::RecordingPropertyMap::Property& p : component.ProcessProcs()[0].mProperties->Properties())
      properties[p.mID] = p.mValue;
  return properties;
}
} // namespace aaxtest
