#include "dsp/FIRDelayComp2.h"

#include <algorithm>
#include <cstddef>

void FIRDelayComp2::SetUpDelay(int length)
{
  mLength = length;
  mPos = 0;
  // Shrinking keeps the storage, so growing back later need not allocate.
  mBufferL.resize(static_cast<std::size_t>(length));
  mBufferR.resize(static_cast<std::size_t>(length));
  ClearAudioBuffers();
}

void FIRDelayComp2::ClearAudioBuffers()
{
  // After SetUpDelay each line holds exactly mLength elements; before it, none.
  std::fill(mBufferL.begin(), mBufferL.end(), 0.0f);
  std::fill(mBufferR.begin(), mBufferR.end(), 0.0f);
  mPos = 0;
}
