#pragma once
// What a session (a render, an open editor) makes of one instance from the command line: its
// audio inputs, the state it restores, the preset it recalls, and the settings and automation it
// hands the process calls.

#include "AudioFile.h"
#include "Automation.h"
#include "CommandLine.h"
#include "PluginInstance.h"
#include "Status.h"

#include <string>
#include <vector>

namespace evenlane::host {

// A mono or stereo audio file.
Status OpenAudio(const std::string& path, AudioReader& reader);
// The input, and the side-chain (none when its path is empty) at the input's rate.
Status OpenInputs(const std::string& inputPath, const std::string& sidechainPath, AudioReader& input,
                  AudioReader& sidechain);
// An automation file, a regular file of bounded size, its rows checked; none for an empty path.
Status ReadAutomationFile(const std::string& path, AutomationFile& automation);
// The bytes of a state file, a regular file no larger than a state can be; none for an empty path.
Status ReadStateFile(const std::string& path, std::vector<Steinberg::uint8>& state);
// The preset's index, by its name (exact, else ignoring case and blanks) or its number.
Status FindPreset(const ProgramList& programs, const std::string& text, int& index);
// A parameter and value typed by the user, as the plug-in's ID and normalised value.
Status ResolveSetting(const PluginInstance& plugin, const std::string& name, const std::string& value,
                      Steinberg::Vst::ParamID& id, double& normalized);

struct InstanceSetup {
  const std::string& statePath; // empty for none
  const std::vector<Steinberg::uint8>& state;
  const std::string& preset; // empty for none
  const std::vector<ParameterSetting>& settings;
  AutomationFile& automation; // its text is let go once its points are made
  double sampleRate;
};

// Restores the state, then recalls the preset; the settings (due at the first block, as a host's
// changes are) and the automation rows become points in sample order.
Status SetUpInstance(PluginInstance& plugin, const InstanceSetup& setup, std::vector<AutomationPoint>& points);

} // namespace evenlane::host
