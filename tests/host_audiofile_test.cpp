// Audio files read and written block by block, and held to the length their headers give.

#include "AudioFile.h"
#include "PendingFile.h"
#include "host_test_util.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace evenlane::host;

namespace {

// One vector of samples per channel, all of one length as Ramp builds them; compared whole with
// EXPECT_EQ, so any sample or length difference fails.
struct Audio {
  double rate = 0.0;
  std::vector<std::vector<double>> channels;
};

// A sawtooth of multiples of 1/16384, which survive 16-bit storage exactly.
Audio Ramp(int channels, int frames, double rate) {
  Audio audio{rate, std::vector<std::vector<double>>(static_cast<size_t>(channels),
                                                     std::vector<double>(static_cast<size_t>(frames)))};
  // Steps of 1/8192 on channel 0 from -0.5 to just under 0.5, wrapping every 8192 frames; every
  // other channel is scaled by -0.5, giving steps of 1/16384. Frame 0 is -0.5 on channel 0 and
  // 0.25 on channel 1.
  for (int c = 0; c < channels; ++c)
    for (int f = 0; f < frames; ++f)
      audio.channels[c][f] = (f % 8192 - 4096) / 8192.0 * (c == 0 ? 1.0 : -0.5);
  return audio;
}

// Channel 0's length is taken as the frame count, so Audio{rate, {{}}} writes a file of no frames;
// an assertion failure on open returns from this function only, not from the calling test.
void WriteWithSndfile(const std::string& path, int format, const Audio& audio) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(audio.rate);
  info.channels = static_cast<int>(audio.channels.size());
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<double> interleaved;
  // libsndfile takes samples interleaved, frame by frame, and sf_writef_double counts frames, not
  // samples.
  for (size_t f = 0; f < audio.channels[0].size(); ++f)
    for (const std::vector<double>& channel : audio.channels)
      interleaved.push_back(channel[f]);
  sf_writef_double(file, interleaved.data(), static_cast<sf_count_t>(audio.channels[0].size()));
  sf_close(file);
}

// The whole file through a reader, blockFrames at a time.
Status ReadInBlocks(AudioReader& reader, const std::string& path, int blockFrames, Audio& audio,
                    int64_t* headerFrames = nullptr) {
  // An error from Open or from any Read returns at once, leaving audio holding what was read so
  // far.
  EVENLANE_RETURN_IF_ERROR(reader.Open(path));
  audio.rate = reader.SampleRate();
  audio.channels.assign(static_cast<size_t>(reader.NumChannels()), {});
  // HeaderFrames is taken right after Open, before any Read.
  if (headerFrames)
    *headerFrames = reader.HeaderFrames();
  // The block buffers are sized once and never resized, so the raw pointers gathered next stay
  // valid for every Read.
  std::vector<std::vector<double>> block(audio.channels.size(), std::vector<double>(static_cast<size_t>(blockFrames)));
  std::vector<double*> pointers;
  for (std::vector<double>& channel : block)
    pointers.push_back(channel.data());
  // Only got frames of each block are kept; 9000 frames in blocks of 333 end with a read of 9000 -
  // 27 * 333 = 9 frames.
  while (!reader.AtEnd()) {
    int got = 0;
    EVENLANE_RETURN_IF_ERROR(reader.Read(pointers.data(), blockFrames, got));
    for (size_t c = 0; c < block.size(); ++c)
      audio.channels[c].insert(audio.channels[c].end(), block[c].begin(), block[c].begin() + got);
  }
  return Status::Ok();
}

// Opens a fresh reader on each call.
Status ReadInBlocks(const std::string& path, int blockFrames, Audio& audio, int64_t* headerFrames = nullptr) {
  AudioReader reader;
  return ReadInBlocks(reader, path, blockFrames, audio, headerFrames);
}

