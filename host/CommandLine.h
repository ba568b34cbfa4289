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

struct ModuleOptions {
  std::string module;
};

constexpr int kMaxBlockSize = 8192;

Status ParseRenderOptions(const std::vector<std::string>& args, RenderOptions& options);
// For commands whose only option is --module PATH.
Status ParseModuleOptions(const std::vector<std::string>& args, ModuleOptions& options);

} // namespace evenlane::host
