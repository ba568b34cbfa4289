#pragma once
// Audio held by the host: one vector of samples per channel, at one sample rate.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace evenlane::host {

struct AudioBuffer {
  double sampleRate = 0.0;
  std::vector<std::vector<double>> channels;

  int NumChannels() const { return static_cast<int>(channels.size()); }
  int64_t NumFrames() const { return channels.empty() ? 0 : static_cast<int64_t>(channels[0].size()); }
};

// Pads every channel with silence, or cuts it, to exactly frames samples.
void FitLength(AudioBuffer& audio, int64_t frames);

} // namespace evenlane::host
