#include "Render.h"

#include "AudioFile.h"
#include "Automation.h"
#include "FileAccess.h"
#include "PendingFile.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "RenderStream.h"
#include "TextUtil.h"

#include <iterator>
#include <map>
#include <sstream>
#include <unistd.h>

namespace evenlane::host {

namespace {

using Steinberg::uint8;

constexpr double kProgressMinSeconds = 10.0; // shorter renders finish before a bar helps
// The plug-in refuses a state body over 1 MiB; twice that leaves room for any header around it.
constexpr size_t kMaxStateBytes = 2 << 20;
// Far more rows than a render needs (over a million), far less than memory holds.
constexpr size_t kMaxAutomationBytes = 64 << 20;

// Refuses two files named on the command line that are one file, compared by device and inode
// (so also under other names or through links); only --state-in and --state-out may share one,
// a state read and then saved over.
Status CheckDistinctFiles(const RenderOptions& options) {
  const struct {
    const char* role;
    const std::string& path;
    bool isState;
  } files[] = {{"IN", options.input, false},
               {"--sidechain", options.sidechain, false},
               {"OUT", options.output, false},
               {"--state-in", options.stateIn, true},
               {"--state-out", options.stateOut, true}};
  std::vector<std::pair<size_t, FileIdentity>> seen;
  for (size_t i = 0; i < std::size(files); ++i) {
    FileIdentity identity;
    if (files[i].path.empty() || !IdentifyFile(files[i].path, identity))
      continue;
    for (const auto& [j, other] : seen)
      if (other == identity && !(files[i].isState && files[j].isState))
        return Status::Error(std::string(files[i].role) + " '" + files[i].path + "' is the same file as " +
                             files[j].role + " '" + files[j].path + "'");
    seen.emplace_back(i, identity);
  }
  return Status::Ok();
}

Status OpenAudio(const std::string& path, AudioReader& reader) {
  EVENLANE_RETURN_IF_ERROR(reader.Open(path));
  if (reader.NumChannels() > 2)
    return Status::Error("'" + path + "' has " + std::to_string(reader.NumChannels()) +
                         " channels; Evenlane takes mono or stereo");
  return Status::Ok();
}

Status OpenInputs(const RenderOptions& options, AudioReader& input, AudioReader& sidechain) {
  EVENLANE_RETURN_IF_ERROR(OpenAudio(options.input, input));
  if (options.sidechain.empty())
    return Status::Ok();
  EVENLANE_RETURN_IF_ERROR(OpenAudio(options.sidechain, sidechain));
  if (sidechain.SampleRate() != input.SampleRate())
    return Status::Error("the side-chain '" + options.sidechain + "' runs at " +
                         std::to_string(static_cast<long>(sidechain.SampleRate())) + " Hz but the input at " +
                         std::to_string(static_cast<long>(input.SampleRate())) + " Hz");
  return Status::Ok();
}

Status ReadAutomationFile(const std::string& path, std::vector<AutomationRow>& rows) {
  std::string text;
  EVENLANE_RETURN_IF_ERROR(ReadSmallFile(path, "the automation file", kMaxAutomationBytes, text));
  std::istringstream in(text);
  return ParseAutomation(in, path, rows);
}

Status ReadStateFile(const std::string& path, std::vector<uint8>& state) {
  std::string bytes;
  EVENLANE_RETURN_IF_ERROR(ReadSmallFile(path, "the state file", kMaxStateBytes, bytes));
  state.assign(bytes.begin(), bytes.end());
  return Status::Ok();
}

// The preset's index, by its name (exact, else ignoring case and blanks) or its number.
Status FindPreset(const ProgramList& programs, const std::string& text, int& index) {
  const int count = static_cast<int>(programs.programs.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const std::string& name = programs.programs[static_cast<size_t>(i)];
      if (pass == 0 ? name == text : LooseKey(name) == LooseKey(text)) {
        index = i;
        return Status::Ok();
      }
    }
  }
  double number = 0.0;
  if (ParseNumber(text, number) && number == static_cast<double>(static_cast<int>(number)) && number >= 0 &&
      number < count) {
    index = static_cast<int>(number);
    return Status::Ok();
  }
  return Status::Error("unknown preset '" + text + "' (run 'evenlane-host info' for the " + std::to_string(count) +
                       " presets)");
}

// A parameter and value typed by the user, as the plug-in's ID and normalised value.
Status ResolveSetting(const PluginInstance& plugin, const std::string& name, const std::string& value,
                      Steinberg::Vst::ParamID& id, double& normalized) {
  const ParameterDescription* parameter = FindParameter(plugin.Parameters(), name);
  if (!parameter)
    return Status::Error("unknown parameter '" + name + "' (run 'evenlane-host info' for the list)");
  double plain = 0.0;
  EVENLANE_RETURN_IF_ERROR(ResolvePlainValue(*parameter, value, plain));
  id = parameter->id;
  normalized = plugin.ToNormalized(*parameter, plain);
  return Status::Ok();
}

Status BuildAutomation(const PluginInstance& plugin, const std::vector<AutomationRow>& rows,
                       const std::string& fileName, double sampleRate, std::vector<AutomationPoint>& points) {
  for (const AutomationRow& row : rows) {
    AutomationPoint point;
    point.sample = SampleAtTime(row.seconds, sampleRate);
    const Status status = ResolveSetting(plugin, row.parameter, row.value, point.id, point.normalized);
    if (!status.IsOk())
      return Status::Error(fileName + ":" + std::to_string(row.line) + ": " + status.Message());
    points.push_back(point);
  }
  return Status::Ok();
}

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
  EVENLANE_RETURN_IF_ERROR(CheckDistinctFiles(options));
  AudioReader input;
  AudioReader sidechain;
  EVENLANE_RETURN_IF_ERROR(OpenInputs(options, input, sidechain));
  std::vector<AutomationRow> rows;
  if (!options.automation.empty())
    EVENLANE_RETURN_IF_ERROR(ReadAutomationFile(options.automation, rows));
  std::vector<uint8> stateIn;
  if (!options.stateIn.empty())
    EVENLANE_RETURN_IF_ERROR(ReadStateFile(options.stateIn, stateIn));
  // The destinations are checked before any work is done.
  PendingFile audioFile;
  EVENLANE_RETURN_IF_ERROR(audioFile.Open(options.output));
  PendingFile stateFile;
  if (!options.stateOut.empty())
    EVENLANE_RETURN_IF_ERROR(stateFile.Open(options.stateOut));

