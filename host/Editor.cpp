#include "Editor.h"

#include "AudioFile.h"
#include "BlockBuffer.h"
#include "ControlDump.h"
#include "EditorPlugin.h"
#include "FileAccess.h"
#include "ModulePath.h"
#include "PendingFile.h"
#include "RealTimeLoop.h"
#include "Session.h"
#include "StandardOutput.h"
#include "StopCleanup.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace evenlane::host {

namespace {

// Without an input the editor opens as for a stereo track at this rate.
constexpr double kDefaultRate = 48000.0;

// The input (and side-chain) the editor plays, block by block from its start.
class Play {
public:
  Status Open(const EditorOptions& options) {
    mOptions = &options;
    EVENLANE_RETURN_IF_ERROR(OpenInputs(options.play, options.sidechain, mInput, mSidechain));
    mIn = std::make_unique<BlockBuffer>(mInput.NumChannels(), options.blockSize);
    mOut = std::make_unique<BlockBuffer>(mInput.NumChannels(), options.blockSize);
    mSidechainBlock = std::make_unique<BlockBuffer>(HasSidechain() ? mSidechain.NumChannels() : 0, options.blockSize);
    return Status::Ok();
  }
  bool HasSidechain() const { return !mOptions->sidechain.empty(); }
  int SidechainChannels() const { return HasSidechain() ? mSidechain.NumChannels() : 0; }
  AudioReader& Input() { return mInput; }
  int64_t Position() const { return mPos; }

  // Reads and processes the next block; got is the input frames in it (0 at the end).
  Status Next(EditorPlugin& plugin, int& got) {
    // Only the frames read are processed: nothing after them is silenced, which for an input of a
    // few frames going round would cost more than the rest of a round.
    EVENLANE_RETURN_IF_ERROR(mInput.Read(mIn->Channels(), mOptions->blockSize, got));
    if (got == 0)
      return Status::Ok();
    int sidechainGot = 0;
    if (HasSidechain())
      EVENLANE_RETURN_IF_ERROR(ReadOrSilence(mSidechain, *mSidechainBlock, got, sidechainGot));
    EVENLANE_RETURN_IF_ERROR(
        plugin.Process(mIn->Channels(), HasSidechain() ? mSidechainBlock->Channels() : nullptr, mOut->Channels(), got, mPos));
    mPos += got;
    return Status::Ok();
  }

