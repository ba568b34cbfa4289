#pragma once
// The editor command: the plug-in's editor opened as a host opens it, in a window on the X
// display while an input plays in real time, or headless for a picture or a description of its
// controls after the input has been processed up to a moment.

#include "CommandLine.h"
#include "Status.h"

#include <string>
#include <vector>

namespace evenlane::host {

struct EditorResult {
  std::vector<std::string> lines; // what was written and shown, one line each
};

// Writes nothing unless everything succeeded, as render does.
Status RunEditor(const EditorOptions& options, EditorResult& result);

} // namespace evenlane::host
