#pragma once
#include "IPlugPluginBase.h"
#include "pluginterfaces/base/ibstream.h"

namespace iplug
{

// The VST3 component's stored state: a header, then the framework's state
// serialisation (the parameter values in index order). The header holds, as
// 32-bit integers: the plug-in's unique ID as tag, the layout version, the
// parameter count, the size of the serialisation in bytes and its checksum.
// A foreign, truncated or damaged state is refused before any parameter
// changes.
bool WriteVST3State(const IPluginBase& plug, int tag, Steinberg::IBStream* stream);
bool ReadVST3State(IPluginBase& plug, int tag, Steinberg::IBStream* stream);

} // namespace iplug
