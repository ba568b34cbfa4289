#pragma once
// The editor's controls as JSON, as the probe describes them, in draw order. Numbers are
// written so that they read back exactly (17 significant digits); infinities and NaN as the
// strings "inf", "-inf" and "nan".

#include "IGraphicsProbe.h"

#include <string>

namespace evenlane::host {

std::string ControlsJSON(iplug::igraphics::IGraphicsProbe& probe);

} // namespace evenlane::host
