// Audio files in and out.

#include "AudioFile.h"
#include "PendingFile.h"
#include "host_test_util.h"

#include <gtest/gtest.h>
#include <sndfile.h>

using namespace evenlane::host;

namespace {

AudioBuffer Ramp(int channels, int frames, double rate) {
  AudioBuffer audio;
  audio.sampleRate = rate;
  audio.channels.assign(static_cast<size_t>(channels), std::vector<double>(static_cast<size_t>(frames)));
  for (int c = 0; c < channels; ++c)
    for (int f = 0; f < frames; ++f)
      audio.channels[c][f] = (f - frames / 2) / 4096.0 * (c == 0 ? 1.0 : -0.5);
  return audio;
}

void WriteWithSndfile(const std::string& path, int format, const AudioBuffer& audio) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(audio.sampleRate);
  info.channels = audio.NumChannels();
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<double> interleaved;
  for (int64_t f = 0; f < audio.NumFrames(); ++f)
    for (int c = 0; c < audio.NumChannels(); ++c)
      interleaved.push_back(audio.channels[c][f]);
  sf_writef_double(file, interleaved.data(), audio.NumFrames());
  sf_close(file);
}

Status WriteAtomically(const std::string& path, const AudioBuffer& audio) {
  PendingFile file;
  EVENLANE_RETURN_IF_ERROR(file.Open(path));
  EVENLANE_RETURN_IF_ERROR(WriteFloatWav(file.Descriptor(), path, audio));
  return file.Commit();
}

} // namespace

TEST(AudioFileTest, ReadsWavAiffAndFlacExactly) {
  TempDir dir;
  const AudioBuffer audio = Ramp(2, 3000, 48000); // multiples of 1/8192 survive 16-bit storage
  const struct {
    const char* name;
    int format;
  } cases[] = {{"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
               {"a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
               {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
               {"f.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT}};
  for (const auto& c : cases) {
    WriteWithSndfile(dir.File(c.name), c.format, audio);
    AudioBuffer read;
    const Status s = ReadAudioFile(dir.File(c.name), read);
    ASSERT_TRUE(s.IsOk()) << c.name << ": " << s.Message();
    EXPECT_EQ(read.sampleRate, 48000.0);
    ASSERT_EQ(read.NumChannels(), 2);
    ASSERT_EQ(read.NumFrames(), 3000);
    EXPECT_EQ(read.channels, audio.channels) << c.name;
  }
}

TEST(AudioFileTest, WritesThirtyTwoBitFloatWav) {
  TempDir dir;
  AudioBuffer audio = Ramp(1, 100, 44100);
  audio.channels[0][3] = 1.0 / 3.0;
  audio.channels[0][4] = 2.5; // above full scale: kept, not clipped
  ASSERT_TRUE(WriteAtomically(dir.File("out.wav"), audio).IsOk());
  SF_INFO info{};
  SNDFILE* file = sf_open(dir.File("out.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.frames, 100);
  std::vector<float> samples(100);
  sf_readf_float(file, samples.data(), 100);
  sf_close(file);
  for (int f = 0; f < 100; ++f)
    EXPECT_EQ(samples[f], static_cast<float>(audio.channels[0][f])) << "frame " << f;
}

TEST(AudioFileTest, RefusesUnreadableAndUnsupportedFiles) {
  TempDir dir;
  AudioBuffer audio;
  Status s = ReadAudioFile(dir.File("missing.wav"), audio);
  EXPECT_EQ(s.Message().rfind("cannot read '" + dir.File("missing.wav") + "': ", 0), 0u) << s.Message();

  WriteWholeFile(dir.File("text.wav"), "this is not audio at all, just some text");
  EXPECT_FALSE(ReadAudioFile(dir.File("text.wav"), audio).IsOk());

  WriteWithSndfile(dir.File("a.au"), SF_FORMAT_AU | SF_FORMAT_PCM_16, Ramp(1, 10, 8000));
  s = ReadAudioFile(dir.File("a.au"), audio);
  EXPECT_FALSE(s.IsOk());
  EXPECT_NE(s.Message().find("is not supported (use WAV, AIFF or FLAC)"), std::string::npos) << s.Message();
}

TEST(AudioFileTest, FitLengthPadsWithSilenceOrCuts) {
  AudioBuffer audio = Ramp(2, 10, 48000);
  const AudioBuffer original = audio;
  FitLength(audio, 14);
  ASSERT_EQ(audio.NumFrames(), 14);
  for (int c = 0; c < 2; ++c) {
    EXPECT_TRUE(std::equal(original.channels[c].begin(), original.channels[c].end(), audio.channels[c].begin()));
    for (int f = 10; f < 14; ++f)
      EXPECT_EQ(audio.channels[c][f], 0.0);
  }
  FitLength(audio, 4);
  ASSERT_EQ(audio.NumFrames(), 4);
  EXPECT_TRUE(std::equal(audio.channels[1].begin(), audio.channels[1].end(), original.channels[1].begin()));
}
