#pragma once
// The host's command line: the options of each command, read into plain records.

#include "Status.h"

#include <string>
#include <vector>

namespace evenlane::host {

struct ParameterSetting {
  std::string name;
  std::string value;
};

struct RenderOptions {
  std::string input;
  std::string output;
  std::string sidechain;
  std::string preset;
  std::string automation;
  std::string stateIn;
  std::string stateOut;
  std::string module;
  std::vector<ParameterSetting> settings; // in command-line order
  int blockSize = 512;
  bool latencyCompensation = true;
};

struct EditorOptions {
  bool aax = false;          // the AAX module's GUI object instead of the VST3 view
  std::string module;
  std::string preset;
  std::vector<ParameterSetting> settings;
  std::string stateIn;
  float scale = 1.0f;        // the screen's pixels per point
  std::string play;          // an input to process while the editor shows
  std::string sidechain;
  std::string automation;
  int blockSize = 512;
  double at = -1.0;          // seconds into the input to stop at; negative for its end
  std::string snapshot;      // a PNG of the editor, made without a display
  bool dumpControls = false; // the controls as JSON, made without a display
  std::string dumpPath;      // empty: on standard output
};

struct ModuleOptions {
  std::string module;
};

constexpr int kMaxBlockSize = 8192;
// The editor's --scale, the screen's pixels per point.
constexpr double kMinScale = 0.15;
constexpr double kMaxScale = 4.0;

Status ParseRenderOptions(const std::vector<std::string>& args, RenderOptions& options);
Status ParseEditorOptions(const std::vector<std::string>& args, EditorOptions& options);
// For commands whose only option is --module PATH.
Status ParseModuleOptions(const std::vector<std::string>& args, ModuleOptions& options);

} // namespace evenlane::host
