/*
 * Render checks that no two named files are the same, reads every input, opens the pending
 * destinations, loads the module and creates one instance, then sets it up from state, preset,
 * settings and automation. After activation, StreamBlocks carries the audio through the instance
 * into a float WAV writer while the progress bar follows. The instance is then deactivated, its
 * state optionally saved, and its own edits and any unreached automation rows become notes. The
 * audio and state files are committed by one CommitAll call, the last step that can fail, and the
 * summary is filled from the stream's result. Every failure returns at once through
 * EVENLANE_RETURN_IF_ERROR, so no later step runs.
 */
#include "Render.h"

#include "AudioFile.h"
#include "Automation.h"
#include "FileAccess.h"
#include "ModulePath.h"
#include "PendingFile.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "RenderStream.h"
#include "Session.h"
#include "TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unistd.h>

namespace evenlane::host {

namespace {

using Steinberg::uint8;

// At 48000 Hz this asks for at least 480000 frames in the input's header before a bar is drawn.
constexpr double kProgressMinSeconds = 10.0; // shorter renders finish before a bar helps

// A std::map counts the edits per parameter ID, so the note lists parameters in ID order. An ID
// missing from Parameters() is named "parameter N". Two edits of a parameter titled A and one of B
// read "A (2 edits), B (1 edit)".
std::string DescribeEdits(const PluginInstance& plugin, const std::vector<EditRecorder::Edit>& edits) {
  std::map<Steinberg::Vst::ParamID, int> counts;
  for (const EditRecorder::Edit& edit : edits)
    ++counts[edit.id];
  std::string text;
  for (const auto& [id, count] : counts) {
    std::string name = "parameter " + std::to_string(id);
    for (const ParameterDescription& p : plugin.Parameters())
      if (p.id == id)
        name = p.title;
    text += (text.empty() ? "" : ", ") + name + " (" + std::to_string(count) + (count == 1 ? " edit)" : " edits)");
  }
  return "the plug-in told the host of its own edits: " + text;
}

} // namespace

Status Render(const RenderOptions& options, std::FILE* progress, RenderResult& result) {
  // Runs before anything is opened. Absent options pass empty paths, and the module path is
  // resolved only when one was given.
  EVENLANE_RETURN_IF_ERROR(CheckDistinctFiles({{"IN", options.input},
                                               {"--sidechain", options.sidechain},
                                               {"--automation", options.automation},
                                               {"--module", options.module.empty() ? "" : ResolveModulePath(options.module)},
                                               {"OUT", options.output, FileUse::kWritten},
                                               {"--state-in", options.stateIn, FileUse::kStateRead},
                                               {"--state-out", options.stateOut, FileUse::kStateSaved}}));
  AudioReader input;
  AudioReader sidechain;
  // The side-chain reader stays unopened when its path is empty.
  EVENLANE_RETURN_IF_ERROR(OpenInputs(options.input, options.sidechain, input, sidechain));
  AutomationFile automation;
  EVENLANE_RETURN_IF_ERROR(ReadAutomationFile(options.automation, automation));
  std::vector<uint8> stateIn;
  EVENLANE_RETURN_IF_ERROR(ReadStateFile(options.stateIn, stateIn));
  // The destinations are checked before any work is done.
  PendingFile audioFile;
  EVENLANE_RETURN_IF_ERROR(audioFile.Open(options.output));
  PendingFile stateFile;
  if (!options.stateOut.empty())
    EVENLANE_RETURN_IF_ERROR(stateFile.Open(options.stateOut));

  std::unique_ptr<PluginModule> module;
  // Without --module, the default module path is used.
  EVENLANE_RETURN_IF_ERROR(PluginModule::Load(options.module.empty() ? DefaultModulePath() : options.module, module));
  std::unique_ptr<PluginInstance> plugin;
  EVENLANE_RETURN_IF_ERROR(PluginInstance::Create(*module, plugin));

  std::vector<AutomationPoint> points;
  // The settings and automation rows become points here, and the cursor then takes them by move.
  EVENLANE_RETURN_IF_ERROR(SetUpInstance(*plugin,
                                         InstanceSetup{options.stateIn, stateIn, options.preset, options.settings,
                                                       automation, input.SampleRate()},
                                         points));
  AutomationCursor cursor(std::move(points));

  // Null when there is no side-chain. That null asks Activate for zero side-chain channels and
  // tells StreamBlocks to pass no side-chain buffers.
  AudioReader* const sidechainReader = options.sidechain.empty() ? nullptr : &sidechain;
  EVENLANE_RETURN_IF_ERROR(plugin->Activate(input.NumChannels(), sidechainReader ? sidechain.NumChannels() : 0,
                                            input.SampleRate(), options.blockSize));
  // Edits reported during setup and activation are dropped, so the note describes only what the
  // plug-in reports from processing onward.
  plugin->Edits().Clear();
  result.latency = plugin->Latency();

  // The output is as long as the input, with or without compensation.
  const int64_t headerFrames = input.HeaderFrames();
  FloatWavWriter writer;
  EVENLANE_RETURN_IF_ERROR(writer.Open(audioFile.Descriptor(), options.output, input.SampleRate(),
                                       input.NumChannels(), headerFrames));
  // Zero turns the latency tail and the dropping of the first output frames off.
  const int64_t latency = options.latencyCompensation ? result.latency : 0;
  // Both tests must pass. At 44100 Hz the header must give at least 441000 frames.
  const bool showProgress = progress && isatty(fileno(progress)) &&
                            static_cast<double>(headerFrames) >= kProgressMinSeconds * input.SampleRate();
  // A header may give as many frames as a 64-bit count holds.
  ProgressBar bar(progress, showProgress, std::min(headerFrames, INT64_MAX - latency) + latency);
  StreamResult streamed;
  EVENLANE_RETURN_IF_ERROR(StreamBlocks(
      *plugin, cursor, StreamSetup{input, sidechainReader, writer, options.blockSize, latency}, bar, streamed));
  // Clears the bar before the notes and summary print. A failed StreamBlocks returns before this,
  // so the bar's destructor leaves its line in place for the error.
  bar.Finish();
  plugin->Deactivate();
  // These are rows the cursor never reached, timed after the last processed block.
  result.skippedAutomationRows = cursor.Remaining();

  std::vector<uint8> stateOut;
  // The state is saved after Deactivate, so it holds the instance as processing left it.
  if (!options.stateOut.empty())
    EVENLANE_RETURN_IF_ERROR(plugin->SaveState(stateOut));
  const std::vector<EditRecorder::Edit> edits = plugin->Edits().Edits();
  if (!edits.empty())
    result.notes.push_back(DescribeEdits(*plugin, edits));
  if (result.skippedAutomationRows > 0)
    result.notes.push_back(std::to_string(result.skippedAutomationRows) +
                           " automation rows lie after the end of the render and were not applied");

  // The writer is closed before the commit, so only a finished file is put in place.
  EVENLANE_RETURN_IF_ERROR(writer.Close());
  std::vector<PendingFile*> outputs = {&audioFile};
  if (!options.stateOut.empty()) {
    EVENLANE_RETURN_IF_ERROR(stateFile.Write(stateOut.data(), stateOut.size()));
    outputs.push_back(&stateFile);
  }
  // Together, so that a render whose output or state fails leaves both as they were.
  EVENLANE_RETURN_IF_ERROR(PendingFile::CommitAll(outputs));

  RenderSummary& summary = result.summary;
  summary.output = options.output;
  // Counted from input frames, not output frames, so the latency tail adds nothing. For example,
  // 96000 frames at 48000 Hz gives 2.0 s.
  summary.seconds = static_cast<double>(streamed.inputFrames) / input.SampleRate();
  summary.processingSeconds = streamed.processingSeconds;
  summary.inputLevels = streamed.inputLevels;
  summary.outputLevels = streamed.outputLevels;
  return Status::Ok();
}

} // namespace evenlane::host
