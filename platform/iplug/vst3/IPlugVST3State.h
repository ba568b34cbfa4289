#pragma once
#include "IPlugPluginBase.h"
#include "pluginterfaces/base/ibstream.h"

namespace iplug
{

// The VST3 component's stored state: a header, then the framework's state
// serialisation (the parameter values in index order). The header holds, as
// 32-bit integers: the plug-in's unique ID as tag, the layout version, the
// parameter count, the size of the serialisation in bytes and its checksum.
// Writing and reading the stream is kept apart from taking and setting the
// values, so that the host's stream is never used while a recall waits.

// Writes the state whose serialisation is chunk.
bool WriteVST3State(const IByteChunk& chunk, int tag, int nParams, Steinberg::IBStream* stream);
// Reads a state into chunk, ready for plug's UnserializeState; a foreign,
// truncated or damaged state, or one of another layout than plug's, is refused.
bool ReadVST3State(const IPluginBase& plug, int tag, Steinberg::IBStream* stream, IByteChunk& chunk);

} // namespace iplug
