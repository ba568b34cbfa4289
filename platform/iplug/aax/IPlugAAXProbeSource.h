#pragma once
// How a stand-in host reaches the editor's probe through the AAX GUI object: an interface of the
// GUI object, answered for kIGraphicsProbeACFID and counted with it like its other answers, so that
// the probe lives as long as the host holds it.

#include "ACFBase.h"
#include "IGraphicsProbe.h"

namespace iplug
{

class IPlugAAXProbeSource : public IACFUnknown
{
public:
  // The editor's probe, valid while this is held; it answers nothing once the plug-in is gone.
  virtual igraphics::IGraphicsProbe* GetProbe() = 0;

protected:
  ~IPlugAAXProbeSource() = default;
};

} // namespace iplug
