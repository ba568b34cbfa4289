#include "AudioFile.h"

#include "TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace evenlane::host {

namespace {

// Small enough that reading and writing between two process calls leave most of the plug-in's
// state in the cache, large enough to keep the system calls few.
constexpr int64_t kChunkFrames = 1024;

// The most audio bytes a WAV file's 32-bit sizes leave room for beside its other chunks.
constexpr int64_t kWavDataLimit = 0xFFFFFFFFLL - 4096;
// The size of the offset and block size fields that open an AIFF file's SSND chunk.
constexpr int64_t kSsndFields = 8;
// The size of the fields of an AIFF file's COMM chunk up to its sample rate's end.
constexpr int64_t kCommFields = 18;
// Why a header that gives more audio bytes than a file can hold is refused.
constexpr const char* kImpossibleSizes = "its header is malformed: it gives sizes no file can have";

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

std::string FormatName(int format) {
  SF_FORMAT_INFO formatInfo{};
  formatInfo.format = format & SF_FORMAT_TYPEMASK;
  sf_command(nullptr, SFC_GET_FORMAT_INFO, &formatInfo, sizeof(formatInfo));
  return formatInfo.name ? formatInfo.name : "this format";
}

// The chunk of a container that holds its audio frames, as messages name it.
struct AudioChunk {
  const char* id;
  const char* holder; // "a WAV file"
};

AudioChunk AudioChunkOf(bool aiff) { return aiff ? AudioChunk{"SSND", "an AIFF file"} : AudioChunk{"data", "a WAV file"}; }

// An AIFF or AIFC file by its first bytes, as a message on a file libsndfile will not open names it.
bool StartsAsAiff(int fd) {
  char head[12] = {};
  return pread(fd, head, sizeof(head), 0) == static_cast<ssize_t>(sizeof(head)) && std::memcmp(head, "FORM", 4) == 0 &&
         std::memcmp(head + 8, "AIF", 3) == 0;
}

// libsndfile's reason for refusing to open a file, in the host's words where its own do not say
// what is wrong with the file. "SF_INFO struct incomplete" is its answer to a header whose values
// cannot be: a rate of 0 Hz, or a second audio chunk, which leaves it an audio length below 0.
std::string OpenFailure(bool aiff) {
  const std::string reason = sf_strerror(nullptr);
  // Its answer to sizes beyond the 64-bit counts it keeps, as an RF64 file's ds64 chunk may give.
  if (reason.find("Unspecified internal error") != std::string::npos)
    return kImpossibleSizes;
  if (reason.find("SF_INFO struct incomplete") != std::string::npos)
    return std::string("its header is malformed: no valid sample rate or audio length (a rate of 0 Hz, or a second '") +
           AudioChunkOf(aiff).id + "' chunk)";
  return reason;
}

// WAV and its forms for more channels and for beyond 4 GB.
bool IsRiff(int format) {
  const int type = format & SF_FORMAT_TYPEMASK;
  return type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX || type == SF_FORMAT_RF64;
}

bool IsAiff(int format) { return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF; }

bool IsFlac(int format) { return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC; }

// What encoders writing to a pipe put in a 32-bit size field for "not known", not a length to hold
// the file to. Only these: a file of 2 to 4 GB is held to its length as any other.
bool IsStreamedLength(int64_t size) { return size == 0x7F000000 || size == 0x7FFFF000 || size == 0xFFFFFFFF; }

// How many chunks of this kind the file holds.
int CountChunks(SNDFILE* file, const char* id) {
  SF_CHUNK_INFO chunk{};
  std::snprintf(chunk.id, sizeof(chunk.id), "%s", id);
  chunk.id_size = 4;
  int count = 0;
  for (SF_CHUNK_ITERATOR* iterator = sf_get_chunk_iterator(file, &chunk); iterator;
       iterator = sf_next_chunk_iterator(iterator))
    ++count;
  return count;
}

// Bytes of one sample of an encoding of fixed width; 0 for the others (ADPCM and the like).
int64_t BytesPerSample(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
  case SF_FORMAT_PCM_S8:
  case SF_FORMAT_PCM_U8:
  case SF_FORMAT_ULAW:
  case SF_FORMAT_ALAW:
    return 1;
  case SF_FORMAT_PCM_16:
    return 2;
  case SF_FORMAT_PCM_24:
    return 3;
  case SF_FORMAT_PCM_32:
  case SF_FORMAT_FLOAT:
    return 4;
  case SF_FORMAT_DOUBLE:
    return 8;
  default:
    return 0;
  }
}

