/*
 * A stream over a byte vector, with one position that read, write, seek and tell all share. Writes
 * grow the vector and reads stop at its end. Seek may place the position past the end; a read
 * there returns nothing, and a write there fills the gap with zeros.
 */
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cstring>

namespace Steinberg {

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead)
    *numBytesRead = 0;
  if (numBytes < 0 || (numBytes > 0 && !buffer))
    return kInvalidArgument;
  // Clamped at zero because seek can leave mPos past the end. For example, size 10 with mPos 14
  // gives 0 bytes, and a read of 8 at mPos 6 gives 4.
  const int64 available = std::max<int64>(0, static_cast<int64>(mBytes.size()) - mPos);
  const int32 count = static_cast<int32>(std::min<int64>(numBytes, available));
  if (count > 0)
    std::memcpy(buffer, mBytes.data() + mPos, static_cast<size_t>(count));
  mPos += count;
  if (numBytesRead)
    *numBytesRead = count;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::write(const void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten)
    *numBytesWritten = 0;
  if (numBytes < 0 || (numBytes > 0 && !buffer))
    return kInvalidArgument;
  const size_t end = static_cast<size_t>(mPos) + static_cast<size_t>(numBytes);
  if (end > mBytes.size())
    mBytes.resize(end);
  if (numBytes > 0)
    std::memcpy(mBytes.data() + mPos, buffer, static_cast<size_t>(numBytes));
  mPos += numBytes;
  if (numBytesWritten)
    *numBytesWritten = numBytes;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 base = 0;
  if (mode == kIBSeekCur)
    base = mPos;
  else if (mode == kIBSeekEnd)
    base = static_cast<int64>(mBytes.size());
  else if (mode != kIBSeekSet)
    return kInvalidArgument;
  // Only a negative resulting position is refused; a position past the end is accepted.
  if (base + pos < 0)
    return kInvalidArgument;
  mPos = base + pos;
  if (result)
    *result = mPos;
  return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos) {
  if (!pos)
    return kInvalidArgument;
  *pos = mPos;
  return kResultOk;
}

} // namespace Steinberg
