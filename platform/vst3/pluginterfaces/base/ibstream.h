#pragma once
// A byte stream through which components save and restore their state.

#include "pluginterfaces/base/funknown.h"

namespace Steinberg {

class IBStream : public FUnknown {
public:
  enum IStreamSeekMode { kIBSeekSet = 0, kIBSeekCur, kIBSeekEnd };

  // Each call reports how many bytes it moved; fewer than asked means the end was reached.
  virtual tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead = nullptr) = 0;
  virtual tresult PLUGIN_API write(const void* buffer, int32 numBytes, int32* numBytesWritten = nullptr) = 0;
  virtual tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result = nullptr) = 0;
  virtual tresult PLUGIN_API tell(int64* pos) = 0;
  static constexpr FUID iid{0xC58E21D4, 0x3F6A4B08, 0x9D27E1B5, 0x6A0C4F82};
};

} // namespace Steinberg
