/*
 * StreamBlocks reads the input a block at a time and cannot know the total length until a read
 * comes back short. From that point the total is the input's frames plus the latency. Each block
 * gets its side-chain, its automation changes and a timed process call. The first latency frames
 * of output are dropped and the rest written. For a 1000-frame input, block 512 and latency 100,
 * the blocks are 512, 512 and 76 frames, and 412 + 512 + 76 = 1000 frames are written.
 */
#include "RenderStream.h"

#include "BlockBuffer.h"

#include "public.sdk/source/vst/hosting/parameterchanges.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace evenlane::host {

Status StreamBlocks(PluginInstance& plugin, AutomationCursor& automation, const StreamSetup& setup,
                    ProgressBar& progress, StreamResult& result) {
  const int blockSize = setup.blockSize;
  BlockBuffer in(setup.input.NumChannels(), blockSize);
  BlockBuffer sidechain(setup.sidechain ? setup.sidechain->NumChannels() : 0, blockSize);
  BlockBuffer out(setup.input.NumChannels(), blockSize);
  Steinberg::Vst::ParameterChanges changes(static_cast<Steinberg::int32>(plugin.Parameters().size()), blockSize);
  LevelMeter inputMeter;
  LevelMeter outputMeter;
  // Only time inside the process calls is added, not time spent reading, metering or writing.
  std::chrono::steady_clock::duration busy{};
  int64_t toDrop = setup.latency;
  int64_t total = -1; // frames to process: known once the input has ended
  int64_t pos = 0;
  while (total < 0 || pos < total) {
    int n = blockSize;
    int got = 0;
    EVENLANE_RETURN_IF_ERROR(ReadOrSilence(setup.input, in, blockSize, got));
    // Only the frames actually read are metered, so padding does not lower the input's RMS.
    inputMeter.Add(in.Channels(), in.NumChannels(), 0, got);
    // The first short read marks the end. In the trace above, the second read gets 488 frames, so
    // the input has 1000 frames and the total is 1100.
    if (total < 0 && got < blockSize) {
      result.inputFrames = pos + got;
      total = result.inputFrames + setup.latency;
    }
    if (total >= 0)
      n = static_cast<int>(std::min<int64_t>(blockSize, total - pos));
    // When the input length is a whole number of blocks, the end is seen only on the next read,
    // which gets nothing. With 1024 frames, block 512 and no latency, the third pass has n = 0 and
    // stops.
    if (n == 0)
      break;
    if (setup.sidechain) {
      // Cut at the input's end: the latency tail hears silence on the side-chain as on the input.
      int sidechainGot = 0;
      // Only as many side-chain frames are read as input frames, so it is cut at the input's end.
      // The frames from got to n are then silenced.
      EVENLANE_RETURN_IF_ERROR(ReadOrSilence(*setup.sidechain, sidechain, got, sidechainGot));
      sidechain.Silence(got, n);
    }

    // Cleared each block so that the previous block's changes are not delivered again.
    changes.clearQueue();
    automation.Collect(pos, n, changes);
    const auto start = std::chrono::steady_clock::now();
    const Status processed = plugin.Process(in.Channels(), setup.sidechain ? sidechain.Channels() : nullptr,
                                            out.Channels(), n, &changes);
    // The time is added before the status is checked, so a failing call is still timed before it
    // returns.
    busy += std::chrono::steady_clock::now() - start;
    EVENLANE_RETURN_IF_ERROR(processed);

    // In the first block of the trace, skip is 100 and 412 frames are written. After that, toDrop
    // stays at zero.
    const int skip = static_cast<int>(std::min<int64_t>(n, toDrop));
    toDrop -= skip;
    // Only the frames written are metered, so the dropped latency frames count for nothing.
    outputMeter.Add(out.Channels(), out.NumChannels(), skip, n - skip);
    EVENLANE_RETURN_IF_ERROR(setup.output.Write(out.Channels(), skip, n - skip));
    pos += n;
    // Positions include the latency tail, matching the bar's total of header frames plus latency.
    progress.Update(pos);
  }
  result.processingSeconds = std::chrono::duration<double>(busy).count();
  result.inputLevels = inputMeter.Result();
  result.outputLevels = outputMeter.Result();
  return Status::Ok();
}

} // namespace evenlane::host