// The header's size of a chunk, with its first head->size() bytes (fewer if it is shorter) when
// head is given, head then as long as what was read; -1 without such a chunk.
int64_t ReadChunk(SNDFILE* file, const char* id, std::vector<unsigned char>* head = nullptr) {
  SF_CHUNK_INFO chunk{};
  std::snprintf(chunk.id, sizeof(chunk.id), "%s", id);
  chunk.id_size = 4;
  SF_CHUNK_ITERATOR* iterator = sf_get_chunk_iterator(file, &chunk);
  if (!iterator || sf_get_chunk_size(iterator, &chunk) != SF_ERR_NO_ERROR)
    return -1;
  if (head) {
    // Held in a buffer of their size, so that a read past them is one past the buffer's end, which
    // the sanitizers catch, not one of stale bytes beyond a smaller size.
    std::vector<unsigned char> bytes(std::min<size_t>(head->size(), chunk.datalen));
    SF_CHUNK_INFO part = chunk;
    part.datalen = static_cast<unsigned>(bytes.size());
    part.data = bytes.data();
    if (sf_get_chunk_data(iterator, &part) != SF_ERR_NO_ERROR)
      return -1;
    head->swap(bytes);
  }
  return chunk.datalen;
}

// An unsigned number in count bytes from first on, little- or big-endian.
uint64_t Field(const std::vector<unsigned char>& bytes, size_t first, size_t count, bool bigEndian) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i)
    value = value << 8 | bytes[bigEndian ? first + i : first + count - 1 - i];
  return value;
}

// The audio bytes an RF64 file's ds64 chunk gives (its second 64-bit field); none without one.
std::optional<uint64_t> Rf64DataBytes(SNDFILE* file) {
  std::vector<unsigned char> ds64(16);
  if (ReadChunk(file, "ds64", &ds64) < 16)
    return std::nullopt;
  return Field(ds64, 8, 8, false);
}

// The sample rate of an AIFF file's COMM chunk, an 80-bit extended number after its channels,
// frames and sample size; NaN where it gives none.
double AiffRate(SNDFILE* file) {
  std::vector<unsigned char> comm(kCommFields);
  if (ReadChunk(file, "COMM", &comm) < kCommFields)
    return NAN;
  const uint64_t signAndExponent = Field(comm, 8, 2, true);
  const uint64_t mantissa = Field(comm, 10, 8, true);
  const int exponent = static_cast<int>(signAndExponent & 0x7FFF);
  double magnitude = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  if (exponent == 0x7FFF) // infinity when no fraction follows the integer bit, else NaN
    magnitude = (mantissa << 1) == 0 ? INFINITY : NAN;
  return signAndExponent & 0x8000 ? -magnitude : magnitude;
}

// The audio bytes of an AIFF file's SSND chunk: what follows its offset and block size fields,
// less the offset, the bytes some writers put before the first frame to align the frames to
// blocks (the block size only tells which alignment; it adds nothing after the frames).
std::optional<uint64_t> AiffDataBytes(SNDFILE* file) {
  std::vector<unsigned char> fields(kSsndFields);
  const int64_t size = ReadChunk(file, "SSND", &fields);
  if (size < kSsndFields || IsStreamedLength(size))
    return std::nullopt;
  const int64_t bytes = size - kSsndFields - static_cast<int64_t>(Field(fields, 0, 4, true));
  if (bytes < 0)
    return std::nullopt;
  return bytes;
}

// The frames the header gives, -1 where it gives none to hold the file to; false for more audio
// than a file can hold.
bool FramesInHeader(SNDFILE* file, const SF_INFO& info, int64_t& frames) {
  frames = -1;
  const int type = info.format & SF_FORMAT_TYPEMASK;
  if (type == SF_FORMAT_FLAC) { // a stream's encoder writes 0, which libsndfile reads as SF_COUNT_MAX
    frames = info.frames == SF_COUNT_MAX ? -1 : info.frames;
    return true;
  }
  std::optional<uint64_t> bytes;
  if (type == SF_FORMAT_RF64) {
    bytes = Rf64DataBytes(file);
  } else if (type == SF_FORMAT_AIFF) {
    bytes = AiffDataBytes(file);
  } else {
    const int64_t size = ReadChunk(file, "data");
    if (size >= 0 && !IsStreamedLength(size))
      bytes = size;
  }
  const int64_t frameBytes = BytesPerSample(info.format) * info.channels;
  if (!bytes || frameBytes == 0)
    return true;
  if (*bytes > static_cast<uint64_t>(INT64_MAX))
    return false;
  frames = static_cast<int64_t>(*bytes) / frameBytes;
  return true;
}

