#include "AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace evenlane::host {

namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

constexpr sf_count_t kChunkFrames = 4096;

bool IsSupportedContainer(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
  case SF_FORMAT_WAV:
  case SF_FORMAT_WAVEX:
  case SF_FORMAT_RF64:
  case SF_FORMAT_AIFF:
  case SF_FORMAT_FLAC:
    return true;
  default:
    return false;
  }
}

} // namespace

Status ReadAudioFile(const std::string& path, AudioBuffer& audio) {
  SF_INFO info{};
  SndfilePtr file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file)
    return Status::Error("cannot read '" + path + "': " + sf_strerror(nullptr));
  if (!IsSupportedContainer(info.format)) {
    SF_FORMAT_INFO formatInfo{};
    formatInfo.format = info.format & SF_FORMAT_TYPEMASK;
    sf_command(nullptr, SFC_GET_FORMAT_INFO, &formatInfo, sizeof(formatInfo));
    const std::string name = formatInfo.name ? formatInfo.name : "this format";
    return Status::Error("cannot read '" + path + "': " + name + " is not supported (use WAV, AIFF or FLAC)");
  }
  if (info.channels < 1 || info.samplerate < 1)
    return Status::Error("cannot read '" + path + "': no audio channels");

  audio.sampleRate = info.samplerate;
  audio.channels.assign(static_cast<size_t>(info.channels), std::vector<double>());
  for (std::vector<double>& channel : audio.channels)
    channel.reserve(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)));
  std::vector<double> chunk(static_cast<size_t>(kChunkFrames * info.channels));
  for (;;) {
    const sf_count_t got = sf_readf_double(file.get(), chunk.data(), kChunkFrames);
    if (got < 0 || sf_error(file.get()) != SF_ERR_NO_ERROR)
      return Status::Error("cannot read '" + path + "': " + sf_strerror(file.get()));
    for (sf_count_t f = 0; f < got; ++f)
      for (int c = 0; c < info.channels; ++c)
        audio.channels[c].push_back(chunk[static_cast<size_t>(f * info.channels + c)]);
    if (got < kChunkFrames)
      break;
  }
  return Status::Ok();
}

Status WriteFloatWav(int fd, const std::string& displayName, const AudioBuffer& audio) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(audio.sampleRate));
  info.channels = audio.NumChannels();
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SndfilePtr file(sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE));
  if (!file)
    return Status::Error("cannot write '" + displayName + "': " + sf_strerror(nullptr));
  const int channels = audio.NumChannels();
  const int64_t frames = audio.NumFrames();
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames * channels));
  for (int64_t start = 0; start < frames; start += kChunkFrames) {
    const int64_t count = std::min<int64_t>(kChunkFrames, frames - start);
    for (int64_t f = 0; f < count; ++f)
      for (int c = 0; c < channels; ++c)
        chunk[static_cast<size_t>(f * channels + c)] = static_cast<float>(audio.channels[c][start + f]);
    if (sf_writef_float(file.get(), chunk.data(), count) != count)
      return Status::Error("cannot write '" + displayName + "': " + sf_strerror(file.get()));
  }
  if (sf_close(file.release()) != 0)
    return Status::Error("cannot write '" + displayName + "': the file could not be completed");
  return Status::Ok();
}

} // namespace evenlane::host
