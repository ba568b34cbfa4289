#pragma once
// Reading audio files (WAV, AIFF, FLAC) and writing 32-bit float WAV files.

#include "AudioBuffer.h"
#include "Status.h"

#include <string>

namespace evenlane::host {

Status ReadAudioFile(const std::string& path, AudioBuffer& audio);

// Writes the audio into an open descriptor (of a PendingFile) as 32-bit float WAV.
Status WriteFloatWav(int fd, const std::string& displayName, const AudioBuffer& audio);

} // namespace evenlane::host
