#pragma once
// Audio files read and written block by block: WAV, AIFF and FLAC in, 32-bit float WAV out.
// Each holds a chunk of interleaved samples, whatever the length of the file.

#include "FileAccess.h"
#include "Status.h"

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace evenlane::host {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

class AudioReader {
public:
  // Opens a regular file in one of the supported formats, to be read from its start.
  Status Open(const std::string& path);

  const std::string& Path() const { return mPath; }
  int NumChannels() const { return mChannels; }
  double SampleRate() const { return mSampleRate; }
  // The length the header gives, or -1 when it gives none to hold the file to (a FLAC or WAV
  // stream whose encoder could not go back to write its length).
  int64_t HeaderFrames() const { return mHeaderFrames; }
  bool AtEnd() const { return mAtEnd; }

  // Back to the first frame of the file opened, whatever has become of its path since.
  Status Rewind();

  // Reads up to frames frames into one buffer per channel; got is frames unless the file ends.
  // At its end it fails if the file holds fewer frames than its header gives, or none at all.
  Status Read(double* const* channels, int frames, int& got);

private:
  // A decoder of the file from its first byte; false, with the file let go, where libsndfile
  // refuses it.
  bool OpenDecoder(SF_INFO& info);
  void StartOver();
  Status Refill();

  std::string mPath;
  FileDescriptor mFd; // outlives mFile, which reads through it
  SndfilePtr mFile;
  int mChannels = 0;
  double mSampleRate = 0.0;
  int64_t mHeaderFrames = -1;
  int64_t mFramesRead = 0;
  bool mAtEnd = false;
  bool mLastChunk = false; // the chunk holds the file's last frames
  std::vector<double> mChunk; // interleaved
  int64_t mChunkFrames = 0;
  int64_t mChunkPos = 0;
};

// Writes a 32-bit float WAV file into an open descriptor (of a PendingFile).
class FloatWavWriter {
public:
  // frames: the length to come, or -1 when it is not known. A file too long for WAV's 4 GB is
  // written as RF64; one of unknown length is written as RF64 and made a WAV file at the end if
  // it fits.
  Status Open(int fd, const std::string& displayName, double sampleRate, int channels, int64_t frames);
  // Frames first to first + frames of each channel.
  Status Write(const double* const* channels, int first, int frames);
  // Writes what is buffered and completes the header.
  Status Close();

private:
  Status Flush();
  Status Failure() const;

  std::string mName;
  SndfilePtr mFile;
  int mChannels = 0;
  std::vector<float> mChunk; // interleaved
  int64_t mChunkFrames = 0;
};

} // namespace evenlane::host
