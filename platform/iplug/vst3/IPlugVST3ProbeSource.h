#pragma once
// How a stand-in host reaches the editor's probe through the VST3 view: an interface of the view,
// counted with it like its other interfaces, so that a host holds and releases it as any other.

#include "IGraphicsProbe.h"
#include "pluginterfaces/base/funknown.h"

namespace iplug
{

class IPlugVST3ProbeSource : public Steinberg::FUnknown
{
public:
  // The editor's probe, valid while the view lives; null once the plug-in is gone.
  virtual igraphics::IGraphicsProbe* PLUGIN_API getProbe() = 0;
  static constexpr Steinberg::FUID iid{igraphics::kIGraphicsProbeIID[0], igraphics::kIGraphicsProbeIID[1],
                                       igraphics::kIGraphicsProbeIID[2], igraphics::kIGraphicsProbeIID[3]};
};

} // namespace iplug
