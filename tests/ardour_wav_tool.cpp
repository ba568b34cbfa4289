// What the Ardour check needs to take apart and compare its exports, bit for bit:
//   ardour_wav_tool channel IN CH OUT        writes channel CH (from 0) of IN to OUT, mono 32-bit float
//   ardour_wav_tool compare A CHA B CHB      channel CHA of A against the same frames of channel CHB of B
//   ardour_wav_tool peak IN CH               the largest magnitude in channel CH of IN
// compare exits 0 when every sample's bits agree and 1 with the first difference when not; any
// failure to read or write exits 2 with one line saying why.

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Channel {
  std::vector<float> samples;
  int sampleRate = 0;
};

bool Fail(const std::string& message) {
  std::fprintf(stderr, "ardour_wav_tool: %s\n", message.c_str());
  return false;
}

bool ReadChannel(const char* path, const char* channelText, Channel& channel) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  if (!file)
    return Fail(std::string("cannot read '") + path + "': " + sf_strerror(nullptr));
  const int index = std::atoi(channelText);
  if (index < 0 || index >= info.channels) {
    sf_close(file);
    return Fail(std::string("'") + path + "' has no channel " + channelText + " (it has " +
                std::to_string(info.channels) + ")");
  }
  std::vector<float> frames(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  if (read != info.frames)
    return Fail(std::string("'") + path + "' ended early");
  channel.sampleRate = info.samplerate;
  channel.samples.resize(static_cast<size_t>(info.frames));
  for (size_t i = 0; i < channel.samples.size(); ++i)
    channel.samples[i] = frames[i * static_cast<size_t>(info.channels) + static_cast<size_t>(index)];
  return true;
}

int WriteChannel(char** args) {
  Channel channel;
  if (!ReadChannel(args[0], args[1], channel))
    return 2;
  SF_INFO info{};
  info.samplerate = channel.sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(args[2], SFM_WRITE, &info);
  if (!file)
    return Fail(std::string("cannot write '") + args[2] + "': " + sf_strerror(nullptr)), 2;
  const sf_count_t length = static_cast<sf_count_t>(channel.samples.size());
  const bool written = sf_writef_float(file, channel.samples.data(), length) == length;
  sf_close(file);
  return written ? 0 : (Fail(std::string("cannot write '") + args[2] + "'"), 2);
}

int Compare(char** args) {
  Channel a, b;
  if (!ReadChannel(args[0], args[1], a) || !ReadChannel(args[2], args[3], b))
    return 2;
  if (b.samples.size() < a.samples.size()) {
    std::printf("%s has %zu frames, fewer than the %zu of %s\n", args[2], b.samples.size(), a.samples.size(), args[0]);
    return 1;
  }
  size_t first = a.samples.size();
  size_t differing = 0;
  for (size_t i = 0; i < a.samples.size(); ++i) {
    if (std::memcmp(&a.samples[i], &b.samples[i], sizeof(float)) != 0) {
      first = differing++ == 0 ? i : first;
    }
  }
  if (differing == 0) {
    std::printf("%zu samples identical\n", a.samples.size());
    return 0;
  }
  std::printf("%zu of %zu samples differ, the first at frame %zu: %.9g against %.9g\n", differing, a.samples.size(),
              first, a.samples[first], b.samples[first]);
  return 1;
}

int Peak(char** args) {
  Channel channel;
  if (!ReadChannel(args[0], args[1], channel))
    return 2;
  float peak = 0.0f;
  for (float x : channel.samples)
    peak = std::fmax(peak, std::fabs(x));
  std::printf("%.9g\n", peak);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "channel" && argc == 5)
    return WriteChannel(argv + 2);
  if (command == "compare" && argc == 6)
    return Compare(argv + 2);
  if (command == "peak" && argc == 4)
    return Peak(argv + 2);
  std::fprintf(stderr, "usage: ardour_wav_tool channel IN CH OUT | compare A CHA B CHB | peak IN CH\n");
  return 2;
}