  // Back to the start of the files, for the next round of a loop. The files opened are read
  // again, not their paths: a file put in the place of one is not what the plug-in was set up for.
  Status Restart(EditorPlugin& plugin) {
    EVENLANE_RETURN_IF_ERROR(mInput.Rewind());
    if (HasSidechain())
      EVENLANE_RETURN_IF_ERROR(mSidechain.Rewind());
    mPos = 0;
    plugin.Rewind();
    return Status::Ok();
  }

private:
  const EditorOptions* mOptions = nullptr;
  AudioReader mInput;
  AudioReader mSidechain;
  std::unique_ptr<BlockBuffer> mIn;
  std::unique_ptr<BlockBuffer> mOut;
  std::unique_ptr<BlockBuffer> mSidechainBlock;
  int64_t mPos = 0;
};

// Processes from the start through the block that holds sample floor(at x rate), or to the end.
Status PlayUpTo(Play& play, EditorPlugin& plugin, double at) {
  const double rate = play.Input().SampleRate();
  const int64_t target = at >= 0.0 ? static_cast<int64_t>(std::min(std::floor(at * rate), 9.0e18)) : INT64_MAX;
  int got = 0;
  do
    EVENLANE_RETURN_IF_ERROR(play.Next(plugin, got));
  while (got > 0 && play.Position() <= target);
  return Status::Ok();
}

// The audio thread of a windowed session: the play in real time, over and over, until stopped.
// Each turn handles a block's length at least, going round the input as often as that takes, so
// that an input shorter than a block costs one wait a block, not one a round.
Status PlayInRealTime(Play& play, EditorPlugin& plugin, int blockSize, StopRequest& stop) {
  return LoopInRealTime(play.Input().SampleRate(), stop, [&](int& frames) {
    frames = 0;
    while (frames < blockSize) {
      int got = 0;
      EVENLANE_RETURN_IF_ERROR(play.Next(plugin, got));
      if (got == 0) // an input of no frames fails its read: a round always plays some
        EVENLANE_RETURN_IF_ERROR(play.Restart(plugin));
      frames += got;
    }
    return Status::Ok();
  });
}

Status MakePlugin(const EditorOptions& options, Play* play, std::unique_ptr<EditorPlugin>& plugin) {
  const double rate = play ? play->Input().SampleRate() : kDefaultRate;
  const int channels = play ? play->Input().NumChannels() : 2;
  if (options.aax)
    EVENLANE_RETURN_IF_ERROR(MakeAaxEditorPlugin(options, rate, channels, plugin));
  else
    EVENLANE_RETURN_IF_ERROR(MakeVst3EditorPlugin(options, rate, plugin));
  return plugin->Activate(channels, play ? play->SidechainChannels() : 0, rate, options.blockSize);
}

// The picture and the description of the editor, opened headless, into their files opened for them.
Status RunHeadless(const EditorOptions& options, EditorPlugin& plugin, PendingFile& picture, PendingFile& dump,
                   EditorResult& result) {
  iplug::igraphics::IGraphicsProbe* probe = plugin.Probe();
  if (!probe)
    return Status::Error("the plug-in's editor cannot be drawn without a display here");
  probe->SetScreenScale(options.scale);
  if (!probe->OpenHeadless())
    return Status::Error("the plug-in's editor did not open");
  probe->Idle();
  if (!options.snapshot.empty()) {
    char error[256] = {};
    if (!probe->WritePNG(picture.Descriptor(), error, sizeof(error)))
      return Status::Error("cannot write '" + options.snapshot + "': " + error);
    const float scale = probe->PixelsPerPoint();
    result.lines.push_back("wrote " + options.snapshot + ": the editor, " + std::to_string(probe->Width()) + " x " +
                           std::to_string(probe->Height()) + " points at " +
                           std::to_string(static_cast<int>(std::lround(static_cast<float>(probe->Width()) * scale))) + " x " +
                           std::to_string(static_cast<int>(std::lround(static_cast<float>(probe->Height()) * scale))) + " pixels");
  }
  const std::string json = options.dumpControls ? ControlsJSON(*probe) : "";
  std::vector<PendingFile*> files;
  if (!options.snapshot.empty())
    files.push_back(&picture);
  if (!options.dumpPath.empty()) {
    EVENLANE_RETURN_IF_ERROR(dump.Write(json.data(), json.size()));
    result.lines.push_back("wrote " + options.dumpPath + ": " + std::to_string(probe->NControls()) + " controls");
    files.push_back(&dump);
  }
  // Together, so that one that fails leaves the other as it was too.
  EVENLANE_RETURN_IF_ERROR(PendingFile::CommitAll(files));
  if (options.dumpControls && options.dumpPath.empty())
    Print(stdout, "%s", json.c_str());
  return Status::Ok();
}

// The editor in a window of its own until it is closed (or the program interrupted), the input
// playing on an audio thread meanwhile.
Status RunWindow(const EditorOptions& options, EditorPlugin& plugin, Play* play) {
  // From before the window shows: a stop by SIGINT, SIGTERM or SIGHUP at any moment closes it as
  // the user closing it does (one the program was started to ignore stays ignored).
  const StopNoted stops;
  int width = 0;
  int height = 0;
  EVENLANE_RETURN_IF_ERROR(plugin.EditorSize(options.scale, width, height));
  std::unique_ptr<EditorFrame> frame;
  EVENLANE_RETURN_IF_ERROR(EditorFrame::Open("Evenlane", width, height, frame));
  EVENLANE_RETURN_IF_ERROR(plugin.AttachEditor(*frame));

  StopRequest stop;
  std::atomic<bool> playEnded{false};
  Status audio = Status::Ok();
  std::thread audioThread;
  if (play) {
    std::fprintf(stderr, "evenlane-host: there is no sound device here: the input plays silently, in real time, "
                         "so that the meters move\n");
    audioThread = std::thread([&] {
      audio = PlayInRealTime(*play, plugin, options.blockSize, stop);
      playEnded.store(true);
    });
  }
  // A play ends only by failing: its error closes the window at once.
  frame->Run([&] { return stops.Asked() || playEnded.load(); });
  stop.Request();
  if (audioThread.joinable())
    audioThread.join();
  plugin.DetachEditor();
  return audio;
}

} // namespace

Status RunEditor(const EditorOptions& options, EditorResult& result) {
  EVENLANE_RETURN_IF_ERROR(CheckDistinctFiles({{"--play", options.play},
                                               {"--sidechain", options.sidechain},
                                               {"--automation", options.automation},
                                               {"--state-in", options.stateIn, FileUse::kStateRead},
                                               {"--module", options.module.empty() ? "" : ResolveModulePath(options.module)},
                                               {"--snapshot", options.snapshot, FileUse::kWritten},
                                               {"--dump-controls", options.dumpPath, FileUse::kWritten}}));
  // The destinations are checked before any work is done.
  PendingFile picture;
  PendingFile dump;
  if (!options.snapshot.empty())
    EVENLANE_RETURN_IF_ERROR(picture.Open(options.snapshot));
  if (!options.dumpPath.empty())
    EVENLANE_RETURN_IF_ERROR(dump.Open(options.dumpPath));
  const bool headless = !options.snapshot.empty() || options.dumpControls;
  std::unique_ptr<Play> play;
  if (!options.play.empty()) {
    play = std::make_unique<Play>();
    EVENLANE_RETURN_IF_ERROR(play->Open(options));
  }
  std::unique_ptr<EditorPlugin> plugin;
  EVENLANE_RETURN_IF_ERROR(MakePlugin(options, play.get(), plugin));
  if (!play)
    EVENLANE_RETURN_IF_ERROR(plugin->Flush());
  if (!headless)
    return RunWindow(options, *plugin, play.get());
  if (play)
    EVENLANE_RETURN_IF_ERROR(PlayUpTo(*play, *plugin, options.at));
  return RunHeadless(options, *plugin, picture, dump, result);
}

} // namespace evenlane::host