// Whether the decoder reaches the frame, where it then leaves off; after a failed seek a FLAC
// decoder goes no further.
bool ReachesFrame(SNDFILE* file, int64_t frame, int channels) {
  std::vector<double> samples(static_cast<size_t>(channels));
  return sf_seek(file, frame, SEEK_SET) == frame && sf_readf_double(file, samples.data(), 1) == 1;
}

std::string CutShort(int64_t frames, int64_t headerFrames) {
  return "it ends after " + std::to_string(frames) + " of the " + std::to_string(headerFrames) +
         " frames its header gives (the file is cut short)";
}

} // namespace

Status AudioReader::Open(const std::string& path) {
  // Opened again, it reads the new file from its start: nothing of what it read before is left.
  mFile.reset();
  StartOver();
  mPath = path;
  const std::string what = "cannot read '" + path + "': ";
  EVENLANE_RETURN_IF_ERROR(OpenRegularFile(path, "", mFd));
  // Looked at before libsndfile reads the file: one it fails to open, it closes.
  const bool startsAsAiff = StartsAsAiff(mFd.Get());
  SF_INFO info{};
  if (!OpenDecoder(info))
    return Status::Error(what + OpenFailure(startsAsAiff));
  if (!IsSupportedContainer(info.format))
    return Status::Error(what + FormatName(info.format) + " is not supported (use WAV, AIFF or FLAC)");
  if (info.channels < 1 || info.samplerate < 1)
    return Status::Error(what + "no audio channels");
  // Where libsndfile opens such a file at all, it reads one of its audio chunks only.
  const AudioChunk audioChunk = AudioChunkOf(IsAiff(info.format));
  const int audioChunks = IsRiff(info.format) || IsAiff(info.format) ? CountChunks(mFile.get(), audioChunk.id) : 1;
  if (audioChunks > 1)
    return Status::Error(what + "it holds " + std::to_string(audioChunks) + " '" + audioChunk.id + "' chunks where " +
                         audioChunk.holder + " has one (the file is malformed)");
  // libsndfile takes an AIFF rate below 1 Hz for 1 Hz and one beyond its bounds (infinity and NaN
  // too) for 800 MHz or the like: the rate it gives must be the header's.
  const double aiffRate = IsAiff(info.format) ? AiffRate(mFile.get()) : 0.0;
  if (IsAiff(info.format) && !(std::floor(aiffRate) == info.samplerate))
    return Status::Error(what + "its header is malformed: no valid sample rate (it gives " + FormatNumber(aiffRate) +
                         " Hz)");
  mChannels = info.channels;
  mSampleRate = info.samplerate;
  if (!FramesInHeader(mFile.get(), info, mHeaderFrames))
    return Status::Error(what + kImpossibleSizes);
  mChunk.assign(static_cast<size_t>(kChunkFrames * mChannels), 0.0);
  // A file cut short is refused here, wherever the cut falls, though a command may read only a
  // part of it (a side-chain longer than IN, the editor's play up to --at). libsndfile counts the
  // frames of fixed width that the file's size holds; a FLAC file's size says nothing of its
  // length, so its last frame is looked for, and where it is missing, the file is read from its
  // start for the reason a read to its end gives.
  if (mHeaderFrames > info.frames)
    return Status::Error(what + CutShort(info.frames, mHeaderFrames));
  if (IsFlac(info.format) && mHeaderFrames > 0) {
    if (ReachesFrame(mFile.get(), mHeaderFrames - 1, mChannels))
      return Rewind();
    if (!OpenDecoder(info))
      return Status::Error(what + OpenFailure(false));
    while (!mLastChunk)
      EVENLANE_RETURN_IF_ERROR(Refill());
    return Rewind();
  }
  return Status::Ok();
}

bool AudioReader::OpenDecoder(SF_INFO& info) {
  mFile.reset();
  info = SF_INFO{};
  lseek(mFd.Get(), 0, SEEK_SET); // libsndfile takes the descriptor's offset for the file's start
  mFile.reset(sf_open_fd(mFd.Get(), SFM_READ, &info, SF_FALSE));
  if (!mFile)
    mFd.Release(); // libsndfile has closed it, whatever it was told: its number may be another file's now
  return mFile != nullptr;
}

void AudioReader::StartOver() {
  mFramesRead = 0;
  mAtEnd = false;
  mLastChunk = false;
  mChunkFrames = 0;
  mChunkPos = 0;
}

