/*
 * Gives every channel one length, which NumFrames relies on since it reads only channel 0.
 */
#include "AudioBuffer.h"

namespace evenlane::host {

void FitLength(AudioBuffer& audio, int64_t frames) {
  for (std::vector<double>& channel : audio.channels)
    channel.resize(static_cast<size_t>(frames), 0.0);
}

} // namespace evenlane::host
