#pragma once
// The channels of one block of audio, made once and used for every block, and a file read into
// them block by block.

#include "AudioFile.h"
#include "Status.h"

#include <algorithm>
#include <vector>

namespace evenlane::host {

class BlockBuffer {
public:
  BlockBuffer(int channels, int frames)
      : mSamples(static_cast<size_t>(channels) * static_cast<size_t>(frames)), mChannels(static_cast<size_t>(channels)) {
    for (size_t c = 0; c < mChannels.size(); ++c)
      mChannels[c] = mSamples.data() + c * static_cast<size_t>(frames);
  }

  double* const* Channels() { return mChannels.data(); }
  int NumChannels() const { return static_cast<int>(mChannels.size()); }
  // Silence from frame from up to frame to.
  void Silence(int from, int to) {
    for (double* channel : mChannels)
      std::fill(channel + from, channel + to, 0.0);
  }

private:
  std::vector<double> mSamples;
  std::vector<double*> mChannels;
};

// The next frames of a file, then silence once it has ended; got is the frames read.
inline Status ReadOrSilence(AudioReader& reader, BlockBuffer& block, int frames, int& got) {
  got = 0;
  if (!reader.AtEnd())
    EVENLANE_RETURN_IF_ERROR(reader.Read(block.Channels(), frames, got));
  block.Silence(got, frames);
  return Status::Ok();
}

} // namespace evenlane::host
