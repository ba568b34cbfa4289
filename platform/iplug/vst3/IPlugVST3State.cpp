#include "IPlugVST3State.h"

#include <cstdint>

namespace iplug
{
namespace
{
constexpr int32_t kStateVersion = 1;
constexpr int32_t kMaxStateBytes = 1 << 20;

struct StateHeader
{
  int32_t tag;
  int32_t version;
  int32_t nParams;
  int32_t nBytes;
  uint32_t checksum;
};

// FNV-1a over the serialised bytes: any changed byte changes it.
uint32_t Checksum(const uint8_t* pData, int size)
{
  uint32_t hash = 2166136261u;
  for (int i = 0; i < size; ++i)
  {
    hash ^= pData[i];
    hash *= 16777619u;
  }
  return hash;
}

bool ReadExactly(Steinberg::IBStream* stream, void* pData, int size)
{
  Steinberg::int32 nRead = 0;
  return stream->read(pData, size, &nRead) == Steinberg::kResultOk && nRead == size;
}
} // namespace

bool WriteVST3State(const IByteChunk& chunk, int tag, int nParams, Steinberg::IBStream* stream)
{
  if (!stream)
    return false;
  const StateHeader header{tag, kStateVersion, nParams, chunk.Size(), Checksum(chunk.GetData(), chunk.Size())};
  Steinberg::int32 nWritten = 0;
  if (stream->write(&header, sizeof(header), &nWritten) != Steinberg::kResultOk || nWritten != sizeof(header))
    return false;
  return stream->write(chunk.GetData(), chunk.Size(), &nWritten) == Steinberg::kResultOk && nWritten == chunk.Size();
}

bool ReadVST3State(const IPluginBase& plug, int tag, Steinberg::IBStream* stream, IByteChunk& chunk)
{
  StateHeader header;
  if (!stream || !ReadExactly(stream, &header, sizeof(header)))
    return false;
  if (header.tag != tag || header.version != kStateVersion || header.nParams != plug.NParams() ||
      header.nBytes < 0 || header.nBytes > kMaxStateBytes)
    return false;
  // Values are applied as they are read: a state of another length than the plug-in's own would
  // change some of them and then fail, so it is refused before anything changes.
  IByteChunk current;
  if (!plug.SerializeState(current) || header.nBytes != current.Size())
    return false;
  chunk.Resize(header.nBytes);
  return ReadExactly(stream, chunk.GetData(), header.nBytes) && Checksum(chunk.GetData(), header.nBytes) == header.checksum;
}

} // namespace iplug