Status AudioReader::Rewind() {
  // A file that ends within its first chunk is all in memory: a short input goes round without a
  // read, so that looping one of a few frames costs no system calls.
  if (mLastChunk && mChunkFrames > 0 && mFramesRead == mChunkFrames) {
    mChunkPos = 0;
    mAtEnd = false;
    return Status::Ok();
  }
  if (sf_seek(mFile.get(), 0, SEEK_SET) != 0)
    return Status::Error("cannot read '" + mPath + "': " + sf_strerror(mFile.get()));
  StartOver();
  return Status::Ok();
}

Status AudioReader::Refill() {
  const std::string what = "cannot read '" + mPath + "': ";
  mChunkPos = 0;
  mChunkFrames = sf_readf_double(mFile.get(), mChunk.data(), kChunkFrames);
  if (mChunkFrames < 0 || sf_error(mFile.get()) != SF_ERR_NO_ERROR) {
    mChunkFrames = 0;
    return Status::Error(what + sf_strerror(mFile.get()) + " (after " + std::to_string(mFramesRead) + " frames)");
  }
  mFramesRead += mChunkFrames;
  // A read of a regular file comes short only at its end.
  mLastChunk = mChunkFrames < kChunkFrames;
  if (!mLastChunk)
    return Status::Ok();
  if (mFramesRead == 0)
    return Status::Error(what + "it holds no audio frames");
  if (mHeaderFrames > mFramesRead)
    return Status::Error(what + CutShort(mFramesRead, mHeaderFrames));
  return Status::Ok();
}

Status AudioReader::Read(double* const* channels, int frames, int& got) {
  got = 0;
  while (got < frames && !mAtEnd) {
    if (mChunkPos == mChunkFrames) {
      mAtEnd = mLastChunk;
      if (!mAtEnd)
        EVENLANE_RETURN_IF_ERROR(Refill());
      continue;
    }
    const int count = static_cast<int>(std::min<int64_t>(frames - got, mChunkFrames - mChunkPos));
    const double* source = mChunk.data() + mChunkPos * mChannels;
    for (int c = 0; c < mChannels; ++c)
      for (int f = 0; f < count; ++f)
        channels[c][got + f] = source[f * mChannels + c];
    got += count;
    mChunkPos += count;
  }
  return Status::Ok();
}

Status FloatWavWriter::Failure() const {
  return Status::Error("cannot write '" + mName + "': " + sf_strerror(mFile.get()));
}

Status FloatWavWriter::Open(int fd, const std::string& displayName, double sampleRate, int channels,
                            int64_t frames) {
  mName = displayName;
  mChannels = channels;
  const bool fitsWav = frames >= 0 && frames <= kWavDataLimit / (channels * static_cast<int64_t>(sizeof(float)));
  SF_INFO info{};
  info.samplerate = static_cast<int>(std::lround(sampleRate));
  info.channels = channels;
  info.format = (fitsWav ? SF_FORMAT_WAV : SF_FORMAT_RF64) | SF_FORMAT_FLOAT;
  mFile.reset(sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE));
  if (!mFile)
    return Status::Error("cannot write '" + displayName + "': " + sf_strerror(nullptr));
  if (frames < 0)
    sf_command(mFile.get(), SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
  mChunk.assign(static_cast<size_t>(kChunkFrames * channels), 0.0f);
  mChunkFrames = 0;
  return Status::Ok();
}

Status FloatWavWriter::Write(const double* const* channels, int first, int frames) {
  while (frames > 0) {
    const int count = static_cast<int>(std::min<int64_t>(frames, kChunkFrames - mChunkFrames));
    float* target = mChunk.data() + mChunkFrames * mChannels;
    for (int c = 0; c < mChannels; ++c)
      for (int f = 0; f < count; ++f)
        target[f * mChannels + c] = static_cast<float>(channels[c][first + f]);
    mChunkFrames += count;
    first += count;
    frames -= count;
    if (mChunkFrames == kChunkFrames)
      EVENLANE_RETURN_IF_ERROR(Flush());
  }
  return Status::Ok();
}

Status FloatWavWriter::Flush() {
  const int64_t count = mChunkFrames;
  mChunkFrames = 0;
  if (sf_writef_float(mFile.get(), mChunk.data(), count) != count)
    return Failure();
  return Status::Ok();
}

Status FloatWavWriter::Close() {
  EVENLANE_RETURN_IF_ERROR(Flush());
  if (sf_close(mFile.release()) != 0)
    return Status::Error("cannot write '" + mName + "': the file could not be completed");
  return Status::Ok();
}

} // namespace evenlane::host
