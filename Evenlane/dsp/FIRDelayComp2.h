#pragma once
#include <cstddef>
#include <vector>

// Stereo delay line of a whole number of samples, used to align signal paths
// in time. Samples are stored and returned unchanged.
//
// Threads: Process2 runs on the audio thread; SetUpDelay and ClearAudioBuffers
// run in the reset path while no block runs.
class FIRDelayComp2
{
public:
  FIRDelayComp2() = default;
  FIRDelayComp2(const FIRDelayComp2&) = delete;
  FIRDelayComp2& operator=(const FIRDelayComp2&) = delete;

  // The only call that allocates: sets the delay to length (at least 1) samples
  // and clears everything stored before, also when the length is unchanged.
  void SetUpDelay(int length);
  // Silences the line and restarts at position 0; the length stays.
  void ClearAudioBuffers();
  // One stereo sample: the outputs are the inputs of mLength calls earlier.
  // Allowed only after SetUpDelay.
  void Process2(float inL, float inR, float& outL, float& outR)
  {
    const std::size_t pos = static_cast<std::size_t>(mPos);
    // Read before write: the slot holds the input of mLength calls earlier.
    outL = mBufferL[pos];
    outR = mBufferR[pos];
    mBufferL[pos] = inL;
    mBufferR[pos] = inR;
    mPos = (mPos + 1 < mLength) ? mPos + 1 : 0;
  }

private:
  std::vector<float> mBufferL;
  std::vector<float> mBufferR;
  int mLength = 10;
  int mPos = 0;
};
