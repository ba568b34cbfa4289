/*
 * These functions turn the command-line options into opened audio files, bounded reads of the
 * automation and state files, and a configured instance. SetUpInstance applies state first, then
 * the preset, then resolves the --set values and the automation rows into points. Both go through
 * ResolveSetting, so they fail in the same way on an unknown parameter or value.
 */
#include "Session.h"

#include "FileAccess.h"
#include "Parameters.h"
#include "TextUtil.h"

#include <cmath>

namespace evenlane::host {

namespace {

using Steinberg::uint8;

// The plug-in refuses a state body over 1 MiB; twice that leaves room for any header around it.
constexpr size_t kMaxStateBytes = 2 << 20;
// Far more rows than a session needs (over a million), far less than memory holds.
constexpr size_t kMaxAutomationBytes = 64 << 20;

} // namespace

Status OpenAudio(const std::string& path, AudioReader& reader) {
  EVENLANE_RETURN_IF_ERROR(reader.Open(path));
  // Files with more than two channels are refused after opening.
  if (reader.NumChannels() > 2)
    return Status::Error("'" + path + "' has " + std::to_string(reader.NumChannels()) +
                         " channels; Evenlane takes mono or stereo");
  return Status::Ok();
}

Status OpenInputs(const std::string& inputPath, const std::string& sidechainPath, AudioReader& input,
                  AudioReader& sidechain) {
  EVENLANE_RETURN_IF_ERROR(OpenAudio(inputPath, input));
  if (sidechainPath.empty())
    return Status::Ok();
  EVENLANE_RETURN_IF_ERROR(OpenAudio(sidechainPath, sidechain));
  // The rates must be exactly equal. The message truncates them to whole hertz.
  if (sidechain.SampleRate() != input.SampleRate())
    return Status::Error("the side-chain '" + sidechainPath + "' runs at " +
                         std::to_string(static_cast<long>(sidechain.SampleRate())) + " Hz but the input at " +
                         std::to_string(static_cast<long>(input.SampleRate())) + " Hz");
  return Status::Ok();
}

Status ReadAutomationFile(const std::string& path, AutomationFile& automation) {
  if (path.empty())
    return Status::Ok();
  std::string text;
  // The text is at most 64 MiB and is moved into the automation file to be parsed there.
  EVENLANE_RETURN_IF_ERROR(ReadSmallFile(path, "the automation file", kMaxAutomationBytes, text));
  return automation.Read(std::move(text), path);
}

Status ReadStateFile(const std::string& path, std::vector<uint8>& state) {
  if (path.empty())
    return Status::Ok();
  std::string bytes;
  EVENLANE_RETURN_IF_ERROR(ReadSmallFile(path, "the state file", kMaxStateBytes, bytes));
  // The bytes are copied as they are, with no check here. LoadState judges them later.
  state.assign(bytes.begin(), bytes.end());
  return Status::Ok();
}

// The preset's index, by its name (exact, else ignoring case and blanks) or its number.
Status FindPreset(const ProgramList& programs, const std::string& text, int& index) {
  const int count = static_cast<int>(programs.programs.size());
  // The exact pass covers the whole list before any loose match, so an exact name wins over an
  // earlier preset that matches only loosely.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const std::string& name = programs.programs[static_cast<size_t>(i)];
      if (pass == 0 ? name == text : LooseKey(name) == LooseKey(text)) {
        index = i;
        return Status::Ok();
      }
    }
  }
  // A number is tried only after the names fail, so a preset named "3" is found by name before
  // index 3.
  double number = 0.0;
  // In range before the cast: a number beyond int has no int to compare with.
  if (ParseNumber(text, number) && number >= 0 && number < count && number == std::floor(number)) {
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
    return Status::Error("unknown parameter '" + Excerpt(name) + "' (run 'evenlane-host info' for the list)");
  double plain = 0.0;
  EVENLANE_RETURN_IF_ERROR(ResolvePlainValue(*parameter, value, plain));
  id = parameter->id;
  // The instance converts the plain value, so the normalised value follows the plug-in's own
  // mapping.
  normalized = plugin.ToNormalized(*parameter, plain);
  return Status::Ok();
}

Status SetUpInstance(PluginInstance& plugin, const InstanceSetup& setup, std::vector<AutomationPoint>& points) {
  if (!setup.statePath.empty()) {
    // A failed load is reported with the state file's path in front of the instance's reason.
    const Status loaded = plugin.LoadState(setup.state);
    if (!loaded.IsOk())
      return Status::Error("'" + setup.statePath + "': " + loaded.Message());
  }
  if (!setup.preset.empty()) {
    int index = 0;
    EVENLANE_RETURN_IF_ERROR(FindPreset(plugin.Programs(), setup.preset, index));
    EVENLANE_RETURN_IF_ERROR(plugin.SelectProgram(index));
  }
  // The --set points are pushed before any automation row is appended.
  for (const ParameterSetting& setting : setup.settings) {
    AutomationPoint point;
    EVENLANE_RETURN_IF_ERROR(ResolveSetting(plugin, setting.name, setting.value, point.id, point.normalized));
    points.push_back(point);
  }
  // The rows are resolved by the same ResolveSetting and appended after the settings.
  return setup.automation.AppendPoints(
      setup.sampleRate,
      [&](const std::string& parameter, const std::string& value, AutomationPoint& point) {
        return ResolveSetting(plugin, parameter, value, point.id, point.normalized);
      },
      points);
}

} // namespace evenlane::host
