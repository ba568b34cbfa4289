// Writes a stereo 32-bit float WAV file of the signal the signal-path benchmark processes: seeded
// white noise (one seed per channel) whose loudness steps every quarter second. It is written in
// chunks, so a file of any length takes a few kilobytes of memory to make.
//
// usage: evenlane_stepped_noise OUT.wav RATE SECONDS
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int main(int argc, char** argv)
{
  const long rate = argc == 4 ? std::strtol(argv[2], nullptr, 10) : 0;
  const double seconds = argc == 4 ? std::strtod(argv[3], nullptr) : 0.0;
  if (rate < 1 || !(seconds > 0.0))
  {
    std::fprintf(stderr, "usage: evenlane_stepped_noise OUT.wav RATE SECONDS\n");
    return 2;
  }
  SF_INFO info{};
  info.samplerate = static_cast<int>(rate);
  info.channels = 2;
  info.format = SF_FORMAT_RF64 | SF_FORMAT_FLOAT; // plain WAV unless the file outgrows 4 GB
  SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
  if (!file)
  {
    std::fprintf(stderr, "evenlane_stepped_noise: cannot write '%s': %s\n", argv[1], sf_strerror(nullptr));
    return 1;
  }
  sf_command(file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);

  const double levels[] = {0.5, 0.02, 0.9, 0.1, 0.002, 0.3};
  const long long step = rate / 4;
  const long long frames = static_cast<long long>(seconds * static_cast<double>(rate));
  std::mt19937 left(1);
  std::mt19937 right(2);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  constexpr long long kChunk = 4096;
  std::vector<float> chunk(2 * kChunk);
  for (long long start = 0; start < frames; start += kChunk)
  {
    const long long count = std::min(kChunk, frames - start);
    for (long long i = 0; i < count; ++i)
    {
      const double level = levels[((start + i) / step) % 6];
      chunk[static_cast<size_t>(2 * i)] = static_cast<float>(dist(left) * level);
      chunk[static_cast<size_t>(2 * i + 1)] = static_cast<float>(dist(right) * level);
    }
    if (sf_writef_float(file, chunk.data(), count) != count)
    {
      std::fprintf(stderr, "evenlane_stepped_noise: cannot write '%s': %s\n", argv[1], sf_strerror(file));
      sf_close(file);
      return 1;
    }
  }
  return sf_close(file) == 0 ? 0 : 1;
}