// Overwrites bytes of a file at the offset where marker starts, plus skip.
void Patch(const std::string& path, const std::string& marker, size_t skip, const std::string& bytes) {
  // Finds the first occurrence of marker anywhere in the file, so it must appear first in the
  // header; replace swaps bytes.size() bytes for as many, overwriting rather than inserting.
  std::string file = ReadWholeFile(path);
  const size_t at = file.find(marker);
  ASSERT_NE(at, std::string::npos) << marker;
  file.replace(at + skip, bytes.size(), bytes);
  WriteWholeFile(path, file);
}

// Least significant byte first; LittleEndian(0x7FFFF000) gives 00 F0 FF 7F.
std::string LittleEndian(uint64_t value, int count = 4) {
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes += static_cast<char>(value >> (8 * i) & 0xff);
  return bytes;
}

// Sets the total samples of a FLAC file's STREAMINFO (its low 36 bits, from byte 21 on).
void SetFlacLength(const std::string& path, uint64_t frames) {
  // Offsets are fixed: the 36-bit count's top 4 bits go in the low nibble of byte 21, whose high
  // nibble is kept, and its low 32 bits in bytes 22 to 25, most significant first; 6000 writes 0
  // there and then 00 00 17 70.
  std::string file = ReadWholeFile(path);
  ASSERT_EQ(file.compare(0, 4, "fLaC"), 0);
  file[21] = static_cast<char>((file[21] & 0xf0) | (frames >> 32 & 0x0f));
  for (int i = 0; i < 4; ++i)
    file[22 + i] = static_cast<char>(frames >> (24 - 8 * i) & 0xff);
  WriteWholeFile(path, file);
}

// Most significant byte first, of the value's lowest bytes bytes; BigEndian(16, 2) gives 00 10.
std::string BigEndian(uint32_t value, int bytes) {
  std::string text;
  for (int i = bytes - 1; i >= 0; --i)
    text += static_cast<char>(value >> (8 * i) & 0xff);
  return text;
}

// Appends a chunk to a RIFF file (or, big-endian, an AIFF file) and makes the file's size hold it.
void AppendChunk(const std::string& path, const std::string& id, const std::string& bytes, bool bigEndian = false) {
  // The chunk size is 4 bytes in the file's own byte order.
  const auto size = [&](size_t value) {
    return bigEndian ? BigEndian(static_cast<uint32_t>(value), 4) : LittleEndian(value);
  };
  // The payload is not padded to an even length; each caller passes an even one.
  std::string file = ReadWholeFile(path) + id + size(bytes.size()) + bytes;
  // Bytes 4 to 7 hold the size of the outer RIFF or FORM chunk, which excludes its own 8 bytes of
  // id and size.
  file.replace(4, 4, size(file.size() - 8));
  WriteWholeFile(path, file);
}

// bytes must not exceed the file's size. For 16-bit stereo a frame is 4 bytes, so cutting 4000
// bytes drops 1000 frames, 400 drops 100 and 40 drops 10.
void CutShort(const std::string& path, size_t bytes) {
  const std::string file = ReadWholeFile(path);
  WriteWholeFile(path, file.substr(0, file.size() - bytes));
}

// A mono 16-bit AIFF (or AIFC) file at 48 kHz whose sound data starts offset bytes into its SSND
// chunk, as some editors write them to align the data; libsndfile itself writes no offset.
void WriteAiffWithOffset(const std::string& path, const std::vector<int16_t>& samples, uint32_t offset,
                         uint32_t blockSize, bool aifc) {
  const std::string rate48k("\x40\x0E\xBB\x80\0\0\0\0\0\0", 10); // 80-bit extended
  // COMM: 1 channel, the frame count, 16 bits per sample, then the rate.
  std::string comm = BigEndian(1, 2) + BigEndian(static_cast<uint32_t>(samples.size()), 4) + BigEndian(16, 2) + rate48k;
  // The AIFC compression name is a length-prefixed string: 0x0E is the 14 characters of "not
  // compressed", and the trailing 0 keeps the 15 bytes to an even count.
  if (aifc)
    comm += std::string("NONE") + '\x0E' + "not compressed" + '\0';
  // A reader that ignored the offset would take these bytes as samples and fail the comparison.
  std::string data(offset, '\x55'); // what lies before the offset is not audio
  for (int16_t sample : samples)
    data += BigEndian(static_cast<uint16_t>(sample), 2);
  // AIFC carries an FVER chunk of 4 bytes ahead of COMM.
  std::string form = aifc ? "AIFC" + std::string("FVER") + BigEndian(4, 4) + BigEndian(0xA2805140, 4) : "AIFF";
  form += "COMM" + BigEndian(static_cast<uint32_t>(comm.size()), 4) + comm;
  // The SSND size counts the 8 bytes of offset and block size plus data, prefix included: offset
  // 4096 with 4800 samples gives 8 + 4096 + 9600 = 13704.
  form += "SSND" + BigEndian(static_cast<uint32_t>(8 + data.size()), 4) + BigEndian(offset, 4) + BigEndian(blockSize, 4) + data;
  // The FORM size counts everything after its own size field.
  WriteWholeFile(path, "FORM" + BigEndian(static_cast<uint32_t>(form.size()), 4) + form);
}

} // namespace

