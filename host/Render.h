#pragma once
// The render: input (and side-chain) files through one instance of the plug-in into an output
// file, with presets, settings, automation and state as the options ask.

#include "CommandLine.h"
#include "Report.h"
#include "Status.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace evenlane::host {

struct RenderResult {
  RenderSummary summary;
  uint32_t latency = 0;
  int skippedAutomationRows = 0;   // rows timed after the last processed sample
  std::vector<std::string> notes; // what the user should hear about, one line each
};

// Writes nothing unless everything succeeded: the output and state files appear complete or not
// at all. progress receives the bar when it is a terminal and the input is long.
Status Render(const RenderOptions& options, std::FILE* progress, RenderResult& result);

} // namespace evenlane::host
