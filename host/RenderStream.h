#pragma once
// The render's blocks: the input and the side-chain read a block at a time, each block processed
// with the automation due, and the output written with the plug-in's latency compensated as a
// host does it (the first latency frames of output dropped, the input followed by as many frames
// of silence, so that the output lines up with the input and is exactly as long). The process
// calls work on block buffers made once, which stay in the cache, and memory does not grow with
// the length of the files.

#include "AudioFile.h"
#include "Automation.h"
#include "PluginInstance.h"
#include "Report.h"
#include "Status.h"

#include <cstdint>

namespace evenlane::host {

struct StreamSetup {
  AudioReader& input;
  AudioReader* sidechain; // null for none; padded with silence after its end, cut at the input's
  FloatWavWriter& output;
  int blockSize;
  int64_t latency; // frames to compensate; 0 for the raw output of the process calls
};

struct StreamResult {
  int64_t inputFrames = 0;
  double processingSeconds = 0.0; // wall time spent in the process calls
  Levels inputLevels;
  Levels outputLevels;
};

// Runs the plug-in, activated for the setup's channels and block size, over the whole input.
Status StreamBlocks(PluginInstance& plugin, AutomationCursor& automation, const StreamSetup& setup,
                    ProgressBar& progress, StreamResult& result);

} // namespace evenlane::host