// Ramp's values are exact in every format listed, so exact comparison holds for 16, 24 and 32-bit
// integers and float alike. Blocks of 9001 exceed the file's 9000 frames, so one short read
// returns the whole file.
TEST(AudioFileTest, ReadsEveryFormatExactlyInBlocksOfAnySize) {
  TempDir dir;
  const Audio audio = Ramp(2, 9000, 48000);
  const struct {
    const char* name;
    int format;
  } formats[] = {{"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},     {"a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
                 {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},   {"f.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                 {"x.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_32},  {"a.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16}};
  for (const auto& format : formats) {
    WriteWithSndfile(dir.File(format.name), format.format, audio);
    for (int blockFrames : {1, 333, 4096, 9001}) {
      SCOPED_TRACE(std::string(format.name) + " in blocks of " + std::to_string(blockFrames));
      Audio read;
      int64_t headerFrames = 0;
      const Status s = ReadInBlocks(dir.File(format.name), blockFrames, read, &headerFrames);
      ASSERT_TRUE(s.IsOk()) << s.Message();
      EXPECT_EQ(read.rate, 48000.0);
      EXPECT_EQ(headerFrames, 9000);
      EXPECT_EQ(read.channels, audio.channels);
    }
  }
}

// The reader is first left 100 frames into a file; each later Open must start again from the start
// of the file it names and take that file's rate and channel count, from stereo 48 kHz to mono
// 44.1 kHz and back.
TEST(AudioFileTest, AReaderOpenedAgainReadsFromTheStart) {
  TempDir dir;
  const Audio stereo = Ramp(2, 3000, 48000);
  const Audio mono = Ramp(1, 700, 44100);
  WriteWithSndfile(dir.File("stereo.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, stereo);
  WriteWithSndfile(dir.File("mono.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, mono);
  AudioReader reader;
  // Opened again in the middle of the file, too.
  std::vector<double> left(100);
  std::vector<double> right(100);
  double* const firstFrames[] = {left.data(), right.data()};
  int got = 0;
  ASSERT_TRUE(reader.Open(dir.File("stereo.wav")).IsOk());
  ASSERT_TRUE(reader.Read(firstFrames, 100, got).IsOk());
  const struct {
    const char* name;
    const Audio& audio;
  } rounds[] = {{"stereo.wav", stereo}, {"stereo.wav", stereo}, {"mono.flac", mono}, {"stereo.wav", stereo}};
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.name);
    Audio read;
    const Status s = ReadInBlocks(reader, dir.File(round.name), 512, read);
    ASSERT_TRUE(s.IsOk()) << s.Message();
    EXPECT_EQ(read.rate, round.audio.rate);
    EXPECT_EQ(read.channels, round.audio.channels);
  }
}

// After the whole file is read once, other.wav is renamed over its path, yet each Rewind must read
// the frames the reader first opened. Lengths of 1, 1023, 1024 and 3000 frames cover reads within,
// at the end of and beyond the reader's first 1024-frame chunk.
TEST(AudioFileTest, ARewoundReaderReadsTheFileItOpenedAgainWhateverTakesItsName) {
  // The editor's play goes round its input so: lengths within the reader's first chunk of 1024
  // frames, at its end and beyond it.
  TempDir dir;
  WriteWithSndfile(dir.File("other.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp(2, 50, 44100));
  const struct {
    const char* name;
    int format;
  } formats[] = {{"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16}, {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}};
  for (int frames : {1, 1023, 1024, 3000}) {
    for (const auto& format : formats) {
      SCOPED_TRACE(std::string(format.name) + " of " + std::to_string(frames) + " frames");
      const Audio audio = Ramp(1, frames, 48000);
      const std::string path = dir.File(format.name);
      WriteWithSndfile(path, format.format, audio);
      AudioReader reader;
      Audio read;
      ASSERT_TRUE(ReadInBlocks(reader, path, 700, read).IsOk());
      // rename consumes other.wav, so it is written again at the end of each pass for the next
      // one.
      ASSERT_EQ(rename(dir.File("other.wav").c_str(), path.c_str()), 0);
      // Rewound after its end, and in its middle.
      for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(reader.Rewind().IsOk());
        std::vector<double> samples(static_cast<size_t>(frames) + 1);
        double* const channels[] = {samples.data()};
        int got = 0;
        // Rounds 0 and 2 ask one frame more than the file holds and so reach its end; round 1 asks
        // half, rounded up, which for 1 frame is the whole file, so AtEnd stays false there.
        const int asked = round == 1 ? (frames + 1) / 2 : frames + 1;
        ASSERT_TRUE(reader.Read(channels, asked, got).IsOk());
        EXPECT_EQ(reader.NumChannels(), 1);
        ASSERT_EQ(got, std::min(asked, frames));
        EXPECT_EQ(std::vector<double>(samples.begin(), samples.begin() + got),
                  std::vector<double>(audio.channels[0].begin(), audio.channels[0].begin() + got));
        EXPECT_EQ(reader.AtEnd(), asked > frames);
      }
      WriteWithSndfile(dir.File("other.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp(2, 50, 44100));
    }
  }
}

TEST(AudioFileTest, HoldsAFileToTheLengthItsHeaderGives) {
  TempDir dir;
  const Audio audio = Ramp(2, 3000, 48000);
  const auto write = [&](const char* name, int format) {
    WriteWithSndfile(dir.File(name), format | SF_FORMAT_PCM_16, audio);
    return dir.File(name);
  };
  // Errors give frame counts as data bytes over 4 bytes per 16-bit stereo frame: 0xC0000000 bytes
  // gives 805306368, 0xFFFFFFF0 gives 1073741820 and INT64_MAX gives 2305843009213693951, rounded
  // down. The RF64 cases overwrite the 8-byte field 16 bytes after the ds64 id, which these counts
  // show is read as the data size. The stream lengths read all 3000 frames.
  const struct {
    const char* what;
    std::function<std::string()> make; // the file's path
    int64_t frames;                    // read in all, when readable
    const char* error;                 // else the reason
  } cases[] = {
      {"a WAV file cut short", [&] { const std::string p = write("cut.wav", SF_FORMAT_WAV); CutShort(p, 4000); return p; },
       0, "it ends after 2000 of the 3000 frames its header gives (the file is cut short)"},
      {"an AIFF file cut short", [&] { const std::string p = write("cut.aiff", SF_FORMAT_AIFF); CutShort(p, 400); return p; },
       0, "it ends after 2900 of the 3000 frames its header gives (the file is cut short)"},
      {"an RF64 file cut short", [&] { const std::string p = write("cut.rf64", SF_FORMAT_RF64); CutShort(p, 40); return p; },
       0, "it ends after 2990 of the 3000 frames its header gives (the file is cut short)"},
      {"a FLAC file whose header gives more", [&] { const std::string p = write("more.flac", SF_FORMAT_FLAC); SetFlacLength(p, 6000); return p; },
       0, "it ends after 3000 of the 6000 frames its header gives (the file is cut short)"},
      {"a FLAC file whose header gives a huge length", [&] { const std::string p = write("huge.flac", SF_FORMAT_FLAC); SetFlacLength(p, (1ull << 36) - 1); return p; },
       0, "it ends after 3000 of the 68719476735 frames its header gives (the file is cut short)"},
      {"a WAV file whose data size is 0", [&] { const std::string p = write("zero.wav", SF_FORMAT_WAV); Patch(p, "data", 4, LittleEndian(0)); return p; },
       0, "it holds no audio frames"},
      {"a WAV file of no frames", [&] { WriteWithSndfile(dir.File("empty.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Audio{48000, {{}}}); return dir.File("empty.wav"); },
       0, "it holds no audio frames"},
      // Encoders writing to a pipe cannot go back to write the length: these are read to their end.
      {"a FLAC stream of length 0 (not known)", [&] { const std::string p = write("stream.flac", SF_FORMAT_FLAC); SetFlacLength(p, 0); return p; },
       3000, nullptr},
      {"a WAV stream of length 0xFFFFFFFF", [&] { const std::string p = write("ff.wav", SF_FORMAT_WAV); Patch(p, "data", 4, LittleEndian(0xFFFFFFFF)); return p; },
       3000, nullptr},
      {"a WAV stream of length 0x7FFFF000", [&] { const std::string p = write("sox.wav", SF_FORMAT_WAV); Patch(p, "data", 4, LittleEndian(0x7FFFF000)); return p; },
       3000, nullptr},
      {"a WAV stream of length 0x7F000000", [&] { const std::string p = write("pipe.wav", SF_FORMAT_WAV); Patch(p, "data", 4, LittleEndian(0x7F000000)); return p; },
       3000, nullptr},
      // Lengths of 2 to 4 GB, and as many bytes as a file can hold, are held to as any other.
      {"a WAV file of 3 GB cut short", [&] { const std::string p = write("3g.wav", SF_FORMAT_WAV); Patch(p, "data", 4, LittleEndian(0xC0000000)); return p; },
       0, "it ends after 3000 of the 805306368 frames its header gives (the file is cut short)"},
      {"a WAV file of nearly 4 GB cut short", [&] { const std::string p = write("4g.wav", SF_FORMAT_WAV); Patch(p, "data", 4, LittleEndian(0xFFFFFFF0)); return p; },
       0, "it ends after 3000 of the 1073741820 frames its header gives (the file is cut short)"},
      {"an RF64 file of 2^63 - 1 bytes cut short", [&] { const std::string p = write("huge.rf64", SF_FORMAT_RF64); Patch(p, "ds64", 16, LittleEndian(INT64_MAX, 8)); return p; },
       0, "it ends after 3000 of the 2305843009213693951 frames its header gives (the file is cut short)"},
      // No file holds more.
      {"an RF64 file of 2^63 bytes", [&] { const std::string p = write("over.rf64", SF_FORMAT_RF64); Patch(p, "ds64", 16, LittleEndian(uint64_t{1} << 63, 8)); return p; },
       0, "its header is malformed: it gives sizes no file can have"},
      {"an RF64 file of 2^64 - 1 bytes", [&] { const std::string p = write("max.rf64", SF_FORMAT_RF64); Patch(p, "ds64", 16, LittleEndian(UINT64_MAX, 8)); return p; },
       0, "its header is malformed: it gives sizes no file can have"},
  };
  // Each file is built by c.make only now, so a case's setup runs under its own trace.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.make();
    Audio read;
    const Status s = ReadInBlocks(path, 512, read);
    // The message must match exactly, including the "cannot read '<path>': " prefix.
    if (c.error) {
      EXPECT_EQ(s.Message(), "cannot read '" + path + "': " + c.error);
    } else {
      ASSERT_TRUE(s.IsOk()) << s.Message();
      EXPECT_EQ(read.channels, audio.channels);
    }
  }
}

TEST(AudioFileTest, AnAiffFileWhoseSoundDataStartsAtAnOffsetIsReadWhole) {
  TempDir dir;
  std::vector<int16_t> samples(4800);
  // Each sample is f * 7 taken modulo 8192, less 4096, giving values from -4096 to 4095.
  for (size_t f = 0; f < samples.size(); ++f)
    samples[f] = static_cast<int16_t>(f * 7 % 8192 - 4096);
  std::vector<double> expected;
  // A 16-bit sample reads back as its value over 32768, so -4096 becomes -0.125.
  for (int16_t sample : samples)
    expected.push_back(sample / 32768.0);
  // Offsets of 2 and 4 with block size 0, and 4096 with block size 4096; cutting 400 bytes of mono
  // 16-bit drops 200 frames, leaving 4600 of 4800.
  const struct {
    uint32_t offset;
    uint32_t blockSize;
    bool aifc;
    size_t cut;       // bytes cut off the end
    const char* error; // else read whole
  } cases[] = {
      {2, 0, false, 0, nullptr},
      {4, 0, true, 0, nullptr},
      {4096, 4096, false, 0, nullptr},
      {4096, 4096, true, 400, "it ends after 4600 of the 4800 frames its header gives (the file is cut short)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + (c.aifc ? " AIFC" : " AIFF") + " cut " + std::to_string(c.cut));
    const std::string path = dir.File(c.aifc ? "a.aifc" : "a.aiff");
    WriteAiffWithOffset(path, samples, c.offset, c.blockSize, c.aifc);
    CutShort(path, c.cut);
    Audio read;
    int64_t headerFrames = 0;
    const Status s = ReadInBlocks(path, 512, read, &headerFrames);
    if (c.error) { // refused as it is opened, the header's length in the message
      EXPECT_EQ(s.Message(), "cannot read '" + path + "': " + c.error);
    } else {
      ASSERT_TRUE(s.IsOk()) << s.Message();
      EXPECT_EQ(headerFrames, 4800);
      EXPECT_EQ(read.channels, std::vector<std::vector<double>>{expected});
    }
  }
}

// SSND sizes from 0 to 7 are below the 8 bytes of its offset and block size fields.
TEST(AudioFileTest, AnAiffFileWhoseSoundDataChunkIsShorterThanItsFieldsIsReadToItsEnd) {
  // An SSND chunk too short for its offset and block size fields gives no length to hold the file
  // to, whatever bytes follow its size; libsndfile reads the frames that follow.
  TempDir dir;
  const Audio audio = Ramp(1, 10, 48000);
  for (uint32_t size = 0; size < 8; ++size) {
    SCOPED_TRACE("SSND of " + std::to_string(size) + " bytes");
    const std::string path = dir.File("short.aiff");
    WriteWithSndfile(path, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, audio);
    Patch(path, "SSND", 4, BigEndian(size, 4));
    Audio read;
    int64_t headerFrames = 0;
    const Status s = ReadInBlocks(path, 4, read, &headerFrames);
    ASSERT_TRUE(s.IsOk()) << s.Message();
    // -1 from HeaderFrames marks no length to hold the file to; all 10 frames are still read, in
    // blocks of 4, 4 and 2.
    EXPECT_EQ(headerFrames, -1);
    EXPECT_EQ(read.channels, audio.channels);
  }
}

TEST(AudioFileTest, AFileUnreadableHalfwayFailsWithTheDecodersReason) {
  TempDir dir;
  WriteWithSndfile(dir.File("cut.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, Ramp(2, 48000, 48000));
  const std::string whole = ReadWholeFile(dir.File("cut.flac"));
  WriteWholeFile(dir.File("cut.flac"), whole.substr(0, whole.size() / 2));
  Audio read;
  const std::string message = ReadInBlocks(dir.File("cut.flac"), 512, read).Message();
  const std::string start = "cannot read '" + dir.File("cut.flac") + "': ";
  // rfind at position 0 checks that the message starts with the prefix.
  EXPECT_EQ(message.rfind(start, 0), 0u) << message;
  EXPECT_NE(message.find("flac decoder lost sync", start.size()), std::string::npos) << message;
  // The message must end by giving, in frames, where reading stopped.
  EXPECT_EQ(message.substr(message.size() - 8), " frames)") << "where it stopped: " << message;
}

TEST(AudioFileTest, RefusesWhatIsNoReadableAudioFile) {
  TempDir dir;
  WriteWholeFile(dir.File("text.wav"), "this is not audio at all, just some text");
  WriteWithSndfile(dir.File("a.au"), SF_FORMAT_AU | SF_FORMAT_PCM_16, Ramp(1, 10, 8000));
  WriteWithSndfile(dir.File("rate0.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp(1, 10, 8000));
  // Overwrites the 4 bytes 12 past the "fmt " id, after its size, format tag and channel count,
  // where the sample rate lies.
  Patch(dir.File("rate0.wav"), "fmt ", 12, LittleEndian(0));
  for (const char* name : {"twodata.wav", "twodatamore.wav"}) {
    WriteWithSndfile(dir.File(name), SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp(1, 10, 8000));
    // twodata.wav ends with a second data chunk; twodatamore.wav has a LIST chunk after it as
    // well, and the two are expected to give different messages.
    AppendChunk(dir.File(name), "data", std::string(40, '\x01'));
  }
  AppendChunk(dir.File("twodatamore.wav"), "LIST", "INFO");
  mkdir(dir.File("folder.wav").c_str(), 0755);
  mkfifo(dir.File("pipe.wav").c_str(), 0644);
  const struct {
    std::string path;
    const char* reason; // after "cannot read 'PATH': "
  } cases[] = {
      {dir.File("missing.wav"), "No such file or directory"},
      {dir.File("text.wav"), "Format not recognised."},
      {dir.File("a.au"), "AU (Sun/NeXT) is not supported (use WAV, AIFF or FLAC)"},
      {dir.File("rate0.wav"), "its header is malformed: no valid sample rate or audio length (a rate of 0 Hz, or a second 'data' chunk)"},
      {dir.File("twodata.wav"), "its header is malformed: no valid sample rate or audio length (a rate of 0 Hz, or a second 'data' chunk)"},
      {dir.File("twodatamore.wav"), "it holds 2 'data' chunks where a WAV file has one (the file is malformed)"},
      {dir.File("folder.wav"), "it is a directory"},
      {dir.File("pipe.wav"), "it is a device, pipe or socket, not a regular file"},
      {"/dev/zero", "it is a device, pipe or socket, not a regular file"},
  };
  // A fresh reader for each path, so no earlier failure carries over.
  for (const auto& c : cases) {
    AudioReader reader;
    EXPECT_EQ(reader.Open(c.path).Message(), "cannot read '" + c.path + "': " + c.reason);
  }
}

TEST(AudioFileTest, AFileThatFailsToOpenLeavesTheDescriptorsOfOthersAlone) {
  TempDir dir;
  WriteWholeFile(dir.File("text.wav"), "this is not audio at all, just some text");
  AudioReader reader;
  ASSERT_FALSE(reader.Open(dir.File("text.wav")).IsOk());
  // The lowest descriptor free: the one the failed file had, if it is closed.
  const int other = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_FALSE(reader.Open(dir.File("text.wav")).IsOk());
  EXPECT_NE(fcntl(other, F_GETFD), -1) << "the reader closed a descriptor not its own";
  close(other);
}

TEST(AudioFileTest, RefusesAnAiffFileWhoseRateOrSoundDataCannotBe) {
  TempDir dir;
  // The 80-bit extended numbers of an AIFF file's COMM chunk, which libsndfile reads as 1 Hz when
  // below 1 and as 800 MHz or so when beyond its bounds.
  const struct {
    const char* name;
    std::string rate;   // replaces 48000
    std::string chunks; // appended
    const char* reason; // after "cannot read 'PATH': "; read as 22254 Hz when none
  } cases[] = {
      {"zero.aiff", std::string(10, '\0'), "", "its header is malformed: no valid sample rate (it gives 0 Hz)"},
      {"half.aiff", std::string("\x3F\xFE\x80\0\0\0\0\0\0\0", 10), "",
       "its header is malformed: no valid sample rate (it gives 0.5 Hz)"},
      {"nan.aiff", std::string("\x7F\xFF\xC0\0\0\0\0\0\0\0", 10), "",
       "its header is malformed: no valid sample rate (it gives nan Hz)"},
      {"inf.aiff", std::string("\x7F\xFF\x80\0\0\0\0\0\0\0", 10), "",
       "its header is malformed: no valid sample rate (it gives inf Hz)"},
      {"huge.aiff", "\x40\x62\xC9\xF2\xC9\xCD\x04\x67\x50\x00", "",
       "its header is malformed: no valid sample rate (it gives 1e+30 Hz)"},
      {"mac22k.aiff", "\x40\x0D\xAD\xDD\x17\x45\xD1\x74\x60\x00", "", nullptr}, // 22254.545... Hz
      {"twossnd.aiff", "", "SSND",
       "its header is malformed: no valid sample rate or audio length (a rate of 0 Hz, or a second 'SSND' chunk)"},
      {"twossndmore.aiff", "", "SSND NAME", "it holds 2 'SSND' chunks where an AIFF file has one (the file is malformed)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    WriteWithSndfile(path, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, Ramp(1, 10, 48000));
    if (!c.rate.empty())
      Patch(path, "COMM", 16, c.rate);
    for (const char* chunk : {"SSND", "NAME"})
      if (c.chunks.find(chunk) != std::string::npos)
        AppendChunk(path, chunk, std::string(28, '\0'), true);
    AudioReader reader;
    const Status s = reader.Open(path);
    if (c.reason) {
      EXPECT_EQ(s.Message(), "cannot read '" + path + "': " + c.reason);
    } else {
      ASSERT_TRUE(s.IsOk()) << s.Message();
      // The header's 22254.545... Hz is expected as exactly 22254.0, without the fraction.
      EXPECT_EQ(reader.SampleRate(), 22254.0);
    }
  }
}

// The length the writer is told chooses the container: 1000 frames reads back as plain WAV, 2^30
// stereo float frames (8 GiB of data) as RF64, and an unknown length (-1) as WAVEX. Each file must
// then hold the 1000 frames actually written.
TEST(AudioFileTest, WritesThirtyTwoBitFloatWavAsLongAsItMustHold) {
  TempDir dir;
  Audio audio = Ramp(2, 1000, 44100);
  audio.channels[0][3] = 1.0 / 3.0;
  audio.channels[0][4] = 2.5; // above full scale: kept, not clipped
  const struct {
    const char* name;
    int64_t frames; // the length the writer is told of
    int format;
  } cases[] = {
      {"known.wav", 1000, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"beyond4gb.wav", int64_t{1} << 30, SF_FORMAT_RF64 | SF_FORMAT_FLOAT},
      {"unknown.wav", -1, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT}, // RF64 made WAV when it fits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PendingFile file;
    ASSERT_TRUE(file.Open(dir.File(c.name)).IsOk());
    FloatWavWriter writer;
    ASSERT_TRUE(writer.Open(file.Descriptor(), c.name, 44100, 2, c.frames).IsOk());
    const double* channels[] = {audio.channels[0].data(), audio.channels[1].data()};
    // Writes of 333, 333, 333 and 1 frames, starting at frames 0, 333, 666 and 999.
    for (int first = 0; first < 1000; first += 333)
      ASSERT_TRUE(writer.Write(channels, first, std::min(333, 1000 - first)).IsOk());
    ASSERT_TRUE(writer.Close().IsOk());
    ASSERT_TRUE(file.Commit().IsOk());

    SF_INFO info{};
    SNDFILE* read = sf_open(dir.File(c.name).c_str(), SFM_READ, &info);
    ASSERT_NE(read, nullptr);
    // The format is compared whole: container and sample type together.
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.samplerate, 44100);
    ASSERT_EQ(info.frames, 1000);
    std::vector<float> samples(2000);
    sf_readf_float(read, samples.data(), 1000);
    sf_close(read);
    for (int f = 0; f < 1000; ++f)
      for (int ch = 0; ch < 2; ++ch)
        ASSERT_EQ(samples[2 * f + ch], static_cast<float>(audio.channels[ch][f])) << "frame " << f;
  }
}
