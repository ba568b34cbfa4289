#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace iplug
{

// Growable byte buffer for state and presets; values are stored as their raw bytes.
class IByteChunk
{
public:
  // Appends the bytes; returns the new size.
  int PutBytes(const void* pData, int size)
  {
    if (size > 0)
    {
      const size_t oldSize = mBytes.size();
      mBytes.resize(oldSize + static_cast<size_t>(size));
      std::memcpy(mBytes.data() + oldSize, pData, static_cast<size_t>(size));
    }
    return Size();
  }

  // Copies size bytes from startPos; returns the position after them, or -1
  // (copying nothing) when they would pass the end.
  int GetBytes(void* pData, int size, int startPos) const
  {
    if (startPos < 0 || size < 0 || startPos + size > Size())
      return -1;
    std::memcpy(pData, mBytes.data() + startPos, static_cast<size_t>(size));
    return startPos + size;
  }

  template <class T>
  int Put(const T* pValue)
  {
    return PutBytes(pValue, sizeof(T));
  }

  template <class T>
  int Get(T* pValue, int startPos) const
  {
    return GetBytes(pValue, sizeof(T), startPos);
  }

  int Size() const { return static_cast<int>(mBytes.size()); }
  void Resize(int size) { mBytes.resize(static_cast<size_t>(size)); }
  void Clear() { mBytes.clear(); }
  uint8_t* GetData() { return mBytes.data(); }
  const uint8_t* GetData() const { return mBytes.data(); }

private:
  std::vector<uint8_t> mBytes;
};

} // namespace iplug
