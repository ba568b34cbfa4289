#pragma once
// A growable in-memory byte stream, for handing state to and from a component.

#include "pluginterfaces/base/ibstream.h"

#include <vector>

namespace Steinberg {

class MemoryStream : public RefCounted<IBStream> {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8> bytes) : mBytes(std::move(bytes)) {}

  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult PLUGIN_API write(const void* buffer, int32 numBytes, int32* numBytesWritten) override;
  tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override;
  tresult PLUGIN_API tell(int64* pos) override;

  const std::vector<uint8>& getData() const { return mBytes; }

private:
  ~MemoryStream() override = default;

  std::vector<uint8> mBytes;
  int64 mPos = 0;
};

} // namespace Steinberg