  std::unique_ptr<PluginModule> module;
  EVENLANE_RETURN_IF_ERROR(PluginModule::Load(options.module.empty() ? DefaultModulePath() : options.module, module));
  std::unique_ptr<PluginInstance> plugin;
  EVENLANE_RETURN_IF_ERROR(PluginInstance::Create(*module, plugin));

  if (!options.stateIn.empty()) {
    const Status loaded = plugin->LoadState(stateIn);
    if (!loaded.IsOk())
      return Status::Error("'" + options.stateIn + "': " + loaded.Message());
  }
  if (!options.preset.empty()) {
    int index = 0;
    EVENLANE_RETURN_IF_ERROR(FindPreset(plugin->Programs(), options.preset, index));
    EVENLANE_RETURN_IF_ERROR(plugin->SelectProgram(index));
  }
  // Settings reach the processor with the first block, as a host's changes do.
  std::vector<AutomationPoint> points;
  for (const ParameterSetting& setting : options.settings) {
    AutomationPoint point;
    EVENLANE_RETURN_IF_ERROR(ResolveSetting(*plugin, setting.name, setting.value, point.id, point.normalized));
    points.push_back(point);
  }
  EVENLANE_RETURN_IF_ERROR(BuildAutomation(*plugin, rows, options.automation, input.SampleRate(), points));
  AutomationCursor cursor(std::move(points));

  AudioReader* const sidechainReader = options.sidechain.empty() ? nullptr : &sidechain;
  EVENLANE_RETURN_IF_ERROR(plugin->Activate(input.NumChannels(), sidechainReader ? sidechain.NumChannels() : 0,
                                            input.SampleRate(), options.blockSize));
  plugin->Edits().Clear();
  result.latency = plugin->Latency();

  // The output is as long as the input, with or without compensation.
  const int64_t headerFrames = input.HeaderFrames();
  FloatWavWriter writer;
  EVENLANE_RETURN_IF_ERROR(writer.Open(audioFile.Descriptor(), options.output, input.SampleRate(),
                                       input.NumChannels(), headerFrames));
  const int64_t latency = options.latencyCompensation ? result.latency : 0;
  const bool showProgress = progress && isatty(fileno(progress)) &&
                            static_cast<double>(headerFrames) >= kProgressMinSeconds * input.SampleRate();
  ProgressBar bar(progress, showProgress, headerFrames + latency);
  StreamResult streamed;
  EVENLANE_RETURN_IF_ERROR(StreamBlocks(
      *plugin, cursor, StreamSetup{input, sidechainReader, writer, options.blockSize, latency}, bar, streamed));
  bar.Finish();
  plugin->Deactivate();
  result.skippedAutomationRows = cursor.Remaining();

  std::vector<uint8> stateOut;
  if (!options.stateOut.empty())
    EVENLANE_RETURN_IF_ERROR(plugin->SaveState(stateOut));
  const std::vector<EditRecorder::Edit> edits = plugin->Edits().Edits();
  if (!edits.empty())
    result.notes.push_back(DescribeEdits(*plugin, edits));
  if (result.skippedAutomationRows > 0)
    result.notes.push_back(std::to_string(result.skippedAutomationRows) +
                           " automation rows lie after the end of the render and were not applied");

  EVENLANE_RETURN_IF_ERROR(writer.Close());
  if (!options.stateOut.empty()) {
    EVENLANE_RETURN_IF_ERROR(stateFile.Write(stateOut.data(), stateOut.size()));
    EVENLANE_RETURN_IF_ERROR(stateFile.Commit());
  }
  EVENLANE_RETURN_IF_ERROR(audioFile.Commit());

  RenderSummary& summary = result.summary;
  summary.output = options.output;
  summary.seconds = static_cast<double>(streamed.inputFrames) / input.SampleRate();
  summary.processingSeconds = streamed.processingSeconds;
  summary.inputLevels = streamed.inputLevels;
  summary.outputLevels = streamed.outputLevels;
  return Status::Ok();
}

} // namespace evenlane::host
